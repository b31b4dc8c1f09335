import android.app.Activity;
import android.webkit.ValueCallback;
import android.webkit.WebView;
import java.lang.reflect.Field;

// Runs the shell's back key on the JVM: it must ask the reader's back() hook first and leave
// (the framework's own back handling, which the stub reports by throwing) only when the reader
// answers that it closed nothing and there is no history to walk.
public final class BackKeyCheck {
    static final class ScriptedWebView extends WebView {
        final String answer;
        final boolean history;
        String script;
        boolean wentBack;

        ScriptedWebView(String answer, boolean history) {
            super(null);
            this.answer = answer;
            this.history = history;
        }

        @Override
        public void evaluateJavascript(String script, ValueCallback<String> callback) {
            this.script = script;
            callback.onReceiveValue(answer);
        }

        @Override
        public boolean canGoBack() { return history; }

        @Override
        public void goBack() { wentBack = true; }
    }

    // Gives "stayed", "history" or "left".
    static String press(String answer, boolean history) throws Exception {
        Class<?> activityClass = Class.forName("net.quirell.reader.ReaderActivity");
        Activity activity = (Activity) activityClass.getConstructor().newInstance();
        ScriptedWebView web = new ScriptedWebView(answer, history);
        Field field = activityClass.getDeclaredField("web");
        field.setAccessible(true);
        field.set(activity, web);
        try {
            activity.onBackPressed();
        } catch (RuntimeException e) {
            if (!"Stub!".equals(e.getMessage())) throw e;
            return "left";
        }
        if (web.script == null || !web.script.contains("window.quirell.back()")) {
            throw new AssertionError("the reader's back() hook was not asked: " + web.script);
        }
        return web.wentBack ? "history" : "stayed";
    }

    static void expect(String answer, boolean history, String wanted) throws Exception {
        String got = press(answer, history);
        if (!wanted.equals(got)) {
            throw new AssertionError("reader answered " + answer + ", history " + history + ": " + got + " instead of " + wanted);
        }
    }

    public static void main(String[] args) throws Exception {
        expect("true", false, "stayed");
        expect("true", true, "stayed");
        expect("false", false, "left");
        expect("null", false, "left");
        expect("false", true, "history");
        System.out.println("back key: reader first, then history, then leave");
    }
}
