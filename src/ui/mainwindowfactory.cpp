#include "ui/mainwindowfactory.h"

#include "ui/mainwindow.h"
#include "ui/previewcommand.h"

std::unique_ptr<QWidget> createMainWindow()
{
    auto window = std::make_unique<TfrmMain>();
    TPreviewCommand::install(window.get());
    return window;
}
