#pragma once

#include <QDialog>
#include <QPixmap>

#include <array>
#include <memory>

namespace Ui {
class TfrmSetAndroidSDK;
}
class TUser;

// Asks for the Android SDK root folder; OK stores it in the settings, also when the folder
// holds no SDK (the status picture says so).
class TfrmSetAndroidSDK : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetAndroidSDK(TUser &settings, QWidget *parent = nullptr);
    ~TfrmSetAndroidSDK() override;

    // 0: the path is an SDK root, 1: it is not.
    int statusIndex() const { return fStatus; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void edtAsPathChange();
    void btnBroswerClick();
    void btnOKClick();
    void setStatus(int index);

    std::unique_ptr<Ui::TfrmSetAndroidSDK> ui;
    TUser &fSettings;
    std::array<QPixmap, 2> ilOkNot;
    int fStatus = 1;
};
