#pragma once

#include "model/coverconfig.h"
#include "model/imageinfo.h"
#include "signing/signingschemes.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

class TAppResource;
class TUser;

// What one build needs besides the pages and the cover.
struct TPublishParams {
    QString storeFile;
    QString storePassword;
    QString keyName;
    QString keyPassword;
    QString destPath;  // the APK to produce
    int bookType = 0;  // 0 reader without ads, 1 with ads
    QString publishId; // ad publisher id, empty without ads
    // Checks the keystore and key passwords while the pages are copied (the early signer's
    // runtime loads the key), so a wrong password ends the build before packing instead of at
    // signing, with the plain cause (SigningMessages::WrongPassword for a wrong password).
    bool checkKeyFirst = false;
    // v1 alone signs the classic way; with v2 or v3 the app targets the newest Android.
    TSigningSchemes schemes;
};

struct TPublishResult {
    QString apkPath;
    QStringList warnings; // objects whose media is missing, thumbnails that could not be made
    qint64 elapsedMs = 0;
};

// Turns the magazine into a signed, aligned APK. Everything is staged in a build folder under
// the temp work folder, which is removed however the build ends; the destination is replaced
// only by the finished APK, so a failed build leaves an existing one as it was.
class TPublish : public QObject {
    Q_OBJECT
public:
    static constexpr int StepCount = 13;
    // The failure of a cancelled build.
    static const QString CancelledText;

    // The pages (in magazine order) and the cover are only read; user gives the app's
    // identity, icons and thumbnail choice.
    TPublish(const TImageInfoList &pages, const TCoverConfig &coverConfig, const TUser &user);
    ~TPublish() override;

    // Throws TAppError carrying the catalogue text of the step that failed, or CancelledText
    // when cancelled; the destination is then as it was.
    TPublishResult PublishBook(const TPublishParams &params);
    // The order of arguments the build wizard uses.
    void PublishBook(const QString &storeFile, const QString &storePassword, const QString &keyName,
                     const QString &keyPassword, const QString &destPath, int bookType, const QString &publishId);

    // May be called from any thread, also before PublishBook starts; the build stops at the
    // next step or page, and the outside program it is running is ended. Once the signed APK
    // has replaced the destination the build is done and ends as a success. A cancelled
    // TPublish stays cancelled: make a new one per build.
    void cancel();
    bool isCancelled() const { return fCancelled; }

signals:
    void progress(int step, int stepCount, const QString &text);
    void warning(const QString &text);

private:
    TPublishResult build(const TPublishParams &params);
    void SelectTemplate(int bookType);
    void step(int number, const QString &text);
    void WriteIcons(const QString &buildFolder);
    bool HasPdfPage() const;
    void addWarning(const QString &text);

    std::unique_ptr<TAppResource> fBookResource;
    const TImageInfoList &FimagePool;
    const TCoverConfig &FcoverConfig;
    const TUser &fUser;
    std::atomic_bool fCancelled{false};
    std::atomic_bool fPlaced{false}; // the destination holds the new APK
    QStringList fWarnings;
};
