package quirell.tools;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Command-line options in the key tools' style: "-name value", bare flags and positional values.
 * A password option may also be written "-name:env VARIABLE" or "-name:file PATH", so that a
 * secret never has to appear in the process's argument list.
 */
public final class ToolArguments {
    private final Map<String, String> values = new HashMap<>();
    private final Map<String, String> sources = new HashMap<>();
    private final List<String> flags = new ArrayList<>();
    private final List<String> positional = new ArrayList<>();

    public ToolArguments(String[] args, Set<String> flagNames, Set<String> valueNames) throws Exception {
        for (int i = 0; i < args.length; i++) {
            String arg = args[i];
            if (!arg.startsWith("-") || arg.length() == 1) {
                positional.add(arg);
                continue;
            }
            String name = arg;
            String source = "";
            int colon = arg.indexOf(':');
            if (colon > 0) {
                name = arg.substring(0, colon);
                source = arg.substring(colon + 1);
                if (!source.equals("env") && !source.equals("file"))
                    throw new IllegalArgumentException("Illegal option: " + arg);
            }
            if (flagNames.contains(name) && source.isEmpty()) {
                flags.add(name);
                continue;
            }
            if (!valueNames.contains(name))
                throw new IllegalArgumentException("Illegal option: " + arg);
            if (i + 1 >= args.length)
                throw new IllegalArgumentException("Command option " + arg + " needs an argument.");
            values.put(name, args[++i]);
            sources.put(name, source);
        }
    }

    public boolean hasFlag(String name) {
        return flags.contains(name);
    }

    public boolean has(String name) {
        return values.containsKey(name);
    }

    /** The option's value, or fallback when it was not given. */
    public String value(String name, String fallback) {
        return values.getOrDefault(name, fallback);
    }

    /** The option's value; fails when it was not given. */
    public String required(String name) {
        String value = values.get(name);
        if (value == null)
            throw new IllegalArgumentException("Option " + name + " must be given.");
        return value;
    }

    public List<String> positional() {
        return positional;
    }

    /** A password option read from its value, an environment variable or a file; null when absent. */
    public char[] password(String name) throws IOException {
        String value = values.get(name);
        if (value == null)
            return null;
        switch (sources.get(name)) {
        case "env": {
            String text = System.getenv(value);
            if (text == null)
                throw new IllegalArgumentException("Cannot find environment variable: " + value);
            return text.toCharArray();
        }
        case "file": {
            String text = new String(Files.readAllBytes(Path.of(value)), StandardCharsets.UTF_8);
            int end = text.indexOf('\n');
            if (end >= 0)
                text = text.substring(0, end);
            if (text.endsWith("\r"))
                text = text.substring(0, text.length() - 1);
            return text.toCharArray();
        }
        default:
            return value.toCharArray();
        }
    }

    public int integer(String name, int fallback) {
        String value = values.get(name);
        if (value == null)
            return fallback;
        try {
            return Integer.parseInt(value.trim());
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException("Option " + name + " needs a whole number: " + value);
        }
    }
}
