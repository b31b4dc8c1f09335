import android.app.Activity;
import android.content.Intent;
import android.net.Uri;
import android.view.View;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;
import android.webkit.WebViewClient;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.Constructor;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.zip.CRC32;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;

/**
 * Runs the shell's request handling (the enjarified ReaderClient) on the JVM against an APK-like
 * zip made here: which URL serves which entry, MIME types, 404s, byte ranges, and which links
 * leave for the phone's other apps. Usage: ShellServerCheck WORK_DIR
 */
public final class ShellServerCheck {
    private static final String BASE = "https://appassets.androidplatform.net";
    private static final List<String> failures = new ArrayList<>();
    private static final List<Intent> started = new ArrayList<>();
    private static boolean recreated;

    static final class RecordingActivity extends Activity {
        @Override
        public void startActivity(Intent intent) { started.add(intent); }

        @Override
        public void recreate() { recreated = true; }
    }

    static final class Request implements WebResourceRequest {
        private final Uri url;
        private final Map<String, String> headers = new HashMap<>();

        Request(String url, String range) {
            this.url = Uri.parse(url);
            if (range != null) {
                headers.put("Range", range);
            }
        }
        public Uri getUrl() { return url; }
        public boolean isForMainFrame() { return false; }
        public boolean hasGesture() { return false; }
        public String getMethod() { return "GET"; }
        public Map<String, String> getRequestHeaders() { return headers; }
    }

