// Runs a fuzz target without libFuzzer, for the test suite: every input of its seed corpus, then
// inputs mutated from them at random for a few seconds. A crash fails the test and leaves the
// input that caused it beside the program. The coverage-guided runs with the sanitizers are
// bench/fuzz/run-fuzz.sh's.
//
//   fuzzreplay_<target> CORPUS_FOLDER SECONDS [SEED]
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

constexpr qsizetype MaxLength = 65536;

// The input being run, kept where a signal handler can write it out.
QByteArray Current;
std::string CrashFile;

void WriteCrashInput(int signal)
{
    const int fd = ::open(CrashFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        (void)!::write(fd, Current.constData(), size_t(Current.size()));
        ::close(fd);
    }
    const char note[] = "fuzz replay: crashed; the input is in the crash file beside the program\n";
    (void)!::write(2, note, sizeof note - 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Run(const QByteArray &input)
{
    Current = input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(Current.constData()), size_t(Current.size()));
}

// One to eight random edits of the kinds that break parsers: bit flips, bytes with meaning in the
// formats (markup, quotes, zeros, high bytes), removed, repeated and spliced-in ranges, cut ends.
QByteArray Mutate(QByteArray input, const std::vector<QByteArray> &corpus, QRandomGenerator &random)
{
    static const char Special[] = {'\0', '<', '>', '"',  '\'',   '&',    '/', '=',
                                   ';',  '[', ']', '\n', '\xff', '\x80', '9', '-'};
    const auto at = [&](qsizetype size) { return qsizetype(random.bounded(quint32(qMax<qsizetype>(1, size)))); };
    for (int edits = 1 + int(random.bounded(8)); edits > 0; --edits) {
        switch (random.bounded(6)) {
        case 0:
            if (!input.isEmpty())
                input[at(input.size())] ^= char(1 << random.bounded(8));
            break;
        case 1:
            if (!input.isEmpty())
                input[at(input.size())] = Special[random.bounded(int(sizeof Special))];
            break;
        case 2: {
            const qsizetype from = at(input.size());
            input.remove(from, at(qMin<qsizetype>(64, input.size() - from)) + 1);
            break;
        }
        case 3: {
            const qsizetype from = at(input.size());
            const QByteArray piece = input.mid(from, at(64) + 1);
            input.insert(at(input.size()), piece.repeated(1 + int(random.bounded(4))));
            break;
        }
        case 4: {
            const QByteArray &other = corpus[random.bounded(quint32(corpus.size()))];
            input.insert(at(input.size()), other.mid(at(other.size()), at(256) + 1));
            break;
        }
        default:
            input.truncate(at(input.size()));
            break;
        }
    }
    return input.left(MaxLength);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER SECONDS [SEED]\n", argv[0]);
        return 2;
    }
    const QString corpusFolder = QString::fromLocal8Bit(argv[1]);
    const int seconds = std::atoi(argv[2]);
    quint32 seed = argc > 3 ? quint32(std::strtoul(argv[3], nullptr, 10)) : QRandomGenerator::global()->generate();
    CrashFile = std::string(argv[0]) + ".crash";
    int targetArgc = 1;
    LLVMFuzzerInitialize(&targetArgc, &argv);

    std::vector<QByteArray> corpus;
    const QDir folder(corpusFolder);
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            corpus.push_back(file.readAll());
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "no seed inputs in %s\n", argv[1]);
        return 2;
    }
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, WriteCrashInput);

    for (const QByteArray &input : corpus)
        Run(input);
    QRandomGenerator random(seed);
    QElapsedTimer timer;
    timer.start();
    qint64 mutated = 0;
    while (timer.elapsed() < seconds * 1000LL) {
        Run(Mutate(corpus[random.bounded(quint32(corpus.size()))], corpus, random));
        ++mutated;
    }
    std::printf("%zu seed inputs and %lld mutated ones in %d s, seed %u: no crash\n", corpus.size(), mutated, seconds,
                seed);
    return 0;
}
