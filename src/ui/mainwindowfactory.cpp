#include "ui/mainwindowfactory.h"

#include "ui/mainwindow.h"
#include "ui/previewcommand.h"

#include <QTimer>

std::unique_ptr<QWidget> createMainWindow()
{
    auto window = std::make_unique<TfrmMain>();
    TPreviewCommand::install(window.get());
    return window;
}

void openProjectAtStart(QWidget &window, const QString &file)
{
    auto *main = static_cast<TfrmMain *>(&window);
    // After the first showing, which starts a new magazine. A package is imported as "Import
    // magazine" would; anything else is read as a project file.
    QTimer::singleShot(0, main, [main, file] {
        if (file.endsWith(QStringLiteral(".amp"), Qt::CaseInsensitive))
            main->ImportPackageFile(file);
        else
            main->LoadProject(file);
    });
}
