/*
 * Answers HTTP/1.1 requests from a QTcpServer, one request per connection. serve attaches handlers
 * to each socket that gather the head and check the request line, Host header and method. They
 * then map the path through resolve and send either a short plain-text status or a file, whole or
 * as one byte range. The head is written at once; file bytes follow in chunks driven by
 * bytesWritten, so a large file is never held in memory whole. Every answer ends by closing the
 * connection.
 */
#include "publish/previewserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>

#include <memory>

namespace {

// A head still lacking its blank line once the buffer passes this size is answered 431.
constexpr qsizetype MaxHeaderBytes = 16 * 1024;
// File bytes are read and queued at most this much at a time; a new chunk is read only once the
// socket holds no more than this unsent.
constexpr qint64 ChunkBytes = 256 * 1024;

// The types the reader's files and a magazine's assets need; the rest from the system's table.
QByteArray contentType(const QString &path)
{
    static const QHash<QString, QByteArray> types{
        {QStringLiteral("html"), "text/html; charset=utf-8"},
        {QStringLiteral("js"), "text/javascript; charset=utf-8"},
        {QStringLiteral("mjs"), "text/javascript; charset=utf-8"},
        {QStringLiteral("css"), "text/css; charset=utf-8"},
        {QStringLiteral("xml"), "application/xml; charset=utf-8"},
        {QStringLiteral("wasm"), "application/wasm"},
        {QStringLiteral("pdf"), "application/pdf"},
    };
    // Suffixes are compared in lower case, so "Page.PDF" gets application/pdf; other files are
    // typed by their name alone, never by their content.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const auto known = types.constFind(suffix);
    if (known != types.constEnd())
        return known.value();
    static const QMimeDatabase mimes;
    return mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
}

// Reason phrases for the statuses the server sends; any other status reads "Error".
QByteArray statusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 416:
        return "Range Not Satisfiable";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

// One response: the head at once, the file's bytes in chunks as the socket takes them.
struct TResponse {
    int status = 200;
    // Header lines, each ending in CRLF, without Content-Length and the fixed lines that sendHead
    // adds.
    QByteArray headers;
    // The whole answer of a plain response; not sent when file is set.
    QByteArray body;
    std::unique_ptr<QFile> file;
    // Bytes of file still to send, counted down by each chunk.
    qint64 left = 0;
};

// Content-Length is passed in rather than taken from the response, so a HEAD answer can announce
// the length of a body it never sends.
void sendHead(QTcpSocket *socket, const TResponse &response, qint64 length)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + statusText(response.status) + "\r\n";
    head += response.headers;
    head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
    socket->write(head);
}

// A status answered with its own reason phrase as a one-line text body: 404 sends "Not Found\n".
TResponse plain(int status)
{
    TResponse response;
    response.status = status;
    response.headers = "Content-Type: text/plain; charset=utf-8\r\n";
    response.body = statusText(status) + '\n';
    return response;
}

// "bytes=A-B", "bytes=A-" or "bytes=-N" over a file of size bytes; false when unsatisfiable.
bool parseRange(const QByteArray &value, qint64 size, qint64 &start, qint64 &end)
{
    static const QRegularExpression form(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(value.trimmed()));
    // "bytes=-" names no bytes and is refused; only one range is accepted, so a list of ranges
    // fails the match.
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return false;
    // Over a 1000-byte file: "bytes=-200" gives 800-999, "bytes=500-" gives 500-999,
    // "bytes=900-5000" is cut to 900-999, and "bytes=1000-" fails because start is not below size.
    if (m.captured(1).isEmpty()) {
        start = std::max<qint64>(0, size - m.captured(2).toLongLong());
        end = size - 1;
    } else {
        start = m.captured(1).toLongLong();
        end = m.captured(2).isEmpty() ? size - 1 : std::min(size - 1, m.captured(2).toLongLong());
    }
    // Over an empty file every form fails, since end is -1.
    return start <= end && start < size;
}

} // namespace

TPreviewServer::TPreviewServer(const QString &root, QObject *parent)
    : QObject(parent), fRoot(QFileInfo(root).canonicalFilePath())
{
    // Drains every pending connection on each signal, as several may queue before the slot runs.
    connect(&fServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = fServer.nextPendingConnection())
            serve(socket);
    });
}

bool TPreviewServer::start()
{
    // A root that did not exist at construction has an empty canonical path and is never served;
    // port 0 lets the system pick the port.
    return !fRoot.isEmpty() && fServer.listen(QHostAddress::LocalHost, 0);
}

QUrl TPreviewServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port()));
}

QString TPreviewServer::resolve(const QString &root, const QByteArray &target)
{
    const QString base = QFileInfo(root).canonicalFilePath();
    QByteArray path = target;
    // The query is dropped before decoding, so an encoded "%3F" stays part of the name.
    const qsizetype query = path.indexOf('?');
    if (query >= 0)
        path.truncate(query);
    // Only absolute paths are taken as targets; a leading "//" and absolute-form URLs are refused.
    if (base.isEmpty() || !path.startsWith('/') || path.startsWith("//"))
        return {};
    const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(path));
    // Checked after percent-decoding, so "%5C" or "%00" is caught as well as the plain character;
    // "%2E%2E" likewise becomes a ".." part below.
    if (decoded.contains(QChar(0)) || decoded.contains(QLatin1Char('\\')))
        return {};
    QStringList parts = decoded.mid(1).split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return {};
    }
    // A target ending in a slash names the folder's index: "/docs/?x=1" becomes docs/index.html.
    if (parts.last().isEmpty())
        parts.last() = QStringLiteral("index.html");
    QString wanted = base + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    if (QFileInfo(wanted).isDir())
        wanted += QStringLiteral("/index.html");
    // Links are followed, and what they lead to must still lie inside the folder.
    const QFileInfo file(wanted);
    const QString real = file.canonicalFilePath();
    // The added slash keeps a sibling such as "rootx" from passing as inside "root" and rules out
    // root itself; folders and other non-files give an empty result.
    if (real.isEmpty() || !real.startsWith(base + QLatin1Char('/')) || !QFileInfo(real).isFile())
        return {};
    return real;
}

