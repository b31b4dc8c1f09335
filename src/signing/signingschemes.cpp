/*
 * Converts TSigningSchemes to and from comma-separated text; parsing accepts only v1, v2 and v3,
 * and insists on v1.
 */
#include "signing/signingschemes.h"

#include "app/apperror.h"

#include <QStringList>

QString TSigningSchemes::text() const
{
    // v1 has no field, because every valid set holds it, so the text always begins with it: v3
    // alone gives "v1,v3".
    QStringList names{QStringLiteral("v1")};
    if (v2)
        names << QStringLiteral("v2");
    if (v3)
        names << QStringLiteral("v3");
    return names.join(QLatin1Char(','));
}

TSigningSchemes ParseSigningSchemes(const QString &text)
{
    TSigningSchemes schemes;
    // Tracked apart from schemes because the struct has no v1 flag. Repeats such as "v1,V1" pass,
    // and empty text fails as the unknown scheme "".
    bool v1 = false;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString name = part.trimmed().toLower();
        if (name == QLatin1String("v1"))
            v1 = true;
        else if (name == QLatin1String("v2"))
            schemes.v2 = true;
        else if (name == QLatin1String("v3"))
            schemes.v3 = true;
        else
            throw TAppError(QStringLiteral("Unknown signature scheme \"%1\": the schemes are v1, v2 and v3.")
                                .arg(part.trimmed().left(40)));
    }
    if (!v1)
        throw TAppError(QStringLiteral("The signature schemes must include v1, the only one Android 5 and 6 know."));
    return schemes;
}
