// Completion in the real main window's Text1 with a 100,000-line script, measured in one run:
// - a keystroke in the middle of the script with completion on against one with it off;
// - the time from the keystroke that makes two letters at the start of a line to the list;
// - a folder of 100,000 entries: the time to its first offers, and the slowest keystroke
//   typed while it is listed.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/editor_caret.h"
#include "editor/code_editor.h"
#include "editor/completion.h"
#include "editor/editor_text.h"
#include "editor/form1.h"
#include "platform/text_codec.h"
#include "tests/support/test_program.h"

namespace {

using namespace corvelle;
using bench::CaretAt;
using bench::LimitVerdict;
using bench::Median;
using bench::Ms;
using bench::Settle;

std::string LongScript(int lines) {
    const char* kinds[] = {"echo.Line %d of a long script", "TITLE.Part %d",
                           "; a comment, number %d",        "Y.PLAYWAVE.sounds/chime%d.wav",
                           "FCOLOUR.255.%03d.000",          "COPY.a%d.txt,b.txt"};
    std::string text;
    char line[96];
    for (int i = 0; i < lines; ++i) {
        if (i > 0) text += "\r\n";
        std::snprintf(line, sizeof line, kinds[i % 6], i % 250 + 1);
        text += line;
    }
    return text;
}

// A key press and release, then the event passes that style and repaint what it changed.
double Keystroke(CodeEditor& editor, Qt::Key key, const QString& text) {
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &release);
    QApplication::processEvents();
    editor.viewport()->repaint();
    return Ms(clock.nsecsElapsed());
}

double MedianKeystroke(CodeEditor& editor, int keys) {
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) times.push_back(Keystroke(editor, Qt::Key_X, "x"));
    return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    testing::TestProgram windows;
    Form1& form1 = windows.form1();
    form1.show();
    form1.activateWindow();
    CodeEditor& editor = *form1.Text1();
    Completion& completion = editor.Completer();
    form1.SetEditorText(LongScript(100000));
    editor.FinishChecks();
    Settle();

    // A letter typed into an ECHO line in the middle: on, the list is looked for and the hint
    // kept; off, neither.
    CaretAt(editor, Sci(editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, 50004));
    constexpr int kKeys = 41;
    std::vector<double> onRounds, offRounds;
    for (int round = 0; round < 9; ++round) {
        completion.SetAutomatic(true);
        onRounds.push_back(MedianKeystroke(editor, kKeys));
        completion.SetAutomatic(false);
        offRounds.push_back(MedianKeystroke(editor, kKeys));
    }
    completion.SetAutomatic(true);
    const double on = Median(onRounds), off = Median(offRounds);
    std::printf("%-48s %7.3f ms | off %7.3f ms | ratio %.2f (limit 1.20) %s\n",
                "keystroke in a 100,000-line script:", on, off, on / off,
                LimitVerdict(on / off, 1.2));

    // Two letters on a new line in the middle: from the second key to the list on screen, and
    // the same keys with completion off beside it.
    const auto secondLetter = [&](bool automatic, int line) {
        completion.SetAutomatic(automatic);
        CaretAt(editor, Sci(editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
        Keystroke(editor, Qt::Key_Return, "\r");
        Keystroke(editor, Qt::Key_P, "p");
        const double ms = Keystroke(editor, Qt::Key_L, "l");
        const bool shown = completion.ListShown();
        Keystroke(editor, Qt::Key_Escape, "");
        completion.SetAutomatic(true);
        return shown == automatic ? ms : -1.0;
    };
    std::vector<double> opens, plains;
    for (int i = 0; i < 11; ++i) {
        opens.push_back(secondLetter(true, 50010 + 2 * i));
        plains.push_back(secondLetter(false, 50011 + 2 * i));
        if (opens.back() < 0 || plains.back() < 0) {
            std::fprintf(stderr, "the list did not follow the switch\n");
            return 1;
        }
    }
    const double open = Median(opens), plain = Median(plains);
    std::printf("%-48s %7.3f ms | off %7.3f ms | added %.3f ms (limit 20) %s\n",
                "list after two letters, 100,000 lines:", open, plain, open - plain,
                LimitVerdict(open - plain, 20));
    std::printf("%-48s %7.3f ms (limit 20) %s\n",
                "  the same from the keystroke, all included:", open, LimitVerdict(open, 20));

    // A folder of 100,000 entries.
    QTemporaryDir dir;
    const QString many = dir.filePath("many");
    QDir().mkpath(many);
    for (int i = 0; i < 100000; ++i) {
        QFile(many + QString("/sound%1.wav").arg(i)).open(QIODevice::WriteOnly);
    }
    windows.program.document.documentPath = FromQString(dir.filePath("show.qvx"));
    CaretAt(editor, Sci(editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, 50030));
    Keystroke(editor, Qt::Key_Return, "\r");
    for (const QChar c : QString("playwave.many")) Keystroke(editor, Qt::Key_A, QString(c));
    QElapsedTimer clock;
    clock.start();
    Keystroke(editor, Qt::Key_Slash, "/");
    double slowest = 0;
    double firstOffers = -1;
    const QString typedOn = "sound9999";
    for (int i = 0; clock.elapsed() < 30000; ++i) {
        if (firstOffers < 0 && completion.ListShown()) firstOffers = Ms(clock.nsecsElapsed());
        if (i < typedOn.size()) {
            slowest = std::max(slowest, Keystroke(editor, Qt::Key_A, typedOn.mid(i, 1)));
        } else {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        if (i >= typedOn.size() && completion.ListShown() && completion.ShownItems().size() == 11) {
            break;  // sound9999 and sound99990 to sound99999
        }
    }
    std::printf("%-48s %7.1f ms (for reference)\n",
                "first offers of a folder of 100,000:", firstOffers);
    // Against the same key on a new line with completion off: in this editor a plain
    // keystroke already grows with the text.
    std::printf("%-48s %7.1f ms | plain key %7.1f ms | added %.1f ms (limit 20) %s\n",
                "slowest key typed while it is listed:", slowest, plain, slowest - plain,
                LimitVerdict(slowest - plain, 20));
    std::printf("%-48s %7lld (want 11) %s\n", "offers for sound9999 once listed:",
                static_cast<long long>(completion.ShownItems().size()),
                completion.ShownItems().size() == 11 ? "OK" : "OVER");
    return 0;
}
