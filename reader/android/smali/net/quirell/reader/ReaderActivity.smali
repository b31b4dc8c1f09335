# The reader's only screen: a WebView showing the HTML reader that ReaderClient serves
# from this APK. Resource ids (@...@) are filled in by the template build from aapt's R.java.
.class public Lnet/quirell/reader/ReaderActivity;
.super Landroid/app/Activity;

.field private chrome:Lnet/quirell/reader/ReaderChrome;
.field private client:Lnet/quirell/reader/ReaderClient;
.field private web:Landroid/webkit/WebView;


.method public constructor <init>()V
    .locals 0
    invoke-direct {p0}, Landroid/app/Activity;-><init>()V
    return-void
.end method


.method protected onCreate(Landroid/os/Bundle;)V
    .locals 4

    invoke-super {p0, p1}, Landroid/app/Activity;->onCreate(Landroid/os/Bundle;)V

    const v0, @LAYOUT_READER@
    invoke-virtual {p0, v0}, Lnet/quirell/reader/ReaderActivity;->setContentView(I)V

    const v0, @ID_WEB@
    invoke-virtual {p0, v0}, Lnet/quirell/reader/ReaderActivity;->findViewById(I)Landroid/view/View;
    move-result-object v0
    check-cast v0, Landroid/webkit/WebView;
    iput-object v0, p0, Lnet/quirell/reader/ReaderActivity;->web:Landroid/webkit/WebView;

    invoke-virtual {v0}, Landroid/webkit/WebView;->getSettings()Landroid/webkit/WebSettings;
    move-result-object v1
    const/4 v2, 0x1
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setJavaScriptEnabled(Z)V
    # Bookmarks and the last page read live in localStorage.
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setDomStorageEnabled(Z)V
    const/4 v2, 0x0
    # Everything is served over https by ReaderClient; the file system stays closed.
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setAllowFileAccess(Z)V
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setAllowContentAccess(Z)V
    # Page audio starts when a page is turned to, not only after a tap.
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setMediaPlaybackRequiresUserGesture(Z)V
    # The reader zooms pages itself.
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setSupportZoom(Z)V

    const v1, @ID_LOADING@
    invoke-virtual {p0, v1}, Lnet/quirell/reader/ReaderActivity;->findViewById(I)Landroid/view/View;
    move-result-object v1
    invoke-virtual {p0}, Lnet/quirell/reader/ReaderActivity;->getApplicationInfo()Landroid/content/pm/ApplicationInfo;
    move-result-object v3
    iget-object v3, v3, Landroid/content/pm/ApplicationInfo;->sourceDir:Ljava/lang/String;
    new-instance v2, Lnet/quirell/reader/ReaderClient;
    invoke-direct {v2, p0, v1, v3}, Lnet/quirell/reader/ReaderClient;-><init>(Landroid/app/Activity;Landroid/view/View;Ljava/lang/String;)V
    iput-object v2, p0, Lnet/quirell/reader/ReaderActivity;->client:Lnet/quirell/reader/ReaderClient;
    invoke-virtual {v0, v2}, Landroid/webkit/WebView;->setWebViewClient(Landroid/webkit/WebViewClient;)V
    new-instance v2, Lnet/quirell/reader/ReaderChrome;
    invoke-direct {v2, p0}, Lnet/quirell/reader/ReaderChrome;-><init>(Landroid/app/Activity;)V
    iput-object v2, p0, Lnet/quirell/reader/ReaderActivity;->chrome:Lnet/quirell/reader/ReaderChrome;
    invoke-virtual {v0, v2}, Landroid/webkit/WebView;->setWebChromeClient(Landroid/webkit/WebChromeClient;)V

    # android.R.id.content, the frame that holds the layout: padded clear of the system bars.
    const v2, 0x1020002
    invoke-virtual {p0, v2}, Lnet/quirell/reader/ReaderActivity;->findViewById(I)Landroid/view/View;
    move-result-object v2
    if-eqz v2, :placed
    new-instance v3, Lnet/quirell/reader/BarInsets;
    invoke-direct {v3}, Lnet/quirell/reader/BarInsets;-><init>()V
    invoke-virtual {v2, v3}, Landroid/view/View;->setOnApplyWindowInsetsListener(Landroid/view/View$OnApplyWindowInsetsListener;)V

    :placed
    if-eqz p1, :fresh
    invoke-virtual {v0, p1}, Landroid/webkit/WebView;->restoreState(Landroid/os/Bundle;)Landroid/webkit/WebBackForwardList;
    move-result-object v3
    if-nez v3, :done

    :fresh
    const-string v3, "https://appassets.androidplatform.net/reader/index.html"
    invoke-virtual {v0, v3}, Landroid/webkit/WebView;->loadUrl(Ljava/lang/String;)V

    :done
    return-void