void TPreviewServer::serve(QTcpSocket *socket)
{
    // The socket deletes itself once closed; the handlers below use it as their context object, so
    // they go with it.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // State shared by this socket's handlers, kept alive as long as any of them holds it.
    auto buffer = std::make_shared<QByteArray>();
    auto response = std::make_shared<TResponse>();
    // disconnectFromHost lets the queued bytes go out before the connection closes.
    const auto finish = [socket] { socket->disconnectFromHost(); };
    const auto sendMore = [socket, response, finish] {
        // Runs on every bytesWritten; it does nothing for plain responses and waits while more
        // than a chunk is still queued.
        if (!response->file || socket->bytesToWrite() > ChunkBytes)
            return;
        if (response->left <= 0) {
            response->file.reset();
            finish();
            return;
        }
        const QByteArray chunk = response->file->read(std::min(ChunkBytes, response->left));
        // A file that ends before the announced length cannot be made good, so the connection is
        // cut instead of being closed cleanly.
        if (chunk.isEmpty()) {
            socket->abort();
            return;
        }
        response->left -= chunk.size();
        socket->write(chunk);
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, sendMore);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, response, finish, sendMore] {
        // Every answer sets headers, so data arriving after the first request is ignored.
        if (response->status != 200 || response->file || !response->headers.isEmpty())
            return; // one request per connection; the answer is on its way
        *buffer += socket->readAll();
        const qsizetype endOfHead = buffer->indexOf("\r\n\r\n");
        // When withBody is false, as for HEAD, only the head is sent, with the length the body
        // would have, and the connection closes.
        const auto answer = [&](TResponse &&r, bool withBody) {
            *response = std::move(r);
            const qint64 length = response->file ? response->left : response->body.size();
            sendHead(socket, *response, length);
            if (!withBody) {
                response->file.reset();
                finish();
            } else if (response->file) {
                sendMore();
            } else {
                socket->write(response->body);
                finish();
            }
        };
        if (endOfHead < 0) {
            if (buffer->size() > MaxHeaderBytes)
                answer(plain(431), true);
            return;
        }
        // Lines are split on LF and trimmed, so heads with CRLF and with bare LF both parse.
        const QList<QByteArray> lines = buffer->left(endOfHead).split('\n');
        const QList<QByteArray> request = lines.first().trimmed().split(' ');
        // The request line needs exactly three fields, such as "GET /a.pdf HTTP/1.1".
        if (request.size() != 3 || !request[2].startsWith("HTTP/1.")) {
            answer(plain(400), true);
            return;
        }
        QByteArray host;
        QByteArray range;
        // Only Host and Range are used; a repeated header keeps its last value.
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            if (name == "host")
                host = line.mid(colon + 1).trimmed().toLower();
            else if (name == "range")
                range = line.mid(colon + 1).trimmed();
        }
        const QByteArray portText = QByteArray::number(port());
        // Host must carry the exact port, so "localhost" alone, or any other name, is refused.
        if (host != "127.0.0.1:" + portText && host != "localhost:" + portText) {
            answer(plain(403), true);
            return;
        }
        const bool head = request[0] == "HEAD";
        if (!head && request[0] != "GET") {
            TResponse refused = plain(405);
            refused.headers += "Allow: GET, HEAD\r\n";
            answer(std::move(refused), true);
            return;
        }
        // Missing files and targets outside the root both get 404.
        const QString path = resolve(fRoot, request[1]);
        auto file = std::make_unique<QFile>(path);
        if (path.isEmpty() || !file->open(QIODevice::ReadOnly)) {
            answer(plain(404), !head);
            return;
        }
        TResponse found;
        const qint64 size = file->size();
        found.headers = "Content-Type: " + contentType(path) + "\r\nAccept-Ranges: bytes\r\n";
        qint64 start = 0;
        // An empty file gives end -1, and without a Range it is answered 200 with length 0.
        qint64 end = size - 1;
        if (!range.isEmpty()) {
            if (!parseRange(range, size, start, end)) {
                TResponse refused = plain(416);
                refused.headers += "Content-Range: bytes */" + QByteArray::number(size) + "\r\n";
                answer(std::move(refused), !head);
                return;
            }
            found.status = 206;
            found.headers += "Content-Range: bytes " + QByteArray::number(start) + '-' + QByteArray::number(end) + '/'
                             + QByteArray::number(size) + "\r\n";
        }
        // Seeks to the first byte of the range, or to 0 without one.
        file->seek(start);
        found.file = std::move(file);
        // left counts the bytes from start to end inclusive: range 800-999 leaves 200.
        found.left = std::max<qint64>(0, end - start + 1);
        answer(std::move(found), !head);
    });
}
