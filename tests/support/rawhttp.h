#pragma once

#include <QByteArray>

// Sends request bytes as they stand to 127.0.0.1:port (no client tidies the path first) and
// gives the whole answer once the server closes the connection, or what came within ten
// seconds. Runs the event loop meanwhile, so a server in the same thread answers.
QByteArray RawHttpRequest(quint16 port, const QByteArray &request);
