// The script editor (Scintilla with the script lexer and the live marks) against a bare
// QsciScintilla, measured side by side in one run:
// - start-up to idle, as whole processes, with a 100,000-line and a 1,000,000-line script, and
//   with a 10 MB file of one line; the peak memory of each process beside it; the 1,000,000
//   lines also against KWrite when it is installed (scripts/bench-setup.sh installs it);
// - one keystroke in the middle of a 100,000-line script, and at the end of the 10 MB line.
// A process counts as idle once its main thread has used no CPU for a while; the bare widget is
// this program itself, started with --bare FILE.
#include <Qsci/qsciscintilla.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/editor_caret.h"
#include "editor/code_editor.h"
#include "editor/editor_text.h"
#include "editor/form1.h"
#include "platform/text_codec.h"
#include "tests/support/test_program.h"

namespace {

using namespace corvelle;
using bench::CaretAt;
using bench::Median;
using bench::Ms;
using bench::Settle;

// Many kinds of lines, every one of which passes the check.
std::string LongScript(int lines) {
    const char* kinds[] = {"echo.Line %d of a long script, caf\xE9 ok",
                           "TITLE.Part %d",
                           "; a comment, number %d",
                           "Y.PLAYWAVE.sounds/chime%d.wav",
                           "FCOLOUR.255.%03d.000",
                           "COPY.a%d.txt,b.txt",
                           "N.TIMER.%d",
                           "CDTRACK.%d"};
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 32);
    char line[96];
    for (int i = 0; i < lines; ++i) {
        if (i > 0) text += "\r\n";
        std::snprintf(line, sizeof line, kinds[i % 8], i % 250 + 1);
        text += line;
    }
    return text;
}

std::string OneLongLine(std::size_t bytes) {
    std::string text = "echo.";
    while (text.size() < bytes) text += "a long line of text, ";
    return text;
}

void WriteFile(const std::string& path, const std::string& text) {
    QSaveFile file(ToQString(path));
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.commit();
}

