package quirell.tools;

import java.io.File;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.security.KeyStore;

/** Opening and saving keystore files of any type the runtime knows. */
public final class KeyStores {
    private KeyStores() {
    }

    /** Opens an existing keystore, finding its type from its content; a wrong password throws. */
    public static KeyStore open(File file, char[] password) throws Exception {
        if (!file.isFile())
            throw new java.io.FileNotFoundException("Keystore file does not exist: " + file);
        return KeyStore.getInstance(file, password);
    }

    /** Writes the keystore beside its target, then moves it into place: a failure leaves the old file. */
    public static void save(KeyStore store, File file, char[] password) throws Exception {
        Path target = file.toPath().toAbsolutePath();
        Path folder = target.getParent();
        Path temporary = Files.createTempFile(folder, "." + target.getFileName(), ".part");
        try {
            try (OutputStream out = Files.newOutputStream(temporary)) {
                store.store(out, password);
            }
            Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (Exception e) {
            try {
                Files.deleteIfExists(temporary);
            } catch (IOException ignored) {
                // the original error matters more
            }
            throw e;
        }
    }
}
