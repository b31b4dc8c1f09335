#pragma once

#include "import/ghostscript.h"

#include <QDialog>
#include <QPixmap>

#include <array>
#include <memory>

namespace Ui {
class TfrmGsPath;
}
class TUser;

// Chooses between the automatic Ghostscript search and a folder set by hand; OK stores the
// choice in the settings.
class TfrmGsPath : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGsPath(TUser &settings, QWidget *parent = nullptr, TGsSearchPlaces places = TGsSearchPlaces::system());
    ~TfrmGsPath() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateControls();
    void btnBroswerClick();
    void btnOKClick();
    QString handPath() const;

    std::unique_ptr<Ui::TfrmGsPath> ui;
    TUser &fSettings;
    TGsSearchPlaces fPlaces;
    std::array<QPixmap, 2> ilOkNot; // an executable found / none found
};
