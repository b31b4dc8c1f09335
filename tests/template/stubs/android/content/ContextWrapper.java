package android.content;

import android.content.pm.ApplicationInfo;

public class ContextWrapper extends Context {
    public ContextWrapper(Context base) { }
    public ApplicationInfo getApplicationInfo() { throw new RuntimeException("Stub!"); }
    public String getPackageName() { throw new RuntimeException("Stub!"); }
    public void startActivity(Intent intent) { throw new RuntimeException("Stub!"); }
}
