# The reader's answer to the back key: "true" when it closed something itself (a panel, the
# reading bar, the zoom, or went back to the cover); anything else lets the activity go on.
.class final Lnet/quirell/reader/BackAnswer;
.super Ljava/lang/Object;
.implements Landroid/webkit/ValueCallback;

.field private final activity:Lnet/quirell/reader/ReaderActivity;


.method constructor <init>(Lnet/quirell/reader/ReaderActivity;)V
    .locals 0
    invoke-direct {p0}, Ljava/lang/Object;-><init>()V
    iput-object p1, p0, Lnet/quirell/reader/BackAnswer;->activity:Lnet/quirell/reader/ReaderActivity;
    return-void
.end method


.method public onReceiveValue(Ljava/lang/Object;)V
    .locals 2
    const-string v0, "true"
    invoke-virtual {v0, p1}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v0
    if-nez v0, :taken
    iget-object v1, p0, Lnet/quirell/reader/BackAnswer;->activity:Lnet/quirell/reader/ReaderActivity;
    invoke-virtual {v1}, Lnet/quirell/reader/ReaderActivity;->backNotTaken()V
    :taken
    return-void
.end method
