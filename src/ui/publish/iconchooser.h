#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TWindowDialogs;

// One icon of the app: its path, a Browse and a Default button and a preview of the picture.
// The icon is neither checked for size nor resized; the note beside it only advises.
class TIconChooser : public QObject {
    Q_OBJECT
public:
    struct TNames {
        const char *edit;
        const char *browse;
        const char *useDefault;
        const char *preview;
    };

    // Adds its row to layout at row; dialogs answers Browse.
    TIconChooser(const QString &caption, const QString &note, QSize previewSize, const TNames &names,
                 QString defaultPath, QWidget *parent, QGridLayout *layout, int row, TWindowDialogs &dialogs);

    QString path() const;
    void setPath(const QString &path);
    bool namesFile() const;
    const QString &defaultPath() const { return fDefaultPath; }
    void setEnabled(bool enabled);

signals:
    void changed();

private:
    void pathChanged();
    void browse();

    QString fDefaultPath;
    QSize fPreviewSize;
    TWindowDialogs &fDialogs;
    QLineEdit *fEdit;
    QPushButton *fBrowse;
    QPushButton *fDefault;
    QLabel *fPreview;
};
