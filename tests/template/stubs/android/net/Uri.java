package android.net;

// Parses like the real class for the absolute addresses the shell sees.
public abstract class Uri implements Comparable<Uri> {
    Uri() {}
    public static Uri parse(String uriString) { return new Parsed(uriString); }
    public abstract String getScheme();
    public abstract String getHost();
    public abstract String getPath();
    public abstract String toString();
    public int compareTo(Uri other) { return toString().compareTo(other.toString()); }

    private static final class Parsed extends Uri {
        private final String text;
        private final java.net.URI uri;

        Parsed(String text) {
            this.text = text;
            this.uri = java.net.URI.create(text);
        }
        public String getScheme() { return uri.getScheme(); }
        public String getHost() { return uri.getHost(); }
        public String getPath() { return uri.getPath(); }
        public String toString() { return text; }
    }
}
