package quirell.keytool;

import java.io.File;
import java.security.Key;
import java.security.KeyPair;
import java.security.KeyPairGenerator;
import java.security.KeyStore;
import java.security.MessageDigest;
import java.security.cert.Certificate;
import java.security.cert.X509Certificate;
import java.text.SimpleDateFormat;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.HexFormat;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import javax.security.auth.x500.X500Principal;

import quirell.tools.KeyStores;
import quirell.tools.ToolArguments;
import quirell.tools.ToolFailure;

/**
 * Creates keystores, lists their aliases and checks key passwords. Every failure prints a line
 * holding "Exception" and ends with exit code 1; callers judge the run by that word.
 */
public final class KeyTool {
    private static final Set<String> COMMANDS = Set.of("-genkey", "-genkeypair", "-list", "-keypasswd");
    private static final Set<String> FLAGS = Set.of("-genkey", "-genkeypair", "-list", "-keypasswd", "-v");
    private static final Set<String> VALUES = Set.of("-keystore", "-alias", "-keyalg", "-keysize", "-validity",
            "-keypass", "-storepass", "-new", "-dname", "-storetype");
    private static final int MIN_PASSWORD_LENGTH = 6;

    private final ToolArguments args;

    private KeyTool(ToolArguments args) {
        this.args = args;
    }

    public static void main(String[] argv) {
        try {
            ToolArguments args = new ToolArguments(argv, FLAGS, VALUES);
            if (!args.positional().isEmpty())
                throw new IllegalArgumentException("Unexpected argument: " + args.positional().get(0));
            new KeyTool(args).run();
        } catch (Throwable t) {
            ToolFailure.exit("keytool", t);
        }
    }

    private void run() throws Exception {
        List<String> chosen = new ArrayList<>();
        for (String command : COMMANDS)
            if (args.hasFlag(command))
                chosen.add(command);
        if (chosen.size() != 1)
            throw new IllegalArgumentException("Give exactly one of -genkey, -list, -keypasswd.");
        switch (chosen.get(0)) {
        case "-list":
            list();
            break;
        case "-keypasswd":
            changeKeyPassword();
            break;
        default:
            generateKey();
            break;
        }
    }

    private File keystoreFile() {
        return new File(args.required("-keystore"));
    }

    private char[] storePassword() throws Exception {
        char[] password = args.password("-storepass");
        if (password == null)
            throw new IllegalArgumentException("Option -storepass must be given.");
        return password;
    }

    private void generateKey() throws Exception {
        File file = keystoreFile();
        String alias = args.value("-alias", "mykey");
        char[] storePassword = storePassword();
        char[] keyPassword = args.has("-keypass") ? args.password("-keypass") : storePassword;
        if (storePassword.length < MIN_PASSWORD_LENGTH || keyPassword.length < MIN_PASSWORD_LENGTH)
            throw new IllegalArgumentException("Passwords must be at least " + MIN_PASSWORD_LENGTH + " characters.");
        if (!args.value("-keyalg", "RSA").equalsIgnoreCase("RSA"))
            throw new IllegalArgumentException("Only RSA keys are made: " + args.value("-keyalg", ""));
        int keySize = args.integer("-keysize", 2048);
        if (keySize < 1024 || keySize > 16384)
            throw new IllegalArgumentException("Key size out of range: " + keySize);
        int validity = args.integer("-validity", 90);
        X500Principal name = DistinguishedName.parse(args.required("-dname"));

        KeyStore store;
        if (file.isFile() && file.length() > 0) {
            store = KeyStores.open(file, storePassword);
            if (store.containsAlias(alias))
                throw new Exception("Key pair not generated, alias <" + alias + "> already exists");
        } else {
            store = KeyStore.getInstance(args.value("-storetype", "PKCS12"));
            store.load(null, null);
        }
        // Success output never repeats the names or the path it was given: callers search it
        // for "Exception", and an organisation may well be called that.
        if (args.hasFlag("-v"))
            System.out.println("Generating " + keySize + " bit RSA key pair and self-signed certificate"
                    + " (SHA256withRSA) with a validity of " + validity + " days");
        KeyPairGenerator generator = KeyPairGenerator.getInstance("RSA");
        generator.initialize(keySize);
        KeyPair keys = generator.generateKeyPair();
        X509Certificate certificate = SelfSignedCertificate.create(keys, name, validity);
        store.setKeyEntry(alias, keys.getPrivate(), keyPassword, new Certificate[] {certificate});
        KeyStores.save(store, file, storePassword);
        if (args.hasFlag("-v"))
            System.out.println("[Stored the new key]");
    }

    // One line per entry: the alias, then a comma. Other lines hold no comma; the certificate's
    // fingerprint and end of validity (an ISO 8601 instant) follow their entry.
    private void list() throws Exception {
        KeyStore store = KeyStores.open(keystoreFile(), storePassword());
        List<String> aliases = Collections.list(store.aliases());
        Collections.sort(aliases);
        System.out.println("Keystore type: " + store.getType());
        System.out.println("Keystore provider: " + store.getProvider().getName());
        System.out.println();
        System.out.println("Your keystore contains " + aliases.size() + (aliases.size() == 1 ? " entry" : " entries"));
        System.out.println();
        SimpleDateFormat day = new SimpleDateFormat("yyyy-MM-dd", Locale.ROOT);
        for (String alias : aliases) {
            String kind = store.isKeyEntry(alias)
                    ? (store.getCertificate(alias) != null ? "PrivateKeyEntry" : "SecretKeyEntry")
                    : "trustedCertEntry";
            System.out.println(alias + ", " + day.format(store.getCreationDate(alias)) + ", " + kind + ",");
            Certificate certificate = store.getCertificate(alias);
            if (certificate != null) {
                byte[] digest = MessageDigest.getInstance("SHA-256").digest(certificate.getEncoded());
                System.out.println("Certificate fingerprint (SHA-256): "
                        + HexFormat.ofDelimiter(":").withUpperCase().formatHex(digest));
                if (certificate instanceof X509Certificate)
                    System.out.println("Valid until: " + ((X509Certificate) certificate).getNotAfter().toInstant());
            }
        }
    }

    // Opens the key with -keypass (a wrong one throws) and stores it under -new when that differs.
    private void changeKeyPassword() throws Exception {
        File file = keystoreFile();
        char[] storePassword = storePassword();
        String alias = args.required("-alias");
        char[] keyPassword = args.has("-keypass") ? args.password("-keypass") : storePassword;
        char[] newPassword = args.password("-new");
        if (newPassword == null)
            throw new IllegalArgumentException("Option -new must be given.");
        KeyStore store = KeyStores.open(file, storePassword);
        if (!store.containsAlias(alias))
            throw new Exception("Alias <" + alias + "> does not exist");
        if (!store.isKeyEntry(alias))
            throw new Exception("Alias <" + alias + "> has no key");
        Key key = store.getKey(alias, keyPassword);
        if (Arrays.equals(newPassword, keyPassword))
            return;
        if (newPassword.length < MIN_PASSWORD_LENGTH)
            throw new IllegalArgumentException("New password must be at least " + MIN_PASSWORD_LENGTH + " characters.");
        store.setKeyEntry(alias, key, newPassword, store.getCertificateChain(alias));
        KeyStores.save(store, file, storePassword);
    }
}
