package quirell.jarsigner;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import java.util.zip.ZipOutputStream;

/**
 * A signing of a small archive made for the purpose, whose result is thrown away: the first
 * signing in a runtime spends most of its time loading and compiling code, which a signer that
 * waits for its archive can do beforehand.
 */
final class Rehearsal {
    private static final int SECTIONS = 64;

    private Rehearsal() {
    }

    /** Signs a made-up archive in folder; any failure is left for the real signing to meet. */
    static void sign(jdk.security.jarsigner.JarSigner.Builder builder, Path folder) {
        Path archive = null;
        try {
            archive = Files.createTempFile(folder, ".rehearsal", ".zip");
            write(archive);
            try (ZipFile in = new ZipFile(archive.toFile())) {
                builder.build().sign(in, OutputStream.nullOutputStream());
            }
        } catch (Exception | LinkageError ignored) {
            // only a rehearsal
        } finally {
            if (archive != null) {
                try {
                    Files.deleteIfExists(archive);
                } catch (IOException ignored) {
                    // the caller's work folder goes with the build
                }
            }
        }
    }

    // A manifest with sections, as the caller's archives have, and the entries it names.
    private static void write(Path archive) throws IOException {
        StringBuilder manifest = new StringBuilder("Manifest-Version: 1.0\r\nCreated-By: rehearsal\r\n\r\n");
        for (int i = 0; i < SECTIONS; i++)
            manifest.append("Name: assets/page").append(i).append(".jpg\r\nSHA-256-Digest: ")
                    .append("47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=\r\n\r\n");
        try (ZipOutputStream out = new ZipOutputStream(Files.newOutputStream(archive))) {
            out.putNextEntry(new ZipEntry("META-INF/MANIFEST.MF"));
            out.write(manifest.toString().getBytes(StandardCharsets.UTF_8));
            out.closeEntry();
        }
    }
}
