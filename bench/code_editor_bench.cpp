// The script editor with highlighting and live marks against a plain text box, measured side
// by side in one run: opening a long script, one keystroke in its middle, and judging all its
// lines in idle slices against the Syntax Check of the same text.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "editor/code_editor.h"
#include "editor/editor_text.h"
#include "editor/file_commands.h"
#include "editor/form1.h"
#include "editor/live_check.h"
#include "editor/script_highlighter.h"
#include "platform/text_codec.h"
#include "tests/support/test_program.h"

namespace {

using namespace corvelle;
using bench::LimitVerdict;
using bench::Median;
using bench::Ms;
using bench::PrintRatio;

constexpr int kLines = 100000;

// A script of many kinds of lines, every one of which passes the check, so that Syntax Check
// reads it to the end.
std::string LongScript() {
    const char* kinds[] = {"echo.Line %d of a long script, caf\xE9 ok",
                           "TITLE.Part %d",
                           "; a comment, number %d",
                           "Y.PLAYWAVE.sounds/chime%d.wav",
                           "FCOLOUR.255.%03d.000",
                           "COPY.a%d.txt,b.txt",
                           "N.TIMER.%d",
                           "CDTRACK.%d"};
    std::string text;
    char line[96];
    for (int i = 0; i < kLines; ++i) {
        if (i > 0) text += "\r\n";
        std::snprintf(line, sizeof line, kinds[i % 8], i % 250 + 1);
        text += line;
    }
    return text;
}

double Best(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// Notes when the event loop turns: the longest gap between two turns is how long the window
// could not answer.
class Pulse {
public:
    Pulse() {
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { turns_.push_back(clock_.nsecsElapsed()); });
        timer_.start(1);
        clock_.start();
    }
    void Restart() {
        turns_.clear();
        clock_.start();
        turns_.push_back(0);
    }
    double LongestGapMs() {
        qint64 gap = 0;
        for (std::size_t i = 1; i < turns_.size(); ++i)
            gap = std::max(gap, turns_[i] - turns_[i - 1]);
        return Ms(std::max(gap, clock_.nsecsElapsed() - turns_.back()));
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    std::vector<qint64> turns_;
};

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void WaitUntilDone(CodeEditor& editor) {
    while (!editor.IsDeferredWorkDone()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Key press and release sent to the editor, then the event passes that repaint it.
double Keystroke(QPlainTextEdit& editor, Qt::Key key, const QString& text) {
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &release);
    QApplication::processEvents();
    return Ms(clock.nsecsElapsed());
}

void CaretToMiddle(QPlainTextEdit& editor) {
    QTextCursor cursor(editor.document()->findBlockByNumber(kLines / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
    editor.centerCursor();
    editor.setFocus();
    Settle();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string path = FromQString(dir.path()) + "/long.qvx";
    const std::string text = LongScript();
    {
        QSaveFile file(ToQString(path));
        file.open(QIODevice::WriteOnly);
        file.write(text.data(), static_cast<qint64>(text.size()));
        file.write("\r\n");
        file.commit();
    }
    std::printf("script: %d lines, %.2f MB\n", kLines, static_cast<double>(text.size()) / 1e6);

    testing::TestProgram test;
    Form1& form1 = test.form1();
    form1.show();
    CodeEditor& editor = *form1.Text1();
    QPlainTextEdit plain;
    plain.setLineWrapMode(QPlainTextEdit::NoWrap);
    plain.setFont(editor.font());
    plain.setFixedSize(editor.size());
    plain.show();
    if (!QTest::qWaitForWindowExposed(&form1) || !QTest::qWaitForWindowExposed(&plain)) return 1;
    Settle();

    Pulse pulse;
    const QString widgetText = EditorBytesToWidgetText(text);
    std::vector<double> setPlain, open, openGap, idle, idleGap;
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        plain.clear();
        Settle();
        QElapsedTimer clock;
        clock.start();
        plain.setPlainText(widgetText);
        plain.viewport()->repaint();
        setPlain.push_back(Ms(clock.nsecsElapsed()));

        // Both start from an empty text box: clearing a long text is Qt's own cost.
        editor.clear();
        test.program.document.documentSaved = true;  // nothing to save: Open asks nothing
        WaitUntilDone(editor);
        test.fake.boxes.fileChoices.push_back(path);
        Settle();
        pulse.Restart();
        clock.start();
        form1.Files().OpenScript();
        editor.viewport()->repaint();
        open.push_back(Ms(clock.nsecsElapsed()));
        openGap.push_back(pulse.LongestGapMs());
        if (form1.EditorText() != text) {
            std::fprintf(stderr, "Open did not load the script\n");
            return 1;
        }
        pulse.Restart();
        clock.start();
        WaitUntilDone(editor);
        idle.push_back(Ms(clock.nsecsElapsed()));
        idleGap.push_back(pulse.LongestGapMs());
    }
    const QTextBlock last = editor.document()->lastBlock();
    if (last.layout()->formats().isEmpty()) {
        std::fprintf(stderr, "the last line was not styled\n");
        return 1;
    }

    // One keystroke in the middle: a letter, then Backspace, so that the text stays as it was.
    CaretToMiddle(plain);
    CaretToMiddle(editor);
    std::vector<double> plainKeys, editorKeys;
    constexpr int kKeys = 60;
    for (int i = 0; i < kKeys; ++i) {
        const bool letter = i % 2 == 0;
        const Qt::Key key = letter ? Qt::Key_X : Qt::Key_Backspace;
        const QString typed = letter ? "x" : "\b";
        if (i % 4 < 2) {
            plainKeys.push_back(Keystroke(plain, key, typed));
            editorKeys.push_back(Keystroke(editor, key, typed));
        } else {
            editorKeys.push_back(Keystroke(editor, key, typed));
            plainKeys.push_back(Keystroke(plain, key, typed));
        }
    }
    if (form1.EditorText() != text || EditorBytes(plain) != text) {
        std::fprintf(stderr, "the keystrokes did not leave the text as it was\n");
        return 1;
    }

    // Syntax Check of the text in the window against the live check of the same text.
    std::vector<double> check, liveBusy, liveWall;
    for (int round = 0; round < kRounds; ++round) {
        Settle();
        QElapsedTimer clock;
        clock.start();
        form1.SyntaxCheck();
        check.push_back(Ms(clock.nsecsElapsed()));
        if (test.fake.log.Filter({"msgbox 64 \"CHECK OK\""}).size() !=
            static_cast<size_t>(round) + 1) {
            std::fprintf(stderr, "the check did not pass the whole text\n");
            return 1;
        }

        editor.clear();
        Settle();
        const qint64 busyBefore = editor.Checks().Work().BusyNs();
        clock.start();
        form1.SetEditorText(text);
        while (!editor.Checks().Work().IsIdle()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        liveWall.push_back(Ms(clock.nsecsElapsed()));
        liveBusy.push_back(Ms(editor.Checks().Work().BusyNs() - busyBefore));
        WaitUntilDone(editor);
    }

    const auto row = [](const char* what, const std::vector<double>& v) {
        std::printf("%-46s %8.1f ms (best %.1f)\n", what, Median(v), Best(v));
    };
    std::printf("medians of %d rounds, %d keystrokes\n", kRounds, kKeys);
    row("setPlainText into a plain QPlainTextEdit:", setPlain);
    row("Open into the editor, lines on screen styled:", open);
    PrintRatio("  Open ratio", Median(open) / Median(setPlain), 1.5);
    std::printf("  longest gap between event passes %.1f ms (worst %.1f, limit 20) %s\n",
                Median(openGap), *std::max_element(openGap.begin(), openGap.end()),
                LimitVerdict(Median(openGap), 20));
    row("then the rest judged and styled in idle slices:", idle);
    std::printf("  longest gap between event passes meanwhile %.1f ms (worst %.1f, limit 20) %s\n",
                Median(idleGap), *std::max_element(idleGap.begin(), idleGap.end()),
                LimitVerdict(Median(idleGap), 20));
    row("keystroke to repaint, plain QPlainTextEdit:", plainKeys);
    row("keystroke to repaint, the editor:", editorKeys);
    PrintRatio("  keystroke ratio", Median(editorKeys) / Median(plainKeys), 2.0);
    row("Syntax Check of the text:", check);
    row("live check of the text, work in idle slices:", liveBusy);
    PrintRatio("  live check ratio", Median(liveBusy) / Median(check), 2.0);
    std::printf("  from the text set to all lines judged %.1f ms\n", Median(liveWall));
    return 0;
}
