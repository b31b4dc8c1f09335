#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

// Serves one folder over HTTP on the loopback address only, for the desktop preview: GET and
// HEAD of the files inside the folder (byte ranges too, which audio, video and the PDF renderer
// ask for), nothing else. A request naming anything outside the folder, through "..", an
// encoded separator or a link, is answered 404 like a missing file. Requests must name the
// loopback host, so a web page cannot reach the preview under a name of its own.
class TPreviewServer : public QObject {
    Q_OBJECT
public:
    explicit TPreviewServer(const QString &root, QObject *parent = nullptr);

    // Listens on 127.0.0.1 at a free port; false when it cannot.
    bool start();
    quint16 port() const { return fServer.serverPort(); }
    QHostAddress address() const { return fServer.serverAddress(); }
    // http://127.0.0.1:PORT/
    QUrl url() const;

    // The file that the request target (path and query, as sent) names inside root, or an
    // empty string when it names none. A folder stands for its index.html.
    [[nodiscard]] static QString resolve(const QString &root, const QByteArray &target);

private:
    void serve(class QTcpSocket *socket);

    QString fRoot;
    QTcpServer fServer;
};