// The bare widget: the decoded file set into a QsciScintilla in UTF-8 mode, shown.
int RunBare(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = file.readAll();
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.resize(450, 245);
    editor.setText(
        ToQString(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    editor.show();
    return QApplication::exec();
}

// The process's time on the CPU so far, every thread included, in nanoseconds; -1 once it is
// gone.
long long CpuNs(qint64 pid) {
    clockid_t clock{};
    timespec time{};
    if (clock_getcpuclockid(static_cast<pid_t>(pid), &clock) != 0) return -1;
    if (clock_gettime(clock, &time) != 0) return -1;
    return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

double PeakRssMb(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

struct Startup {
    double seconds = 0;
    double rssMb = 0;
};

// Starts a program and waits until it has been idle for 300 ms, that is, has used less than a
// tenth of a CPU over that time (a caret that blinks costs a little): the time to idle is when
// that quiet time began. A program that is never idle counts as the 30 s waited.
Startup TimeToIdle(const QString& program, const QStringList& arguments, bool quiet) {
    QProcess process;
    if (quiet) {
        process.setStandardErrorFile(QProcess::nullDevice());
    } else {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    process.waitForStarted();
    const qint64 pid = process.processId();
    // CPU time and clock, every 5 ms.
    std::vector<std::pair<qint64, long long>> samples;
    constexpr qint64 kQuietNs = 300'000'000;
    qint64 idleFrom = -1;
    while (clock.elapsed() < 30000) {
        QThread::msleep(5);
        const long long cpu = CpuNs(pid);
        if (cpu < 0) break;
        samples.emplace_back(clock.nsecsElapsed(), cpu);
        // The sample from about 300 ms ago.
        std::size_t from = samples.size() - 1;
        while (from > 0 && samples.back().first - samples[from].first < kQuietNs) --from;
        const qint64 span = samples.back().first - samples[from].first;
        if (span >= kQuietNs && (samples.back().second - samples[from].second) * 10 < span) {
            idleFrom = samples[from].first;
            break;
        }
    }
    Startup result{static_cast<double>(idleFrom < 0 ? clock.nsecsElapsed() : idleFrom) / 1e9,
                   PeakRssMb(pid)};
    process.kill();
    process.waitForFinished();
    return result;
}

struct StartupPair {
    Startup corvelle, other;
};

// A program and its arguments, the script to load last; a quiet one's complaints are dropped
// (KWrite reports each spelling dictionary it does not find).
struct Command {
    QString program;
    QStringList arguments;
    bool quiet = false;
};

StartupPair CompareStartup(const Command& corvelle, const Command& other, const QString& script,
                           int rounds) {
    std::vector<double> ours, theirs, ourRss, theirRss;
    for (int round = 0; round < rounds; ++round) {
        // Taking turns at going first, so that neither always finds the file cache cold.
        const auto runOurs = [&] {
            const Startup s = TimeToIdle(corvelle.program, corvelle.arguments + QStringList{script},
                                         corvelle.quiet);
            ours.push_back(s.seconds);
            ourRss.push_back(s.rssMb);
        };
        const auto runOther = [&] {
            const Startup s =
                TimeToIdle(other.program, other.arguments + QStringList{script}, other.quiet);
            theirs.push_back(s.seconds);
            theirRss.push_back(s.rssMb);
        };
        if (round % 2 == 0) runOurs();
        runOther();
        if (round % 2 == 1) runOurs();
    }
    return {{Median(ours), Median(ourRss)}, {Median(theirs), Median(theirRss)}};
}

// A limit of 0: the figures are for reference, with no ratio to meet. With a memory limit, the
// peak memory may be at most that of the other program.
void PrintStartup(const char* what, const StartupPair& pair, double limit,
                  const char* other = "bare", bool memoryLimit = false) {
    const double ratio = pair.corvelle.seconds / pair.other.seconds;
    std::printf("%-44s %7.0f ms %5.0f MB | %s %7.0f ms %5.0f MB | ratio %.2f", what,
                pair.corvelle.seconds * 1e3, pair.corvelle.rssMb, other, pair.other.seconds * 1e3,
                pair.other.rssMb, ratio);
    if (limit > 0) {
        std::printf(" (limit %.2f) %s", limit, ratio <= limit ? "OK" : "OVER");
    } else {
        std::printf(" (for reference)");
    }
    if (memoryLimit) {
        std::printf("; memory (limit %s's) %s", other,
                    pair.corvelle.rssMb <= pair.other.rssMb ? "OK" : "OVER");
    }
    std::printf("\n");
}

// Key press and release sent to the editor, then the event passes that judge, style and
// repaint what the key changed.
double Keystroke(QsciScintilla& editor, const QString& text) {
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &release);
    QApplication::processEvents();
    editor.viewport()->repaint();
    return Ms(clock.nsecsElapsed());
}

// The median of up to keys keystrokes; at least three, and no more once they have taken 20 s
// (a key that costs seconds needs no forty samples to show it).
struct KeyTimes {
    double median = 0;
    int keys = 0;
};
KeyTimes MedianKeystroke(QsciScintilla& editor, int keys) {
    std::vector<double> times;
    double total = 0;
    while (static_cast<int>(times.size()) < keys && (times.size() < 3 || total < 20000)) {
        times.push_back(Keystroke(editor, "x"));
        total += times.back();
    }
    return {Median(times), static_cast<int>(times.size())};
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == "--bare") return RunBare(arguments[2]);
    const Command corvelle{QString::fromUtf8(CORVELLE_PROGRAM), {}};
    const Command bareWidget{QApplication::applicationFilePath(), {"--bare"}};

    QTemporaryDir dir;
    const std::string hundredK = FromQString(dir.path()) + "/100k.qvx";
    const std::string million = FromQString(dir.path()) + "/1m.qvx";
    const std::string longLine = FromQString(dir.path()) + "/line.qvx";
    const std::string text = LongScript(100000);
    WriteFile(hundredK, text + "\r\n");
    WriteFile(million, LongScript(1000000) + "\r\n");
    const std::string line = OneLongLine(10 * 1000 * 1000);
    WriteFile(longLine, line);
    std::printf("scripts: 100,000 lines (%.1f MB), 1,000,000 lines, one line of %.1f MB\n",
                static_cast<double>(text.size()) / 1e6, static_cast<double>(line.size()) / 1e6);

    std::printf("start-up to idle, whole process, medians of 3 (memory: peak RSS)\n");
    // What the program's own start-up costs beside a bare widget, with nothing to load.
    const std::string empty = FromQString(dir.path()) + "/empty.qvx";
    WriteFile(empty, "");
    PrintStartup("an empty script (for reference):",
                 CompareStartup(corvelle, bareWidget, ToQString(empty), 3), 0);
    PrintStartup("100,000 lines:", CompareStartup(corvelle, bareWidget, ToQString(hundredK), 3),
                 1.5);
    // Against KWrite when it is there (the benchmark's set-up installs it), else against the
    // bare widget with a looser limit.
    const QString kwrite = QStandardPaths::findExecutable("kwrite");
    if (kwrite.isEmpty()) {
        std::printf("(kwrite is not installed: 1,000,000 lines against the bare widget)\n");
        PrintStartup(
            "1,000,000 lines:", CompareStartup(corvelle, bareWidget, ToQString(million), 3), 2.0);
    } else {
        PrintStartup(
            "1,000,000 lines:", CompareStartup(corvelle, {kwrite, {}, true}, ToQString(million), 3),
            1.0, "KWrite", true);
        PrintStartup("1,000,000 lines (for reference):",
                     CompareStartup(corvelle, bareWidget, ToQString(million), 3), 0);
    }
    const StartupPair lineStartup = CompareStartup(corvelle, bareWidget, ToQString(longLine), 3);
    PrintStartup("one 10 MB line:", lineStartup, 0);
    std::printf("%-44s %7.0f ms (limit 2000) %s\n",
                "one 10 MB line opens to idle within 2 s:", lineStartup.corvelle.seconds * 1e3,
                lineStartup.corvelle.seconds <= 2.0 ? "OK" : "OVER");

    // Keystrokes, in process: the real window's Text1 against a bare widget of the same size
    // and font, with no lexer.
    testing::TestProgram windows;
    Form1& form1 = windows.form1();
    form1.show();
    CodeEditor& editor = *form1.Text1();
    QsciScintilla bare;
    bare.setUtf8(true);
    bare.setFont(editor.font());
    bare.setFixedSize(editor.size());
    bare.show();
    Settle();

    form1.SetEditorText(text);
    bare.setText(ToQString(text));
    editor.FinishChecks();
    const long middle = Sci(editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, 50000);
    CaretAt(editor, middle);
    CaretAt(bare, Sci(bare, QsciScintillaBase::SCI_GETLINEENDPOSITION, 50000));
    constexpr int kKeys = 41;
    double ours = 0, plain = 0;
    {
        std::vector<double> oursRounds, plainRounds;
        for (int round = 0; round < 3; ++round) {
            oursRounds.push_back(MedianKeystroke(editor, kKeys).median);
            plainRounds.push_back(MedianKeystroke(bare, kKeys).median);
        }
        ours = Median(oursRounds);
        plain = Median(plainRounds);
    }
    std::printf("%-44s %7.3f ms | bare %7.3f ms | ratio %.2f (limit 1.50) %s\n",
                "keystroke in a 100,000-line script:", ours, plain, ours / plain,
                ours / plain <= 1.5 ? "OK" : "OVER");

    form1.SetEditorText(line);
    bare.setText(ToQString(line));
    Settle();
    CaretAt(editor, Sci(editor, QsciScintillaBase::SCI_GETLENGTH));
    CaretAt(bare, Sci(bare, QsciScintillaBase::SCI_GETLENGTH));
    const KeyTimes lineKey = MedianKeystroke(editor, kKeys);
    const KeyTimes bareLineKey = MedianKeystroke(bare, kKeys);
    std::printf("%-44s %7.3f ms | bare %7.3f ms | limit 2 ms %s (median of %d keys)\n",
                "keystroke at the end of the 10 MB line:", lineKey.median, bareLineKey.median,
                lineKey.median < 2.0 ? "OK" : "OVER", lineKey.keys);
    if (form1.EditorText().size() != line.size() + static_cast<std::size_t>(lineKey.keys)) {
        std::fprintf(stderr, "the keys did not reach the editor\n");
        return 1;
    }
    return 0;
}
