/*
 * Runs the JDK keytool in verbose list mode on a keystore and parses its text into one entry per
 * alias, so tests can compare against the JDK's view of a store. The password travels in an
 * environment variable named through -storepass:env. TZ=UTC fixes the printed dates, and LC_ALL=C
 * with -J-Duser.language=en keeps the English labels that the three patterns match.
 */
#include "support/jdkkeylisting.h"

#include <QProcess>
#include <QRegularExpression>

QMap<QString, TJdkKeyEntry> JdkKeyListing(const QString &store, const QString &password)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JDK_LISTING_PASSWORD"), password);
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("keytool"),
                  {QStringLiteral("-J-Duser.language=en"), QStringLiteral("-list"), QStringLiteral("-v"),
                   QStringLiteral("-keystore"), store, QStringLiteral("-storepass:env"),
                   QStringLiteral("JDK_LISTING_PASSWORD")});
    // A tool that does not finish within two minutes, crashes or exits non-zero yields an empty
    // map, the same as a store without entries.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    static const QRegularExpression alias(QStringLiteral("^Alias name: (.*)$"));
    static const QRegularExpression until(QStringLiteral("^Valid from: .* until: (.*)$"));
    static const QRegularExpression sha256(QStringLiteral("^\\s*SHA256: (\\S+)$"));
    QMap<QString, TJdkKeyEntry> entries;
    QString current;
    for (const QString &line : QString::fromUtf8(process.readAll()).split(QLatin1Char('\n'))) {
        // Lines before the first alias are ignored because current is still empty. Only the first
        // SHA256 line under an alias is kept, so later certificates listed under that alias do not
        // replace it.
        if (const auto m = alias.match(line); m.hasMatch())
            current = m.captured(1);
        else if (const auto m = until.match(line); m.hasMatch() && !current.isEmpty())
            entries[current].validUntil = m.captured(1).trimmed();
        else if (const auto m = sha256.match(line);
                 m.hasMatch() && !current.isEmpty() && entries[current].sha256.isEmpty())
            entries[current].sha256 = m.captured(1);
    }
    return entries;
}
