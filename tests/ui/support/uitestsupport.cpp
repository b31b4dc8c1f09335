/*
 * Helpers shared by the UI tests. SetUpUiTestEnvironment moves HOME and the documents folder into
 * a temporary folder and loads the English message catalogue. MakePicture writes a picture filled
 * with one colour. TScriptedDialogs answers file and name prompts from queues and records what
 * each prompt proposed. SaveScreenshot stores a picture of a widget only when asked to.
 */
#include "uitestsupport.h"

#include "app/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QStandardPaths>

void SetUpUiTestEnvironment(QTemporaryDir &home)
{
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + QStringLiteral("/Documents")).toLocal8Bit());
    qputenv("QUIRELL_PROGRAM_DIR", QByteArray(QUIRELL_PROGRAM_DIR));
    // Test mode stays off, so QStandardPaths resolves its folders through the HOME set above
    // rather than through its own test folders.
    QStandardPaths::setTestModeEnabled(false);
    LoadMessages(Messages, MessageCount - 1, QStringLiteral(QUIRELL_PROGRAM_DIR "/Language/English.lng"),
                 QStringLiteral("Strings"));
}

QString MakePicture(const QString &path, QSize size, QColor color)
{
    // QImage::save does not create missing folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.save(path);
    return path;
}

QString TScriptedDialogs::openFile(QWidget *, const QString &, const QString &, const QString &)
{
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString TScriptedDialogs::saveFile(QWidget *, const QString &, const QString &proposedName, const QString &,
                                   const QString &)
{
    proposedNames.append(proposedName);
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

QString TScriptedDialogs::inputName(QWidget *, const QString &, const QString &value)
{
    namesShown.append(value);
    return nameAnswers.isEmpty() ? QString() : nameAnswers.takeFirst();
}

void SaveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUIRELL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // Lets pending layout and paint events run, so the grab shows the widget's current state.
    QCoreApplication::processEvents();
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
