#include "ui/selectfolder.h"

#include "app/folders.h"

#include <QApplication>
#include <QFileDialog>

namespace {
QString rememberedFolder;

TFolderChooser &chooser()
{
    static TFolderChooser browse = [](QWidget *parent, const QString &title, const QString &start) {
        return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
    };
    return browse;
}
} // namespace

bool SelectFolder(const QString &title, const QString &root, QString &folder)
{
    Q_UNUSED(root)
    // A modal dialog owned by the active window keeps the other windows disabled while it is open.
    const QString chosen = chooser()(QApplication::activeWindow(), title, rememberedFolder);
    folder = chosen.isEmpty() ? QString() : RemoveTrailingBackslash(chosen);
    if (folder.isEmpty() && !chosen.isEmpty()) // the file-system root
        folder = chosen;
    rememberedFolder = folder;
    return !folder.isEmpty();
}

void SetFolderChooser(TFolderChooser newChooser)
{
    chooser() = std::move(newChooser);
}
