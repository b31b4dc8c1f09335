package quirell.keytool;

import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.security.auth.x500.X500Principal;

/**
 * Reads the -dname text. The authoring tool writes "CN = a OU = b O = c L = d ST = e C = f "
 * (blanks, no commas, parts possibly empty); anything else is taken as a standard
 * comma-separated name.
 */
final class DistinguishedName {
    private static final String[] KEYS = {"CN", "OU", "O", "L", "ST", "C"};
    private static final Pattern BLANK_FORM = Pattern.compile(
            "^\\s*CN = (.*?) OU = (.*?) O = (.*?) L = (.*?) ST = (.*?) C = (.*?)\\s*$", Pattern.DOTALL);

    private DistinguishedName() {
    }

    static X500Principal parse(String text) {
        Matcher m = BLANK_FORM.matcher(text);
        if (!m.matches())
            return new X500Principal(text);
        List<String> parts = new ArrayList<>();
        for (int i = 0; i < KEYS.length; i++) {
            String value = m.group(i + 1).trim();
            if (!value.isEmpty())
                parts.add(KEYS[i] + "=" + escape(value));
        }
        if (parts.isEmpty())
            throw new IllegalArgumentException("The distinguished name has no parts: " + text);
        return new X500Principal(String.join(", ", parts));
    }

    // Escapes the characters that have a meaning in a comma-separated name.
    static String escape(String value) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < value.length(); i++) {
            char c = value.charAt(i);
            if (",+\"\\<>;=".indexOf(c) >= 0 || (i == 0 && c == '#'))
                out.append('\\');
            out.append(c);
        }
        return out.toString();
    }
}
