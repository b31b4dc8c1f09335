/*
 * Deciphers a template's code file into a target file, using either the key from TemplateNumbers
 * or one the caller gives.
 */
#include "publish/codefile.h"

#include "app/apperror.h"
#include "app/savefile.h"
#include "publish/rc4.h"
#include "templatenumbers.h"

#include <QFile>

bool DecipherCodeFile(const QString &source, const QString &target)
{
    const auto &key = TemplateNumbers::CodeFileKey;
    return DecipherCodeFile(source, target,
                            QByteArrayView(reinterpret_cast<const char *>(key.data()), qsizetype(key.size())));
}

bool DecipherCodeFile(const QString &source, const QString &target, QByteArrayView key)
{
    if (!QFile::exists(source))
        return false;
    // Removing the target first means a failure further on leaves no old target behind.
    if (QFile::exists(target) && !QFile::remove(target))
        return false;
    try {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        // The whole file is read into memory; a std::bad_alloc for a file too large, or any
        // TAppError, turns into false below.
        QByteArray content = in.readAll();
        if (in.error() != QFileDevice::NoError)
            return false;
        TRc4 cipher(key);
        cipher.apply(content);
        TSaveFile out(target);
        return out.open(QIODevice::WriteOnly) && out.write(content) == content.size() && CommitSaveFile(out);
    } catch (const TAppError &) {
        return false;
    } catch (const std::bad_alloc &) {
        return false;
    }
}
