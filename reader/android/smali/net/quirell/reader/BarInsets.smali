# Keeps the reader clear of the system bars. From Android 15 an app that targets it is drawn
# edge to edge, under the status and navigation bars; the content frame takes their sizes as
# its padding, so the web view lies beside the bars, never beneath them. Where the window does
# not reach under the bars the sizes are 0 and nothing changes.
.class public Lnet/quirell/reader/BarInsets;
.super Ljava/lang/Object;
.implements Landroid/view/View$OnApplyWindowInsetsListener;


.method public constructor <init>()V
    .locals 0
    invoke-direct {p0}, Ljava/lang/Object;-><init>()V
    return-void
.end method


.method public onApplyWindowInsets(Landroid/view/View;Landroid/view/WindowInsets;)Landroid/view/WindowInsets;
    .locals 4
    invoke-virtual {p2}, Landroid/view/WindowInsets;->getSystemWindowInsetLeft()I
    move-result v0
    invoke-virtual {p2}, Landroid/view/WindowInsets;->getSystemWindowInsetTop()I
    move-result v1
    invoke-virtual {p2}, Landroid/view/WindowInsets;->getSystemWindowInsetRight()I
    move-result v2
    invoke-virtual {p2}, Landroid/view/WindowInsets;->getSystemWindowInsetBottom()I
    move-result v3
    invoke-virtual {p1, v0, v1, v2, v3}, Landroid/view/View;->setPadding(IIII)V
    # The bars are taken care of here; the web view below sees none.
    invoke-virtual {p2}, Landroid/view/WindowInsets;->consumeSystemWindowInsets()Landroid/view/WindowInsets;
    move-result-object v0
    return-object v0
.end method
