#include "settings/secretstore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

const QString Service = QStringLiteral("Quirell");
// A keyring that is installed but hangs must not hold up a save for long.
constexpr int AnswerTimeoutMs = 10000;

// Runs a keychain job to its end; false when it failed or no keyring answered in time.
bool runJob(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(AnswerTimeoutMs, &loop, &QEventLoop::quit);
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, [&finished] { finished = true; });
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished && job.error() == QKeychain::NoError;
}

} // namespace

bool TKeyringSecretStore::write(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(Service);
    job.setInsecureFallback(false);
    job.setKey(key);
    job.setTextData(secret);
    return runJob(job);
}

std::optional<QString> TKeyringSecretStore::read(const QString &key)
{
    QKeychain::ReadPasswordJob job(Service);
    job.setInsecureFallback(false);
    job.setKey(key);
    if (!runJob(job))
        return std::nullopt;
    return job.textData();
}

void TKeyringSecretStore::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(Service);
    job.setInsecureFallback(false);
    job.setKey(key);
    (void)runJob(job);
}
