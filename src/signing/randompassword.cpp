/*
 * Builds a keystore password by drawing 16 characters from the alphabet, each picked uniformly
 * with the operating system's random source.
 */
#include "signing/randompassword.h"

#include <QRandomGenerator>

QString NewKeystorePassword()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    constexpr int Length = 16;
    QString password;
    password.reserve(Length);
    QRandomGenerator *random = QRandomGenerator::system();
    for (int i = 0; i < Length; ++i)
        password.append(alphabet.at(int(random->bounded(quint32(alphabet.size())))));
    return password;
}