.end method


.method protected onSaveInstanceState(Landroid/os/Bundle;)V
    .locals 1
    invoke-super {p0, p1}, Landroid/app/Activity;->onSaveInstanceState(Landroid/os/Bundle;)V
    iget-object v0, p0, Lnet/quirell/reader/ReaderActivity;->web:Landroid/webkit/WebView;
    if-eqz v0, :done
    invoke-virtual {v0, p1}, Landroid/webkit/WebView;->saveState(Landroid/os/Bundle;)Landroid/webkit/WebBackForwardList;
    :done
    return-void
.end method


# Back first ends a full-screen video, then asks the reader's back() hook, which closes what the
# reader has open (a panel, the reading bar, the zoom) or returns to the cover. Only when it
# answers that it did nothing does backNotTaken walk the WebView's history or leave the app.
.method public onBackPressed()V
    .locals 3
    iget-object v0, p0, Lnet/quirell/reader/ReaderActivity;->chrome:Lnet/quirell/reader/ReaderChrome;
    if-eqz v0, :reader
    invoke-virtual {v0}, Lnet/quirell/reader/ReaderChrome;->isShowingCustomView()Z
    move-result v1
    if-eqz v1, :reader
    invoke-virtual {v0}, Lnet/quirell/reader/ReaderChrome;->onHideCustomView()V
    return-void
    :reader
    iget-object v0, p0, Lnet/quirell/reader/ReaderActivity;->web:Landroid/webkit/WebView;
    if-eqz v0, :leave
    # A reader still loading (or failing) answers false, not an error.
    const-string v1, "(function(){try{return !!(window.quirell&&window.quirell.back());}catch(e){return false;}})()"
    new-instance v2, Lnet/quirell/reader/BackAnswer;
    invoke-direct {v2, p0}, Lnet/quirell/reader/BackAnswer;-><init>(Lnet/quirell/reader/ReaderActivity;)V
    invoke-virtual {v0, v1, v2}, Landroid/webkit/WebView;->evaluateJavascript(Ljava/lang/String;Landroid/webkit/ValueCallback;)V
    return-void
    :leave
    invoke-super {p0}, Landroid/app/Activity;->onBackPressed()V
    return-void
.end method


.method backNotTaken()V
    .locals 2
    iget-object v0, p0, Lnet/quirell/reader/ReaderActivity;->web:Landroid/webkit/WebView;
    if-eqz v0, :leave
    invoke-virtual {v0}, Landroid/webkit/WebView;->canGoBack()Z
    move-result v1
    if-eqz v1, :leave
    invoke-virtual {v0}, Landroid/webkit/WebView;->goBack()V
    return-void
    :leave
    invoke-super {p0}, Landroid/app/Activity;->onBackPressed()V
    return-void
.end method


# Audio and video stop while the app is in the background.
.method protected onPause()V
    .locals 1
    iget-object v0, p0, Lnet/quirell/reader/ReaderActivity;->web:Landroid/webkit/WebView;
    if-eqz v0, :done
    invoke-virtual {v0}, Landroid/webkit/WebView;->onPause()V
    :done
    invoke-super {p0}, Landroid/app/Activity;->onPause()V
    return-void
.end method


.method protected onResume()V
    .locals 1
    invoke-super {p0}, Landroid/app/Activity;->onResume()V
    iget-object v0, p0, Lnet/quirell/reader/ReaderActivity;->web:Landroid/webkit/WebView;
    if-eqz v0, :done
    invoke-virtual {v0}, Landroid/webkit/WebView;->onResume()V
    :done
    return-void
.end method


.method protected onDestroy()V
    .locals 1
    iget-object v0, p0, Lnet/quirell/reader/ReaderActivity;->web:Landroid/webkit/WebView;
    if-eqz v0, :closed
    invoke-virtual {v0}, Landroid/webkit/WebView;->destroy()V
    :closed
    iget-object v0, p0, Lnet/quirell/reader/ReaderActivity;->client:Lnet/quirell/reader/ReaderClient;
    if-eqz v0, :done
    invoke-virtual {v0}, Lnet/quirell/reader/ReaderClient;->close()V
    :done
    invoke-super {p0}, Landroid/app/Activity;->onDestroy()V
    return-void
.end method
