package quirell.jarsigner;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.security.Key;
import java.security.KeyStore;
import java.security.PrivateKey;
import java.security.cert.CertPath;
import java.security.cert.Certificate;
import java.security.cert.CertificateFactory;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.zip.ZipFile;

import quirell.tools.KeyStores;
import quirell.tools.ToolArguments;
import quirell.tools.ToolFailure;

/**
 * Signs a zip archive in place with the JAR (v1) scheme:
 * JarSigner.jar [-verbose] -keystore FILE -storepass P [-keypass P] ARCHIVE ALIAS.
 * Every failure prints a line starting "jarsigner error:" that holds the exception, and ends
 * with exit code 1. A successful run never prints the tool's name.
 * <p>
 * JarSigner.jar -archivefromstdin [-verbose] -keystore FILE -storepass P [-keypass P] ALIAS
 * loads the keystore and key first and says "Key loaded." on a line of its own, then waits for
 * one line on standard input naming the archive: the caller starts the runtime while it is still
 * making the archive, and learns early whether the keystore, alias and passwords are right. An
 * empty line or the end of input ends the run silently with exit code 2. With -rehearsein FOLDER
 * it then signs a small archive of its own in FOLDER (removed again, its signature discarded)
 * while it waits, so that the classes and code of signing are loaded and compiled before the
 * caller's archive arrives; a rehearsal that fails changes nothing.
 */
public final class JarSigner {
    private static final Set<String> FLAGS = Set.of("-verbose", "-archivefromstdin");
    private static final Set<String> VALUES = Set.of("-keystore", "-storepass", "-keypass", "-digestalg", "-rehearsein");

    private static final int ABANDONED = 2;
    static final String KEY_LOADED = "Key loaded.";

    private JarSigner() {
    }

    public static void main(String[] argv) {
        try {
            sign(new ToolArguments(argv, FLAGS, VALUES));
        } catch (Throwable t) {
            ToolFailure.exit("jarsigner", t);
        }
    }

    private static void sign(ToolArguments args) throws Exception {
        boolean archiveFromInput = args.hasFlag("-archivefromstdin");
        List<String> positional = args.positional();
        if (archiveFromInput && positional.size() != 1)
            throw new IllegalArgumentException("Give the alias, nothing else.");
        if (!archiveFromInput && positional.size() != 2)
            throw new IllegalArgumentException("Give the archive and the alias, nothing else.");
        String alias = positional.get(positional.size() - 1);
        char[] storePassword = args.password("-storepass");
        if (storePassword == null)
            throw new IllegalArgumentException("Option -storepass must be given.");
        char[] keyPassword = args.has("-keypass") ? args.password("-keypass") : storePassword;

        KeyStore store = KeyStores.open(new File(args.required("-keystore")), storePassword);
        if (!store.isKeyEntry(alias))
            throw new Exception("Alias <" + alias + "> has no private key in the keystore");
        Key key = store.getKey(alias, keyPassword);
        if (!(key instanceof PrivateKey))
            throw new Exception("Alias <" + alias + "> has no private key in the keystore");
        Certificate[] chain = store.getCertificateChain(alias);
        CertPath path = CertificateFactory.getInstance("X.509").generateCertPath(Arrays.asList(chain));

        jdk.security.jarsigner.JarSigner.Builder builder = builder((PrivateKey) key, path, args, alias);
        // Verbose output counts entries instead of naming them: callers search the output for
        // failure markers, and an entry may be called anything.
        Map<String, Integer> counts = new TreeMap<>();
        builder.eventHandler((action, name) -> counts.merge(action, 1, Integer::sum));

        if (archiveFromInput) {
            System.out.println(KEY_LOADED);
            System.out.flush();
            if (args.has("-rehearsein"))
                Rehearsal.sign(builder((PrivateKey) key, path, args, alias), Path.of(args.required("-rehearsein")));
        }
        File archive = archiveFromInput ? archiveFromInput() : new File(positional.get(0));
        Path target = archive.toPath().toAbsolutePath();
        Path temporary = Files.createTempFile(target.getParent(), "." + target.getFileName(), ".part");
        try {
            try (ZipFile in = new ZipFile(archive); OutputStream out = Files.newOutputStream(temporary)) {
                builder.build().sign(in, out);
            }
            Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (Exception e) {
            try {
                Files.deleteIfExists(temporary);
            } catch (IOException ignored) {
                // the signing error matters more
            }
            throw e;
        }
        if (args.hasFlag("-verbose"))
            counts.forEach((action, count) -> System.out.printf("%9s: %d entries%n", action, count));
        System.out.println("jar signed.");
    }

    private static jdk.security.jarsigner.JarSigner.Builder builder(PrivateKey key, CertPath path, ToolArguments args,
            String alias) throws Exception {
        return new jdk.security.jarsigner.JarSigner.Builder(key, path)
                .digestAlgorithm(args.value("-digestalg", "SHA-256"))
                .signerName(signerName(alias));
    }

    // Waits for the caller's line naming the archive; without one the caller gave up.
    private static File archiveFromInput() throws IOException {
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        String line = in.readLine();
        if (line != null && line.endsWith("\r"))
            line = line.substring(0, line.length() - 1);
        if (line == null || line.isEmpty())
            System.exit(ABANDONED);
        return new File(line);
    }

    // The name of the signature files: the alias in capitals, at most 8 characters of A-Z 0-9 _ -.
    static String signerName(String alias) {
        String upper = alias.toUpperCase(Locale.ROOT);
        StringBuilder name = new StringBuilder();
        for (int i = 0; i < upper.length() && name.length() < 8; i++) {
            char c = upper.charAt(i);
            name.append((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ? c : '_');
        }
        return name.length() == 0 ? "SIGNER" : name.toString();
    }
}
