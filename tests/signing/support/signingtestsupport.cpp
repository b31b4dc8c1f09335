/*
 * Helpers shared by the signing tests: a recording runner that stands between the code under test
 * and the outside tools, environment setup for the program and home folders, a process runner for
 * checking results with the real JDK and Android tools, and libzip helpers that write a sample
 * archive and read back an entry's compression. A test sets a recorder's respond, if it wants
 * canned answers, before handing runner() to the signer; every call then lands in runs in call
 * order. The helpers keep no state of their own apart from the environment variables they set.
 */
#include "signingtestsupport.h"

#include <QDir>
#include <QProcess>

#include <zip.h>

TToolRunner TRecordingRunner::runner()
{
    // The lambda captures this, so the recorder must stay where it is and outlive every use of the
    // returned runner.
    return [this](const QString &program, const QStringList &arguments, QString &output, const TRunOptions &options) {
        runs.append({program, arguments, options});
        if (respond)
            return respond(runs.last(), output);
        // Without a respond hook the call really runs, so recording does not change what the code
        // under test sees.
        return RunAndCapture(program, arguments, output, options);
    };
}

void UseProgramFolder(const QString &folder)
{
    qputenv("QUIRELL_PROGRAM_DIR", QFile::encodeName(folder));
}

void UseHomeFolder(const QString &home)
{
    qputenv("HOME", QFile::encodeName(home));
    // With XDG_DOCUMENTS_DIR unset, the documents folder is taken from the new HOME and not from
    // the user's settings.
    qunsetenv("XDG_DOCUMENTS_DIR");
}

int RunProgram(const QString &program, const QStringList &arguments, QString &output,
               const QMap<QString, QString> &environment)
{
    QProcess process;
    // The extra variables are laid over the full system environment, so PATH and the rest stay
    // available to the tool.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    // Merged channels put stderr into the same output, where the tools write their error messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A process that does not start, or that is still running after 120 seconds, gives -1 and no
    // output.
    if (!process.waitForStarted() || !process.waitForFinished(120000))
        return -1;
    output = QString::fromUtf8(process.readAll());
    // A crashed process also gives -1, so a caller can't take a crash for a real exit code.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

namespace {
bool addEntry(zip_t *archive, const char *name, const QByteArray &data, zip_int32_t method)
{
    // libzip reads a buffer source only when the archive is closed, so it gets its own malloc'd
    // copy, which it frees itself because freep is 1.
    void *copy = malloc(size_t(data.size()));
    memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t *source = zip_source_buffer(archive, copy, zip_uint64_t(data.size()), 1);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_OVERWRITE);
    // When zip_file_add fails the source is still the caller's, so it has to be freed here.
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    // The compression method is only recorded here and takes effect when zip_close writes the
    // entry.
    return zip_set_file_compression(archive, zip_uint64_t(index), method, 0) == 0;
}
} // namespace

bool WriteSampleArchive(const QString &path)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // The entry is stored uncompressed, so zipalign has real data to align and EntryCompression
    // can check that it stays stored after signing.
    QByteArray page(4099, '\0');
    // Fills the bytes with a varying pattern; for example i = 1 gives 7919 % 251 = 138.
    for (int i = 0; i < page.size(); ++i)
        page[i] = char((i * 7919) % 251);
    const bool added = addEntry(archive, "assets/page.bin", page, ZIP_CM_STORE)
                       && addEntry(archive, "res/text.txt", QByteArray("some text\n").repeated(50), ZIP_CM_DEFLATE)
                       && addEntry(archive, "AndroidManifest.xml", QByteArray("<manifest/>"), ZIP_CM_DEFLATE);
    if (!added) {
        // On failure zip_discard drops the archive without writing it.
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

int EntryCompression(const QString &archivePath, const QString &entry)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return -1;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A missing entry gives -1, just like an archive that cannot be opened.
    const int method = zip_stat(archive, entry.toUtf8().constData(), 0, &stat) == 0 ? int(stat.comp_method) : -1;
    // The archive was opened read-only, so discarding it only frees it.
    zip_discard(archive);
    return method;
}

bool ArgumentsFreeOf(const QStringList &arguments, const QString &secret)
{
    // A substring test, so an argument that merely contains the secret, like "--pass=secret", also
    // counts.
    for (const QString &argument : arguments)
        if (argument.contains(secret))
            return false;
    return true;
}
