#include "app/folders.h"
#include "app/messages.h"
#include "app/scratch.h"
#include "app/singleinstance.h"
#include "device/adbtool.h"
#include "settings/user.h"
#include "signing/javalocator.h"
#include "ui/mainwindowfactory.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr char NoDisplayText[] =
    "quirell: no display can be opened here; run it on a desktop, or use quirell-cli, which needs none.\n";

// The platform plugins Qt would try, from "-platform NAME" or QT_QPA_PLATFORM ("wayland;xcb").
QStringList requestedPlatforms(int argc, char *argv[])
{
    QString names = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            names = QString::fromLocal8Bit(argv[i + 1]);
    return names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool platformHasDisplay(const QString &platform)
{
    const bool x11 = qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland =
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.startsWith(QLatin1String("xcb")))
        return x11;
    if (platform.startsWith(QLatin1String("wayland")))
        return wayland;
    return true; // offscreen, minimal, vnc, eglfs, linuxfb: no display server needed
}

bool displayAvailable(int argc, char *argv[])
{
    const QStringList platforms = requestedPlatforms(argc, argv);
    if (platforms.isEmpty())
        return platformHasDisplay(QStringLiteral("xcb")) || platformHasDisplay(QStringLiteral("wayland"));
    for (const QString &platform : platforms)
        if (platformHasDisplay(platform))
            return true;
    return false;
}

// While the application object is made, Qt ends a run whose display it cannot reach
// (a DISPLAY that points nowhere) with a few warnings, a fatal message and an abort.
// Those are held back: on failure our one line is printed instead, on success they pass on.
struct THeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QtMessageHandler previousHandler = nullptr;
QList<THeldMessage> heldMessages;

void startupMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs(NoDisplayText, stderr);
        std::_Exit(EXIT_FAILURE);
    }
    heldMessages.append({type, QByteArray(context.category ? context.category : "default"), message});
}

std::unique_ptr<QApplication> makeApplication(int &argc, char *argv[])
{
    previousHandler = qInstallMessageHandler(startupMessageHandler);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    for (const THeldMessage &held : std::as_const(heldMessages)) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    heldMessages.clear();
    return app;
}

// Module initialisations, in the order the rest of the program relies on.
void initializeModules()
{
    JavaCommand();  // the Java command prefix
    UserSettings(); // created and loaded from the data folder
    AdbTool().StartServer();
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable(argc, argv)) {
        std::fputs(NoDisplayText, stderr);
        return EXIT_FAILURE;
    }
    std::unique_ptr<QApplication> app = makeApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quirell"));

    initializeModules();
    LoadMessages(Messages, MessageCount - 1, QStringLiteral("Language/English.lng"), QStringLiteral("Strings"));

    TSingleInstanceLock instance;
    if (!instance.tryAcquire())
        return EXIT_SUCCESS;
    RemoveStaleScratchEverywhere(); // what killed runs left behind

    int result = 0;
    {
        std::unique_ptr<QWidget> window = createMainWindow();
        window->show();
        // "quirell PROJECT.xml" or "quirell PACKAGE.amp": the desktop opens a file with the program.
        const QStringList arguments = QCoreApplication::arguments();
        if (arguments.size() == 2 && !arguments.at(1).startsWith(QLatin1Char('-')))
            openProjectAtStart(*window, QFileInfo(arguments.at(1)).absoluteFilePath());
        result = app->exec();
    }
    AdbTool().Shutdown();
    try {
        UserSettings().SaveConfigs();
    } catch (const TAppError &e) {
        std::fprintf(stderr, "quirell: %s\n", qPrintable(e.text()));
    }
    return result;
}
