package android.webkit;

public abstract class WebBackForwardList implements Cloneable, java.io.Serializable {
    public WebBackForwardList() { throw new RuntimeException("Stub!"); }
    public abstract int getSize();
}
