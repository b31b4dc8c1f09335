# Lets a video of the reader take the whole screen: the WebView hands over a view that is laid
# over the window until the video leaves full screen or the back key is pressed.
.class final Lnet/quirell/reader/ReaderChrome;
.super Landroid/webkit/WebChromeClient;

.field private final activity:Landroid/app/Activity;
.field private callback:Landroid/webkit/WebChromeClient$CustomViewCallback;
.field private custom:Landroid/view/View;


.method constructor <init>(Landroid/app/Activity;)V
    .locals 0
    invoke-direct {p0}, Landroid/webkit/WebChromeClient;-><init>()V
    iput-object p1, p0, Lnet/quirell/reader/ReaderChrome;->activity:Landroid/app/Activity;
    return-void
.end method


.method isShowingCustomView()Z
    .locals 1
    iget-object v0, p0, Lnet/quirell/reader/ReaderChrome;->custom:Landroid/view/View;
    if-eqz v0, :no
    const/4 v0, 0x1
    return v0
    :no
    const/4 v0, 0x0
    return v0
.end method


.method private decor()Landroid/view/ViewGroup;
    .locals 1
    iget-object v0, p0, Lnet/quirell/reader/ReaderChrome;->activity:Landroid/app/Activity;
    invoke-virtual {v0}, Landroid/app/Activity;->getWindow()Landroid/view/Window;
    move-result-object v0
    invoke-virtual {v0}, Landroid/view/Window;->getDecorView()Landroid/view/View;
    move-result-object v0
    check-cast v0, Landroid/view/ViewGroup;
    return-object v0
.end method


.method public onShowCustomView(Landroid/view/View;Landroid/webkit/WebChromeClient$CustomViewCallback;)V
    .locals 3
    iget-object v0, p0, Lnet/quirell/reader/ReaderChrome;->custom:Landroid/view/View;
    if-eqz v0, :show
    # One full-screen view at a time.
    invoke-interface {p2}, Landroid/webkit/WebChromeClient$CustomViewCallback;->onCustomViewHidden()V
    return-void

    :show
    iput-object p1, p0, Lnet/quirell/reader/ReaderChrome;->custom:Landroid/view/View;
    iput-object p2, p0, Lnet/quirell/reader/ReaderChrome;->callback:Landroid/webkit/WebChromeClient$CustomViewCallback;
    invoke-direct {p0}, Lnet/quirell/reader/ReaderChrome;->decor()Landroid/view/ViewGroup;
    move-result-object v0
    new-instance v1, Landroid/widget/FrameLayout$LayoutParams;
    const/4 v2, -0x1
    invoke-direct {v1, v2, v2}, Landroid/widget/FrameLayout$LayoutParams;-><init>(II)V
    invoke-virtual {v0, p1, v1}, Landroid/view/ViewGroup;->addView(Landroid/view/View;Landroid/view/ViewGroup$LayoutParams;)V
    return-void
.end method


.method public onHideCustomView()V
    .locals 3
    iget-object v0, p0, Lnet/quirell/reader/ReaderChrome;->custom:Landroid/view/View;
    if-eqz v0, :done
    invoke-direct {p0}, Lnet/quirell/reader/ReaderChrome;->decor()Landroid/view/ViewGroup;
    move-result-object v1
    invoke-virtual {v1, v0}, Landroid/view/ViewGroup;->removeView(Landroid/view/View;)V
    # Cleared before the callback, which may call back into this method.
    const/4 v0, 0x0
    iget-object v1, p0, Lnet/quirell/reader/ReaderChrome;->callback:Landroid/webkit/WebChromeClient$CustomViewCallback;
    iput-object v0, p0, Lnet/quirell/reader/ReaderChrome;->custom:Landroid/view/View;
    iput-object v0, p0, Lnet/quirell/reader/ReaderChrome;->callback:Landroid/webkit/WebChromeClient$CustomViewCallback;
    if-eqz v1, :done
    invoke-interface {v1}, Landroid/webkit/WebChromeClient$CustomViewCallback;->onCustomViewHidden()V
    :done
    return-void
.end method
