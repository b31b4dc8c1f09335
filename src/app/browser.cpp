#include "app/browser.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>

bool OpenInBrowser(const QUrl &url)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QDesktopServices::openUrl(url);
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
}
