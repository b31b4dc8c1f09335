/*
 * Opens addresses and local paths outside the program, picking the opener by whether a GUI
 * application object exists.
 */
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

bool OpenLink(const QString &target)
{
    if (target.isEmpty())
        return false;
    const QUrl url(target);
    const bool isAddress = url.isValid() && url.scheme().size() > 1;
    return OpenInBrowser(isAddress ? url : QUrl::fromLocalFile(target));
}
