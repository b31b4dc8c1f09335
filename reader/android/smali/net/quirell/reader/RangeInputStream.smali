# Hands out at most a given number of bytes of the stream below: the body of a 206 answer.
.class final Lnet/quirell/reader/RangeInputStream;
.super Ljava/io/FilterInputStream;

.field private remaining:J


.method constructor <init>(Ljava/io/InputStream;J)V
    .locals 0
    invoke-direct {p0, p1}, Ljava/io/FilterInputStream;-><init>(Ljava/io/InputStream;)V
    iput-wide p2, p0, Lnet/quirell/reader/RangeInputStream;->remaining:J
    return-void
.end method


.method public read()I
    .locals 5
    iget-wide v1, p0, Lnet/quirell/reader/RangeInputStream;->remaining:J
    const-wide/16 v3, 0x0
    cmp-long v0, v1, v3
    if-gtz v0, :more
    const/4 v0, -0x1
    return v0
    :more
    invoke-super {p0}, Ljava/io/FilterInputStream;->read()I
    move-result v0
    if-ltz v0, :done
    const-wide/16 v3, 0x1
    sub-long/2addr v1, v3
    iput-wide v1, p0, Lnet/quirell/reader/RangeInputStream;->remaining:J
    :done
    return v0
.end method


.method public read([BII)I
    .locals 5
    iget-wide v0, p0, Lnet/quirell/reader/RangeInputStream;->remaining:J
    const-wide/16 v2, 0x0
    cmp-long v4, v0, v2
    if-gtz v4, :more
    const/4 v4, -0x1
    return v4
    :more
    int-to-long v2, p3
    cmp-long v4, v2, v0
    if-lez v4, :read
    long-to-int p3, v0
    :read
    invoke-super {p0, p1, p2, p3}, Ljava/io/FilterInputStream;->read([BII)I
    move-result v4
    if-lez v4, :done
    int-to-long v2, v4
    sub-long/2addr v0, v2
    iput-wide v0, p0, Lnet/quirell/reader/RangeInputStream;->remaining:J
    :done
    return v4
.end method


.method public skip(J)J
    .locals 2
    iget-wide v0, p0, Lnet/quirell/reader/RangeInputStream;->remaining:J
    cmp-long v0, p1, v0
    if-lez v0, :bounded
    iget-wide p1, p0, Lnet/quirell/reader/RangeInputStream;->remaining:J
    :bounded
    invoke-super {p0, p1, p2}, Ljava/io/FilterInputStream;->skip(J)J
    move-result-wide p1
    iget-wide v0, p0, Lnet/quirell/reader/RangeInputStream;->remaining:J
    sub-long/2addr v0, p1
    iput-wide v0, p0, Lnet/quirell/reader/RangeInputStream;->remaining:J
    return-wide p1
.end method
