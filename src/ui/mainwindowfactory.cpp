#include "ui/mainwindowfactory.h"

#include "ui/mainwindow.h"

std::unique_ptr<QWidget> createMainWindow()
{
    return std::make_unique<TfrmMain>();
}
