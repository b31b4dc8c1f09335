package net.quirell.tools.manifest;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.regex.Pattern;

/**
 * Manifest.jar SOURCE_FOLDER TARGET_FOLDER TEXT INDEX TEXT INDEX TEXT INDEX TEXT INDEX
 *
 * Reads SOURCE_FOLDER/AndroidManifest.xml (compiled), puts each TEXT at string-pool position
 * INDEX and writes TARGET_FOLDER/AndroidManifest.xml. The first TEXT is the package name.
 * The caller judges the run by its output: every failure prints a line containing "Exception"
 * and leaves the target untouched.
 */
public final class Main {
    private static final String MANIFEST = "AndroidManifest.xml";
    // Two or more dot-separated parts, each a letter followed by letters, digits or "_".
    private static final Pattern PACKAGE_NAME = Pattern.compile("[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+");

    public static void main(String[] args) {
        try {
            run(args);
        } catch (Throwable e) {
            System.out.println("Exception: " + describe(e));
            System.exit(1);
        }
    }

    private static String describe(Throwable e) {
        String message = e.getMessage();
        return e.getClass().getSimpleName() + (message == null ? "" : ": " + message);
    }

    private static void run(String[] args) throws IOException {
        if (args.length != 10) {
            throw new IllegalArgumentException(
                "usage: Manifest.jar SOURCE_FOLDER TARGET_FOLDER (TEXT INDEX) x4, got " + args.length + " arguments");
        }
        // Android refuses to install an app whose package name breaks its rule; say so now
        // rather than hand out an APK that no phone takes.
        if (!PACKAGE_NAME.matcher(args[2]).matches()) {
            throw new IllegalArgumentException("not a valid Android package name: " + args[2]);
        }
        Map<Integer, String> replacements = new LinkedHashMap<>();
        for (int i = 2; i < args.length; i += 2) {
            int index = parseIndex(args[i + 1]);
            String previous = replacements.put(index, args[i]);
            // The application name is given twice; only different texts at one place conflict.
            if (previous != null && !previous.equals(args[i])) {
                throw new IllegalArgumentException("two different texts for string " + index);
            }
        }
        Path source = Paths.get(args[0], MANIFEST);
        Path targetFolder = Paths.get(args[1]);
        if (!Files.isDirectory(targetFolder)) {
            throw new IOException("target folder does not exist: " + targetFolder);
        }
        byte[] patched = BinaryXml.replaceStrings(Files.readAllBytes(source), replacements);

        Path target = targetFolder.resolve(MANIFEST);
        Path temporary = Files.createTempFile(targetFolder, "AndroidManifest", ".tmp");
        try {
            Files.write(temporary, patched);
            Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(temporary);
        }
    }

    private static int parseIndex(String text) {
        try {
            int index = Integer.parseInt(text.trim());
            if (index < 0) {
                throw new IllegalArgumentException("negative string index " + text);
            }
            return index;
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException("not a string index: " + text);
        }
    }
}
