# Serves the reader, the magazine's assets and the PDF renderer to the WebView straight from
# this APK over https://appassets.androidplatform.net/ (no file:// access, no network):
#   /reader/<name> = res/raw/<name>, /assets/<path> = assets/<path>, /pdfjs/<path> = pdfjs/<path>,
#   /res/<path> = res/<path> (the drawables the build puts in, e.g. thumbnail.png).
# Entries are read from the APK file itself, so res/raw and pdfjs need no aapt compilation.
# Links that leave the reader open in the phone's own apps.
.class final Lnet/quirell/reader/ReaderClient;
.super Landroid/webkit/WebViewClient;

.field private static MIME_TYPES:Ljava/util/HashMap;

.field private final activity:Landroid/app/Activity;
.field private apk:Ljava/util/zip/ZipFile;
.field private final loading:Landroid/view/View;


.method static constructor <clinit>()V
    .locals 5
    new-instance v0, Ljava/util/HashMap;
    invoke-direct {v0}, Ljava/util/HashMap;-><init>()V
    sput-object v0, Lnet/quirell/reader/ReaderClient;->MIME_TYPES:Ljava/util/HashMap;
    # Pairs "extension type"; anything else is application/octet-stream.
    const-string v1, "html text/html htm text/html js text/javascript mjs text/javascript css text/css json application/json xml text/xml txt text/plain ftl text/plain svg image/svg+xml png image/png jpg image/jpeg jpeg image/jpeg gif image/gif bmp image/bmp webp image/webp ico image/x-icon mp3 audio/mpeg wav audio/wav wma audio/x-ms-wma ogg audio/ogg m4a audio/mp4 aac audio/aac mp4 video/mp4 m4v video/mp4 3gp video/3gpp webm video/webm pdf application/pdf wasm application/wasm woff font/woff woff2 font/woff2 ttf font/ttf otf font/otf"
    const-string v2, " "
    invoke-virtual {v1, v2}, Ljava/lang/String;->split(Ljava/lang/String;)[Ljava/lang/String;
    move-result-object v1
    const/4 v2, 0x0
    :next
    array-length v3, v1
    if-ge v2, v3, :done
    aget-object v3, v1, v2
    add-int/lit8 v2, v2, 0x1
    aget-object v4, v1, v2
    add-int/lit8 v2, v2, 0x1
    invoke-virtual {v0, v3, v4}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    goto :next
    :done
    return-void
.end method


.method constructor <init>(Landroid/app/Activity;Landroid/view/View;Ljava/lang/String;)V
    .locals 1
    invoke-direct {p0}, Landroid/webkit/WebViewClient;-><init>()V
    iput-object p1, p0, Lnet/quirell/reader/ReaderClient;->activity:Landroid/app/Activity;
    iput-object p2, p0, Lnet/quirell/reader/ReaderClient;->loading:Landroid/view/View;
    # Without the APK nothing can be served; every request then answers 404.
    :try_start
    new-instance v0, Ljava/util/zip/ZipFile;
    invoke-direct {v0, p3}, Ljava/util/zip/ZipFile;-><init>(Ljava/lang/String;)V
    iput-object v0, p0, Lnet/quirell/reader/ReaderClient;->apk:Ljava/util/zip/ZipFile;
    :try_end
    .catch Ljava/io/IOException; {:try_start .. :try_end} :failed
    :failed
    return-void
.end method


.method close()V
    .locals 2
    iget-object v0, p0, Lnet/quirell/reader/ReaderClient;->apk:Ljava/util/zip/ZipFile;
    if-eqz v0, :done
    const/4 v1, 0x0
    iput-object v1, p0, Lnet/quirell/reader/ReaderClient;->apk:Ljava/util/zip/ZipFile;
    :try_start
    invoke-virtual {v0}, Ljava/util/zip/ZipFile;->close()V
    :try_end
    .catch Ljava/io/IOException; {:try_start .. :try_end} :done
    :done
    return-void
.end method


.method public onPageFinished(Landroid/webkit/WebView;Ljava/lang/String;)V
    .locals 2
    invoke-super {p0, p1, p2}, Landroid/webkit/WebViewClient;->onPageFinished(Landroid/webkit/WebView;Ljava/lang/String;)V
    iget-object v0, p0, Lnet/quirell/reader/ReaderClient;->loading:Landroid/view/View;
    if-eqz v0, :done
    const/16 v1, 0x8
    invoke-virtual {v0, v1}, Landroid/view/View;->setVisibility(I)V
    :done
    return-void
.end method


# When the WebView's renderer dies (out of memory with big pages), start the screen afresh
# instead of letting the whole app go down with it.
.method public onRenderProcessGone(Landroid/webkit/WebView;Landroid/webkit/RenderProcessGoneDetail;)Z
    .locals 1
    iget-object v0, p0, Lnet/quirell/reader/ReaderClient;->activity:Landroid/app/Activity;
    invoke-virtual {v0}, Landroid/app/Activity;->recreate()V
    const/4 v0, 0x1
    return v0
.end method


# Pages of the reader stay in the WebView; http, https, mailto and tel links go to the phone's
# apps; any other scheme (intent:, file:, ...) is refused.
.method public shouldOverrideUrlLoading(Landroid/webkit/WebView;Ljava/lang/String;)Z
    .locals 4
    invoke-static {p2}, Landroid/net/Uri;->parse(Ljava/lang/String;)Landroid/net/Uri;
    move-result-object v0
    const-string v1, "appassets.androidplatform.net"
    invoke-virtual {v0}, Landroid/net/Uri;->getHost()Ljava/lang/String;
    move-result-object v2
    invoke-virtual {v1, v2}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v1
    if-eqz v1, :outside
    const/4 v1, 0x0
    return v1

    :outside
    invoke-virtual {v0}, Landroid/net/Uri;->getScheme()Ljava/lang/String;
    move-result-object v1
    invoke-static {v1}, Lnet/quirell/reader/ReaderClient;->isExternalScheme(Ljava/lang/String;)Z
    move-result v1
    if-eqz v1, :handled
    new-instance v1, Landroid/content/Intent;
    const-string v2, "android.intent.action.VIEW"
    invoke-direct {v1, v2, v0}, Landroid/content/Intent;-><init>(Ljava/lang/String;Landroid/net/Uri;)V
    iget-object v2, p0, Lnet/quirell/reader/ReaderClient;->activity:Landroid/app/Activity;
    :try_start
    invoke-virtual {v2, v1}, Landroid/app/Activity;->startActivity(Landroid/content/Intent;)V
    :try_end
    .catch Landroid/content/ActivityNotFoundException; {:try_start .. :try_end} :handled
    :handled
    const/4 v1, 0x1
    return v1
.end method


.method static isExternalScheme(Ljava/lang/String;)Z
    .locals 3
    const/4 v0, 0x0
    if-eqz p0, :no
    sget-object v1, Ljava/util/Locale;->ROOT:Ljava/util/Locale;
    invoke-virtual {p0, v1}, Ljava/lang/String;->toLowerCase(Ljava/util/Locale;)Ljava/lang/String;
    move-result-object p0
    const-string v1, "http https mailto tel"
    const-string v2, " "
    invoke-virtual {v1, v2}, Ljava/lang/String;->split(Ljava/lang/String;)[Ljava/lang/String;
    move-result-object v1
    :next
    array-length v2, v1
    if-ge v0, v2, :no
    aget-object v2, v1, v0
    invoke-virtual {v2, p0}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v2
    if-nez v2, :yes
    add-int/lit8 v0, v0, 0x1
    goto :next
    :yes
    const/4 v0, 0x1
    return v0
    :no
    const/4 v0, 0x0
    return v0
.end method


.method public shouldInterceptRequest(Landroid/webkit/WebView;Landroid/webkit/WebResourceRequest;)Landroid/webkit/WebResourceResponse;
    .locals 3
    invoke-interface {p2}, Landroid/webkit/WebResourceRequest;->getUrl()Landroid/net/Uri;
    move-result-object v0
    const-string v1, "appassets.androidplatform.net"
    invoke-virtual {v0}, Landroid/net/Uri;->getHost()Ljava/lang/String;
    move-result-object v2
    invoke-virtual {v1, v2}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v1
    if-nez v1, :ours
    # Web addresses of media objects load as usual.
    const/4 v0, 0x0
    return-object v0

    :ours
    invoke-virtual {v0}, Landroid/net/Uri;->getPath()Ljava/lang/String;
    move-result-object v0
    invoke-static {v0}, Lnet/quirell/reader/ReaderClient;->entryOf(Ljava/lang/String;)Ljava/lang/String;
    move-result-object v0
    invoke-interface {p2}, Landroid/webkit/WebResourceRequest;->getRequestHeaders()Ljava/util/Map;
    move-result-object v1
    const-string v2, "Range"
    invoke-interface {v1, v2}, Ljava/util/Map;->get(Ljava/lang/Object;)Ljava/lang/Object;
    move-result-object v2
    if-nez v2, :ranged
    const-string v2, "range"
    invoke-interface {v1, v2}, Ljava/util/Map;->get(Ljava/lang/Object;)Ljava/lang/Object;
    move-result-object v2
    :ranged
    check-cast v2, Ljava/lang/String;
    invoke-direct {p0, v0, v2}, Lnet/quirell/reader/ReaderClient;->respond(Ljava/lang/String;Ljava/lang/String;)Landroid/webkit/WebResourceResponse;
    move-result-object v0
    return-object v0
.end method


# The APK entry a URL path names, or null when the path is outside the served folders.
.method static entryOf(Ljava/lang/String;)Ljava/lang/String;
    .locals 3
    if-eqz p0, :none
    const-string v0, "/reader/"
    const-string v1, "res/raw/"
    invoke-static {p0, v0, v1}, Lnet/quirell/reader/ReaderClient;->replacePrefix(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;
    move-result-object v2
    if-nez v2, :found
    const-string v0, "/assets/"
    const-string v1, "assets/"
    invoke-static {p0, v0, v1}, Lnet/quirell/reader/ReaderClient;->replacePrefix(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;
    move-result-object v2
    if-nez v2, :found
    const-string v0, "/pdfjs/"
    const-string v1, "pdfjs/"
    invoke-static {p0, v0, v1}, Lnet/quirell/reader/ReaderClient;->replacePrefix(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;
    move-result-object v2
    if-nez v2, :found
    const-string v0, "/res/"
    const-string v1, "res/"
    invoke-static {p0, v0, v1}, Lnet/quirell/reader/ReaderClient;->replacePrefix(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;
    move-result-object v2
    :found
    return-object v2
    :none
    const/4 v0, 0x0
    return-object v0
.end method


.method static replacePrefix(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;
    .locals 2
    invoke-virtual {p0, p1}, Ljava/lang/String;->startsWith(Ljava/lang/String;)Z
    move-result v0
    if-eqz v0, :none
    invoke-virtual {p1}, Ljava/lang/String;->length()I
    move-result v0
    invoke-virtual {p0}, Ljava/lang/String;->length()I
    move-result v1
    if-lt v0, v1, :rest
    :none
    const/4 v0, 0x0
    return-object v0
    :rest
    invoke-virtual {p0, v0}, Ljava/lang/String;->substring(I)Ljava/lang/String;
    move-result-object v0
    invoke-virtual {p2, v0}, Ljava/lang/String;->concat(Ljava/lang/String;)Ljava/lang/String;
    move-result-object v0
    return-object v0
.end method


.method static mimeOf(Ljava/lang/String;)Ljava/lang/String;
    .locals 2
    const/16 v0, 0x2e
    invoke-virtual {p0, v0}, Ljava/lang/String;->lastIndexOf(I)I
    move-result v0
    if-ltz v0, :unknown
    add-int/lit8 v0, v0, 0x1
    invoke-virtual {p0, v0}, Ljava/lang/String;->substring(I)Ljava/lang/String;
    move-result-object v0
    sget-object v1, Ljava/util/Locale;->ROOT:Ljava/util/Locale;
    invoke-virtual {v0, v1}, Ljava/lang/String;->toLowerCase(Ljava/util/Locale;)Ljava/lang/String;
    move-result-object v0
    sget-object v1, Lnet/quirell/reader/ReaderClient;->MIME_TYPES:Ljava/util/HashMap;
    invoke-virtual {v1, v0}, Ljava/util/HashMap;->get(Ljava/lang/Object;)Ljava/lang/Object;
    move-result-object v0
    if-eqz v0, :unknown
    check-cast v0, Ljava/lang/String;
    return-object v0
    :unknown
    const-string v0, "application/octet-stream"
    return-object v0
.end method


.method static encodingOf(Ljava/lang/String;)Ljava/lang/String;
    .locals 1
    const-string v0, "text/"
    invoke-virtual {p0, v0}, Ljava/lang/String;->startsWith(Ljava/lang/String;)Z
    move-result v0
    if-nez v0, :text
    const-string v0, "application/json"
    invoke-virtual {p0, v0}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v0
    if-nez v0, :text
    const/4 v0, 0x0
    return-object v0
    :text
    const-string v0, "utf-8"
    return-object v0
.end method


# A "bytes=" range header as {first, last} (last clipped to the entry), or null when there is
# none or it cannot be read, in which case the whole entry is sent. Several ranges are not
# offered: the whole entry answers them too.
.method static parseRange(Ljava/lang/String;J)[J
    .locals 10
    if-eqz p0, :none
    const-wide/16 v0, 0x0
    cmp-long v2, p1, v0
    if-lez v2, :none
    const-string v2, "bytes="
    invoke-virtual {p0, v2}, Ljava/lang/String;->startsWith(Ljava/lang/String;)Z
    move-result v2
    if-eqz v2, :none
    const/16 v2, 0x2c
    invoke-virtual {p0, v2}, Ljava/lang/String;->indexOf(I)I
    move-result v2
    if-gez v2, :none
    const/4 v2, 0x6
    invoke-virtual {p0, v2}, Ljava/lang/String;->substring(I)Ljava/lang/String;
    move-result-object v2
    invoke-virtual {v2}, Ljava/lang/String;->trim()Ljava/lang/String;
    move-result-object v2
    const/16 v3, 0x2d
    invoke-virtual {v2, v3}, Ljava/lang/String;->indexOf(I)I
    move-result v3
    if-ltz v3, :none

    const-wide/16 v8, 0x1
    sub-long v6, p1, v8
    :try_start
    if-nez v3, :explicit
    # "bytes=-N": the last N bytes.
    const/4 v4, 0x1
    invoke-virtual {v2, v4}, Ljava/lang/String;->substring(I)Ljava/lang/String;
    move-result-object v4
    invoke-virtual {v4}, Ljava/lang/String;->trim()Ljava/lang/String;
    move-result-object v4
    invoke-static {v4}, Ljava/lang/Long;->parseLong(Ljava/lang/String;)J
    move-result-wide v4
    sub-long v4, p1, v4
    cmp-long v8, v4, v0
    if-gez v8, :make
    move-wide v4, v0
    goto :make

    :explicit
    const/4 v4, 0x0
    invoke-virtual {v2, v4, v3}, Ljava/lang/String;->substring(II)Ljava/lang/String;
    move-result-object v4
    invoke-virtual {v4}, Ljava/lang/String;->trim()Ljava/lang/String;
    move-result-object v4
    invoke-static {v4}, Ljava/lang/Long;->parseLong(Ljava/lang/String;)J
    move-result-wide v4
    add-int/lit8 v3, v3, 0x1
    invoke-virtual {v2, v3}, Ljava/lang/String;->substring(I)Ljava/lang/String;
    move-result-object v2
    invoke-virtual {v2}, Ljava/lang/String;->trim()Ljava/lang/String;
    move-result-object v2
    invoke-virtual {v2}, Ljava/lang/String;->isEmpty()Z
    move-result v3
    if-nez v3, :make
    invoke-static {v2}, Ljava/lang/Long;->parseLong(Ljava/lang/String;)J
    move-result-wide v8
    cmp-long v3, v8, v6
    if-gez v3, :make
    move-wide v6, v8
    :try_end
    .catch Ljava/lang/NumberFormatException; {:try_start .. :try_end} :none

    :make
    const/4 v2, 0x2
    new-array v2, v2, [J
    const/4 v3, 0x0
    aput-wide v4, v2, v3
    const/4 v3, 0x1
    aput-wide v6, v2, v3
    return-object v2

    :none
    const/4 v0, 0x0
    return-object v0
.end method


.method static skipFully(Ljava/io/InputStream;J)V
    .locals 4
    :next
    const-wide/16 v0, 0x0
    cmp-long v2, p1, v0
    if-gtz v2, :more
    return-void
    :more
    invoke-virtual {p0, p1, p2}, Ljava/io/InputStream;->skip(J)J
    move-result-wide v0
    const-wide/16 v2, 0x0
    cmp-long v2, v0, v2
    if-gtz v2, :skipped
    new-instance v0, Ljava/io/EOFException;
    invoke-direct {v0}, Ljava/io/EOFException;-><init>()V
    throw v0
    :skipped
    sub-long/2addr p1, v0
    goto :next
.end method


# 200 with the whole entry, 206 with the asked range, 416 for a range past the end, 404 for
# anything that is not a file of the APK.
.method private respond(Ljava/lang/String;Ljava/lang/String;)Landroid/webkit/WebResourceResponse;
    .locals 12
    new-instance v2, Ljava/util/HashMap;
    invoke-direct {v2}, Ljava/util/HashMap;-><init>()V
    const-string v0, "Cache-Control"
    const-string v1, "no-cache"
    invoke-interface {v2, v0, v1}, Ljava/util/Map;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;

    iget-object v3, p0, Lnet/quirell/reader/ReaderClient;->apk:Ljava/util/zip/ZipFile;
    if-eqz v3, :missing
    if-eqz p1, :missing
    invoke-virtual {v3, p1}, Ljava/util/zip/ZipFile;->getEntry(Ljava/lang/String;)Ljava/util/zip/ZipEntry;
    move-result-object v0
    if-eqz v0, :missing
    invoke-virtual {v0}, Ljava/util/zip/ZipEntry;->isDirectory()Z
    move-result v1
    if-nez v1, :missing
    invoke-virtual {v0}, Ljava/util/zip/ZipEntry;->getSize()J
    move-result-wide v4
    :open_start
    invoke-virtual {v3, v0}, Ljava/util/zip/ZipFile;->getInputStream(Ljava/util/zip/ZipEntry;)Ljava/io/InputStream;
    move-result-object v3
    :open_end
    .catch Ljava/io/IOException; {:open_start .. :open_end} :missing

    invoke-static {p1}, Lnet/quirell/reader/ReaderClient;->mimeOf(Ljava/lang/String;)Ljava/lang/String;
    move-result-object v1
    const-string v0, "Accept-Ranges"
    const-string v6, "bytes"
    invoke-interface {v2, v0, v6}, Ljava/util/Map;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    invoke-static {p2, v4, v5}, Lnet/quirell/reader/ReaderClient;->parseRange(Ljava/lang/String;J)[J
    move-result-object v0
    if-nez v0, :partial
    const/16 v10, 0xc8
    const-string v11, "OK"
    move-wide v8, v4
    goto :send

    :partial
    const/4 v11, 0x0
    aget-wide v6, v0, v11
    const/4 v11, 0x1
    aget-wide v8, v0, v11
    cmp-long v0, v6, v8
    if-lez v0, :satisfiable

    :unsatisfiable
    :close_start
    invoke-virtual {v3}, Ljava/io/InputStream;->close()V
    :close_end
    .catch Ljava/io/IOException; {:close_start .. :close_end} :closed
    :closed
    new-instance v0, Ljava/lang/StringBuilder;
    const-string v6, "bytes */"
    invoke-direct {v0, v6}, Ljava/lang/StringBuilder;-><init>(Ljava/lang/String;)V
    invoke-virtual {v0, v4, v5}, Ljava/lang/StringBuilder;->append(J)Ljava/lang/StringBuilder;
    invoke-virtual {v0}, Ljava/lang/StringBuilder;->toString()Ljava/lang/String;
    move-result-object v0
    const-string v6, "Content-Range"
    invoke-interface {v2, v6, v0}, Ljava/util/Map;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const/16 v10, 0x1a0
    const-string v11, "Range Not Satisfiable"
    goto :empty

    :satisfiable
    :skip_start
    invoke-static {v3, v6, v7}, Lnet/quirell/reader/ReaderClient;->skipFully(Ljava/io/InputStream;J)V
    :skip_end
    .catch Ljava/io/IOException; {:skip_start .. :skip_end} :missing
    new-instance v0, Ljava/lang/StringBuilder;
    const-string v10, "bytes "
    invoke-direct {v0, v10}, Ljava/lang/StringBuilder;-><init>(Ljava/lang/String;)V
    invoke-virtual {v0, v6, v7}, Ljava/lang/StringBuilder;->append(J)Ljava/lang/StringBuilder;
    const/16 v10, 0x2d
    invoke-virtual {v0, v10}, Ljava/lang/StringBuilder;->append(C)Ljava/lang/StringBuilder;
    invoke-virtual {v0, v8, v9}, Ljava/lang/StringBuilder;->append(J)Ljava/lang/StringBuilder;
    const/16 v10, 0x2f
    invoke-virtual {v0, v10}, Ljava/lang/StringBuilder;->append(C)Ljava/lang/StringBuilder;
    invoke-virtual {v0, v4, v5}, Ljava/lang/StringBuilder;->append(J)Ljava/lang/StringBuilder;
    invoke-virtual {v0}, Ljava/lang/StringBuilder;->toString()Ljava/lang/String;
    move-result-object v0
    const-string v10, "Content-Range"
    invoke-interface {v2, v10, v0}, Ljava/util/Map;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    sub-long/2addr v8, v6
    const-wide/16 v10, 0x1
    add-long/2addr v8, v10
    new-instance v0, Lnet/quirell/reader/RangeInputStream;
    invoke-direct {v0, v3, v8, v9}, Lnet/quirell/reader/RangeInputStream;-><init>(Ljava/io/InputStream;J)V
    move-object v3, v0
    const/16 v10, 0xce
    const-string v11, "Partial Content"
    goto :send

    :missing
    const/16 v10, 0x194
    const-string v11, "Not Found"

    :empty
    const-string v1, "text/plain"
    const/4 v0, 0x0
    new-array v0, v0, [B
    new-instance v3, Ljava/io/ByteArrayInputStream;
    invoke-direct {v3, v0}, Ljava/io/ByteArrayInputStream;-><init>([B)V
    const-wide/16 v8, 0x0

    # v1 type, v2 headers, v3 body, v8-v9 body length, v10 status, v11 reason
    :send
    invoke-static {v8, v9}, Ljava/lang/String;->valueOf(J)Ljava/lang/String;
    move-result-object v0
    const-string v4, "Content-Length"
    invoke-interface {v2, v4, v0}, Ljava/util/Map;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    move-object v5, v1
    invoke-static {v5}, Lnet/quirell/reader/ReaderClient;->encodingOf(Ljava/lang/String;)Ljava/lang/String;
    move-result-object v6
    move v7, v10
    move-object v8, v11
    move-object v9, v2
    move-object v10, v3
    new-instance v4, Landroid/webkit/WebResourceResponse;
    invoke-direct/range {v4 .. v10}, Landroid/webkit/WebResourceResponse;-><init>(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/util/Map;Ljava/io/InputStream;)V
    return-object v4
.end method