    public static void main(String[] args) throws Exception {
        File apk = new File(args[0], "served.apk");
        byte[] media = new byte[1000];
        for (int i = 0; i < media.length; i++) {
            media[i] = (byte) (i * 7);
        }
        byte[] xml = "<images publishId=\"\"><image imageSource=\"image1.jpg\"/></images>".getBytes(StandardCharsets.UTF_8);
        byte[] page = "<!DOCTYPE html><title>reader</title>".getBytes(StandardCharsets.UTF_8);
        try (ZipOutputStream zip = new ZipOutputStream(new FileOutputStream(apk))) {
            put(zip, "res/raw/index.html", page, false);
            put(zip, "res/raw/main.js", page, false);
            put(zip, "assets/audio1.mp3", media, true);
            put(zip, "assets/images.xml", xml, false);
            put(zip, "assets/IMAGE1.PNG", media, true);
            put(zip, "pdfjs/pdf.worker.min.mjs", page, false);
            put(zip, "pdfjs/wasm/openjpeg.wasm", media, false);
            put(zip, "res/drawable/thumbnail.png", media, true);
            put(zip, "AndroidManifest.xml", page, false);
            zip.putNextEntry(new ZipEntry("assets/folder/"));
            zip.closeEntry();
        }

        Class<?> clientClass = Class.forName("net.quirell.reader.ReaderClient");
        Constructor<?> make = clientClass.getDeclaredConstructor(Activity.class, View.class, String.class);
        make.setAccessible(true);
        WebViewClient client = (WebViewClient) make.newInstance(new RecordingActivity(), null, apk.getPath());

        expect(client, "/reader/index.html", null, 200, "text/html", "utf-8", page, null);
        expect(client, "/reader/main.js", null, 200, "text/javascript", "utf-8", page, null);
        expect(client, "/assets/images.xml", null, 200, "text/xml", "utf-8", xml, null);
        expect(client, "/assets/IMAGE1.PNG", null, 200, "image/png", null, media, null);
        expect(client, "/pdfjs/pdf.worker.min.mjs", null, 200, "text/javascript", "utf-8", page, null);
        expect(client, "/pdfjs/wasm/openjpeg.wasm", null, 200, "application/wasm", null, media, null);
        expect(client, "/res/drawable/thumbnail.png", null, 200, "image/png", null, media, null);
        expect(client, "/assets/audio1.mp3", "bytes=100-199", 206, "audio/mpeg", null,
               Arrays.copyOfRange(media, 100, 200), "bytes 100-199/1000");
        expect(client, "/assets/audio1.mp3", "bytes=900-", 206, "audio/mpeg", null,
               Arrays.copyOfRange(media, 900, 1000), "bytes 900-999/1000");
        expect(client, "/assets/audio1.mp3", "bytes=-10", 206, "audio/mpeg", null,
               Arrays.copyOfRange(media, 990, 1000), "bytes 990-999/1000");
        expect(client, "/assets/audio1.mp3", "bytes=0-5000", 206, "audio/mpeg", null, media, "bytes 0-999/1000");
        expect(client, "/assets/images.xml", "bytes=5-9", 206, "text/xml", "utf-8",
               Arrays.copyOfRange(xml, 5, 10), "bytes 5-9/" + xml.length);
        expect(client, "/assets/audio1.mp3", "bytes=1000-", 416, "text/plain", "utf-8", new byte[0], "bytes */1000");
        expect(client, "/assets/audio1.mp3", "bytes=0-1,5-6", 200, "audio/mpeg", null, media, null);
        expect(client, "/assets/audio1.mp3", "bytes=x-y", 200, "audio/mpeg", null, media, null);
        for (String missing : new String[] {"/assets/absent.jpg", "/assets/folder/", "/assets/", "/reader/",
                                            "/AndroidManifest.xml", "/assets/../AndroidManifest.xml", "/"}) {
            expect(client, missing, null, 404, "text/plain", "utf-8", new byte[0], null);
        }
        if (client.shouldInterceptRequest(null, new Request("https://example.com/video.mp4", null)) != null) {
            failures.add("a web address was answered by the shell instead of the network");
        }

        links(client);
        if (!client.onRenderProcessGone(null, null) || !recreated) {
            failures.add("a dead renderer does not restart the screen");
        }
        failures.forEach(System.out::println);
        System.out.println("request handling: " + failures.size() + " problems");
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    private static void links(WebViewClient client) {
        String[][] cases = {
            {BASE + "/reader/index.html#page=3", "stay"},
            {"https://example.com/article", "open"},
            {"http://example.com/", "open"},
            {"mailto:editor@example.com", "open"},
            {"tel:+4912345", "open"},
            {"intent://scan/#Intent;scheme=zxing;end", "refuse"},
            {"file:///data/data/x", "refuse"},
        };
        for (String[] c : cases) {
            started.clear();
            boolean handled = client.shouldOverrideUrlLoading(null, c[0]);
            boolean stays = !handled && started.isEmpty();
            boolean opened = handled && started.size() == 1 && "android.intent.action.VIEW".equals(started.get(0).getAction())
                             && c[0].equals(started.get(0).getData().toString());
            boolean refused = handled && started.isEmpty();
            boolean ok = c[1].equals("stay") ? stays : c[1].equals("open") ? opened : refused;
            if (!ok) {
                failures.add(c[0] + ": expected " + c[1] + ", handled=" + handled + ", started=" + started.size());
            }
        }
    }

    private static void put(ZipOutputStream zip, String name, byte[] content, boolean stored) throws IOException {
        ZipEntry entry = new ZipEntry(name);
        if (stored) {
            CRC32 crc = new CRC32();
            crc.update(content);
            entry.setMethod(ZipEntry.STORED);
            entry.setSize(content.length);
            entry.setCompressedSize(content.length);
            entry.setCrc(crc.getValue());
        }
        zip.putNextEntry(entry);
        zip.write(content);
        zip.closeEntry();
    }

    private static void expect(WebViewClient client, String path, String range, int status, String mime,
                               String encoding, byte[] body, String contentRange) throws IOException {
        String what = path + (range == null ? "" : " [" + range + "]");
        WebResourceResponse r = client.shouldInterceptRequest(null, new Request(BASE + path, range));
        if (r == null) {
            failures.add(what + ": no answer");
            return;
        }
        byte[] got;
        try (InputStream in = r.getData()) {
            got = in.readAllBytes();
        }
        Map<String, String> headers = r.getResponseHeaders();
        String problem = "";
        if (r.getStatusCode() != status) {
            problem += " status " + r.getStatusCode();
        }
        if (r.getReasonPhrase() == null || r.getReasonPhrase().isEmpty()) {
            problem += " no reason phrase";
        }
        if (!mime.equals(r.getMimeType())) {
            problem += " type " + r.getMimeType();
        }
        if (!java.util.Objects.equals(encoding, r.getEncoding())) {
            problem += " encoding " + r.getEncoding();
        }
        if (!Arrays.equals(body, got)) {
            problem += " body of " + got.length + " bytes";
        }
        if (headers == null || !String.valueOf(body.length).equals(headers.get("Content-Length"))) {
            problem += " Content-Length " + (headers == null ? null : headers.get("Content-Length"));
        }
        if (headers != null && !java.util.Objects.equals(contentRange, headers.get("Content-Range"))) {
            problem += " Content-Range " + headers.get("Content-Range");
        }
        if (!problem.isEmpty()) {
            failures.add(what + ":" + problem);
        }
    }
}
