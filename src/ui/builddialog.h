#pragma once

#include "publish/publish.h"
#include "model/custominfo.h"
#include "model/imageinfo.h"

#include <QDialog>
#include <QFutureWatcher>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TUser;

// The main window's Build command until the build wizard exists: the command line's build
// steps behind one form. The build runs on a worker thread; its progress and warnings come
// back queued, one line per step.
class TfrmQuickBuild : public QDialog {
    Q_OBJECT
public:
    using TErrorReporter = std::function<void(QWidget *parent, const QString &text)>;

    // pages and user are only read during a build and must outlive the dialog; the ad
    // position chosen here is written into user, as the command line does.
    TfrmQuickBuild(const TImageInfoList &pages, const TCustomInfoList &customProperties, TUser &user,
                   QWidget *parent = nullptr);
    ~TfrmQuickBuild() override;

    // A failed build is shown in the dialog and reported here; a box captioned "Quirell" unless replaced (tests).
    void setErrorReporter(TErrorReporter reporter) { fReportError = std::move(reporter); }
    bool isBuilding() const { return fPublish != nullptr; }
    // The APK of the last successful build; empty before one.
    const QString &builtApk() const { return fBuiltApk; }

    static QString DefaultApkPath(const TUser &user);

public slots:
    void reject() override;

private:
    struct TOutcome {
        TPublishResult result;
        QString error;
    };

    void startBuild();
    void buildFinished();
    void showError(const QString &text);
    void setFormEnabled(bool enabled);
    void browseKeyStore();
    void browseApk();

    const TImageInfoList fPages;
    const TCustomInfoList fCustomProperties;
    TUser &fUser;
    TCoverConfig fCover;
    std::unique_ptr<TPublish> fPublish;
    QFutureWatcher<TOutcome> fWatcher;
    TErrorReporter fReportError;
    QString fBuiltApk;

    QLineEdit *edtKeyStore;
    QLineEdit *edtStorePassword;
    QLineEdit *edtAlias;
    QLineEdit *edtKeyPassword;
    QLineEdit *edtApk;
    QCheckBox *chkAds;
    QLineEdit *edtPublishId;
    QRadioButton *rbAdTop;
    QRadioButton *rbAdBottom;
    QListWidget *lstProgress;
    QLabel *lblResult;
    QPushButton *btnBuild;
    QPushButton *btnCancel;
    QList<QWidget *> fForm;
};
