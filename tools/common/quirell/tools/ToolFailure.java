package quirell.tools;

/** How our key tools end on a failure: one line the caller's marker check recognises, exit 1. */
public final class ToolFailure {
    private ToolFailure() {
    }

    /** Prints "<tool> error: ..." with "Exception" always in the text, then exits with 1. */
    public static void exit(String tool, Throwable failure) {
        String text = failure.toString();
        if (!text.contains("Exception"))
            text = "java.lang.Exception: " + text;
        System.out.println(tool + " error: " + text);
        System.out.flush();
        System.exit(1);
    }
}
