/*
 * Writes raw bytes over TCP to a local port and gathers the reply until the peer closes or ten
 * seconds pass, pumping the event loop so a server in the same thread can answer.
 */
#include "support/rawhttp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

QByteArray RawHttpRequest(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        socket.waitForReadyRead(20);
        answer += socket.readAll();
    }
    return answer + socket.readAll();
}
