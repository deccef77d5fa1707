// The Debug menu on the real program: breakpoints in the editor, a paused run, stepping, the
// runs of part of the script and the Problems window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "editor/code_editor.h"
#include "editor/debug_commands.h"
#include "editor/editor_text.h"
#include "editor/form1.h"
#include "editor/insert_wiring.h"
#include "editor/problems_window.h"
#include "editor/selector_window.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_program.h"
#include "tests/support/xdotool.h"
#include "windows/immediate_window.h"
#include "windows/output_window.h"

namespace corvelle::testing {
namespace {

using Marker = CodeEditor::LineMarker;

// Lines that each report a problem when they run, so the Problems window tells which ran.
std::string FailingLines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) {
        if (line > 1) text += "\r\n";
        text += "NOPE" + std::to_string(line) + ".";
    }
    return text;
}

class DebugGuiTest : public ::testing::Test {
public:
    DebugGuiTest() {
        Form().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form()));
        Form().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form()));
        Text1().setFocus();
    }
    ~DebugGuiTest() override {
        // Whatever a failed test left paused must not wait for ever.
        if (program.run().running) program.run().failStatus = "FAIL";
    }

    Form1& Form() { return program.form1(); }
    CodeEditor& Text1() { return *Form().Text1(); }
    RunDebugger& Debugger() { return Form().Debug().Debugger(); }
    QString Status() { return Form().findChild<QLabel*>("StatusText")->text(); }
    QAction* Action(const char* name) { return Form().Action(name); }

    void SetText(const std::string& bytes) {
        Form().SetEditorText(bytes);
        program.program.document.documentSaved = true;
    }
    void CaretTo(std::int64_t scriptLine) {
        Text1().setCursorPosition(WidgetLineOfScriptLine(Text1(), scriptLine), 0);
    }
    // A key as the user presses it, where the keyboard is: in the main window, once the window
    // system has handed it over.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        (void)QTest::qWaitFor([this] { return Form().isActiveWindow(); }, 5000);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &Text1(), static_cast<Qt::Key>(key), modifiers);
    }
    // Runs each step once the run pauses before a later line than the step before, from inside
    // the pause, with the status bar shown.
    void OnPauses(std::vector<std::function<void(std::int64_t line)>> steps) {
        auto* poll = new QTimer(&Form());
        poll->setInterval(10);
        auto remaining = std::make_shared<decltype(steps)>(std::move(steps));
        auto lastLine = std::make_shared<std::int64_t>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, remaining, lastLine] {
            const std::int64_t line = Debugger().PausedLine();
            if (line == 0 || line <= *lastLine || Status() != PausedText(line)) return;
            if (remaining->empty()) return;
            *lastLine = line;
            pausedLines.push_back(line);
            auto step = std::move(remaining->front());
            remaining->erase(remaining->begin());
            step(line);
            if (remaining->empty()) poll->deleteLater();
        });
        poll->start();
    }
    static QString PausedText(std::int64_t line) { return QString("Paused at line %1").arg(line); }
    // The lines whose problems the last run reported, in order.
    std::vector<std::int64_t> ProblemLines() {
        ProblemsModel& model = *Form().Debug().Problems().Model();
        model.Flush();
        std::vector<std::int64_t> lines;
        for (int row = 0; row < model.rowCount(); ++row) lines.push_back(model.LineAt(row));
        return lines;
    }
    // Runs command with the run question answered No; waits for the end of the run.
    void RunAnsweringNo(const std::function<void()>& command) {
        program.fake.boxes.answers = {7};
        command();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !program.run().running; }, 30000));
        EXPECT_TRUE(program.fake.boxes.answers.empty()) << "the question was asked once";
    }

    TestProgram program;
    std::vector<std::int64_t> pausedLines;
};

TEST_F(DebugGuiTest, F9AndAMarginClickToggleBreakpointsThatMoveWithTheirLinesAndAreNotSaved) {
    const std::string text = "ECHO.1\r\nECHO.2\r\nECHO.3\r\nECHO.4";
    SetText(text);
    CaretTo(2);
    Press(Qt::Key_F9);
    EXPECT_TRUE(Text1().HasLineMarker(Marker::Breakpoint, 2));
    // A click in the leftmost margin, beside line 4.
    const QPoint beside4(Text1().marginWidth(0) / 2, Text1().LineTop(3) + Text1().LineHeight() / 2);
    QTest::mouseClick(Text1().viewport(), Qt::LeftButton, {}, beside4);
    EXPECT_EQ(Text1().LineMarkers(Marker::Breakpoint), (std::vector<std::int64_t>{2, 4}));
    EXPECT_EQ(Debugger().Breakpoints(), (std::vector<std::int64_t>{2, 4}));
    // F9 again takes the caret line's breakpoint away.
    Press(Qt::Key_F9);
    EXPECT_EQ(Text1().LineMarkers(Marker::Breakpoint), std::vector<std::int64_t>{4});
    // Typed lines above move it down with its line.
    Text1().setCursorPosition(0, 0);
    QTest::keyClicks(&Text1(), "BEEP.");
    QTest::keyClick(&Text1(), Qt::Key_Return);
    EXPECT_EQ(Text1().LineMarkers(Marker::Breakpoint), std::vector<std::int64_t>{5});
    // The text that Save writes holds no trace of it.
    EXPECT_EQ(Form().EditorText(), "BEEP.\r\n" + text);
    // Another document starts without the last one's breakpoints.
    Form().SetEditorText("ECHO.a\r\nECHO.b\r\nECHO.c\r\nECHO.d\r\nECHO.e");
    EXPECT_TRUE(Text1().LineMarkers(Marker::Breakpoint).empty());
}

TEST_F(DebugGuiTest, F5PausesBeforeABreakpointWithTheLineMarkedAndF5Continues) {
    std::string text;
    for (int line = 1; line <= 60; ++line) text += "ECHO.line " + std::to_string(line) + "\r\n";
    text += "ECHO.end";
    SetText(text);
    CaretTo(1);
    Text1().SetLineMarker(Marker::Breakpoint, 50, true);
    bool checked = false;
    OnPauses({[&](std::int64_t line) {
        checked = true;
        EXPECT_EQ(line, 50);
        EXPECT_EQ(Status(), "Paused at line 50");
        EXPECT_TRUE(Text1().HasLineMarker(Marker::CurrentLine, 50));
        EXPECT_TRUE(Text1().HasLineMarker(Marker::PausedLine, 50));
        EXPECT_EQ(Text1().LineMarkers(Marker::CurrentLine), std::vector<std::int64_t>{50});
        const int first = Text1().firstVisibleLine();
        EXPECT_LE(first, 49);
        EXPECT_GT(first + static_cast<int>(Sci(Text1(), 2370 /* SCI_LINESONSCREEN */)), 49);
        EXPECT_TRUE(Text1().isReadOnly());
        // The output window is left as it is, with the lines run so far.
        OutputWindow* output = program.program.output->Window();
        ASSERT_NE(output, nullptr);
        EXPECT_TRUE(output->isVisible());
        output->List1()->Items().Flush();
        EXPECT_EQ(output->List1()->Items().rowCount(), 49);
        EXPECT_TRUE(Action("mnucontinue")->isEnabled());
        EXPECT_FALSE(Action("mnurun")->isEnabled());
        SaveScreenshot("debug-paused.png");
        Press(Qt::Key_F5);
    }});
    RunAnsweringNo([&] { Press(Qt::Key_F5); });
    EXPECT_TRUE(checked);
    EXPECT_EQ(program.run().failStatus, "") << "the run reached its end";
    EXPECT_FALSE(Text1().isReadOnly());
    EXPECT_TRUE(Text1().LineMarkers(Marker::CurrentLine).empty());
    EXPECT_TRUE(Text1().LineMarkers(Marker::PausedLine).empty());
    EXPECT_EQ(Text1().LineMarkers(Marker::Breakpoint), std::vector<std::int64_t>{50});
    EXPECT_TRUE(QTest::qWaitFor([this] { return Status() == "~"; }, 5000));
}

TEST_F(DebugGuiTest, DuringAWaitTheArrowFollowsTheRunAndTheEditorStaysEditable) {
    SetText("ECHO.one\r\nTIMER.30\r\nECHO.three");
    bool looked = false;
    auto* poll = new QTimer(&Form());
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        if (!program.run().waiting || !Text1().HasLineMarker(Marker::CurrentLine, 2)) return;
        poll->deleteLater();
        looked = true;
        EXPECT_EQ(Text1().LineMarkers(Marker::CurrentLine), std::vector<std::int64_t>{2});
        EXPECT_TRUE(Text1().LineMarkers(Marker::PausedLine).empty()) << "not paused";
        EXPECT_FALSE(Text1().isReadOnly());
        EXPECT_TRUE(Action("mnustop")->isEnabled());
        EXPECT_FALSE(Action("mnucontinue")->isEnabled());
        // Stop ends the wait as Escape does.
        Action("mnustop")->trigger();
    });
    poll->start();
    RunAnsweringNo([&] { Press(Qt::Key_F5); });
    EXPECT_TRUE(looked);
    EXPECT_EQ(program.run().failStatus, "FAIL");
    EXPECT_TRUE(Text1().LineMarkers(Marker::CurrentLine).empty());
}

TEST_F(DebugGuiTest, SyntaxCheckIgnoresBreakpoints) {
    SetText("ECHO.one\r\nECHO.two");
    Text1().SetLineMarker(Marker::Breakpoint, 1, true);
    Text1().SetLineMarker(Marker::Breakpoint, 2, true);
    Press(Qt::Key_F4);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !program.run().running; }, 30000));
    EXPECT_EQ(Debugger().PausedLine(), 0);
    EXPECT_EQ(program.fake.log.Filter({"msgbox 64"}),
              std::vector<std::string>{"msgbox 64 \"CHECK OK\" \"Syntax appears to be OK.\""});
}

TEST_F(DebugGuiTest, F10StepsLineByLineAndShiftF5StopsAsEscapeDoes) {
    SetText("ECHO.1\r\n; nothing runs here\r\nECHO.3\r\nECHO.4\r\nNOPE5.");
    Text1().SetLineMarker(Marker::Breakpoint, 1, true);
    OnPauses({[&](std::int64_t) { Press(Qt::Key_F10); }, [&](std::int64_t) { Press(Qt::Key_F10); },
              [&](std::int64_t) { Press(Qt::Key_F5, Qt::ShiftModifier); }});
    RunAnsweringNo([&] { Press(Qt::Key_F5); });
    EXPECT_EQ(pausedLines, (std::vector<std::int64_t>{1, 3, 4}));
    EXPECT_EQ(program.run().failStatus, "FAIL");
    EXPECT_TRUE(ProblemLines().empty()) << "line 5 never ran";
    OutputWindow* output = program.program.output->Window();
    EXPECT_TRUE(output == nullptr || !output->isVisible()) << "the abort clean-up";
    EXPECT_FALSE(Text1().isReadOnly());
    // With no run going on, F10 starts one that pauses before its first line.
    pausedLines.clear();
    OnPauses({[&](std::int64_t) { Press(Qt::Key_F5); }});
    RunAnsweringNo([&] { Press(Qt::Key_F10); });
    EXPECT_EQ(pausedLines, (std::vector<std::int64_t>{1}));
}

TEST_F(DebugGuiTest, RunToCursorRunFromCaretAndRunSelectionRunTheirPartsUnderTheirLineNumbers) {
    SetText(FailingLines(6));
    // Run to Cursor: from the start, pausing before the caret's line.
    CaretTo(5);
    std::vector<std::int64_t> problemsAtPause;
    OnPauses({[&](std::int64_t) {
        problemsAtPause = ProblemLines();
        Press(Qt::Key_F5);
    }});
    RunAnsweringNo([&] { Press(Qt::Key_F10, Qt::ControlModifier); });
    EXPECT_EQ(pausedLines, std::vector<std::int64_t>{5});
    EXPECT_EQ(problemsAtPause, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(ProblemLines(), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    // Run from Caret: the lines before the caret's are passed over.
    CaretTo(4);
    RunAnsweringNo([&] { Press(Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier); });
    EXPECT_EQ(ProblemLines(), (std::vector<std::int64_t>{4, 5, 6}));
    // Run Selection: the selected lines alone; a selection ending at the start of a line does
    // not take that line.
    Text1().setSelection(WidgetLineOfScriptLine(Text1(), 2), 3, WidgetLineOfScriptLine(Text1(), 4),
                         0);
    RunAnsweringNo([&] { Action("mnurunselection")->trigger(); });
    EXPECT_EQ(ProblemLines(), (std::vector<std::int64_t>{2, 3}));
    // With nothing selected, the caret's line.
    CaretTo(6);
    RunAnsweringNo([&] { Action("mnurunselection")->trigger(); });
    EXPECT_EQ(ProblemLines(), std::vector<std::int64_t>{6});
}

TEST_F(DebugGuiTest, RunFromCaretStartsWithNoAnswerAndItsCheckTakesOnlyItsPart) {
    SetText("NOPE1.\r\nY.NOPE2.\r\nN.NOPE3.\r\nNOPE4.");
    program.run().lastAnswer = 6;
    CaretTo(2);
    RunAnsweringNo([&] { Press(Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier); });
    EXPECT_EQ(ProblemLines(), std::vector<std::int64_t>{4}) << "Y. and N. lines wait for an answer";
    EXPECT_EQ(program.run().lastAnswer, 0);
    // Checked first, the lines before the caret's are not checked: line 1 would fail.
    SetText("this line fails the check\r\nECHO.2\r\nRUN.no-such-program-anywhere");
    CaretTo(2);
    program.fake.log.Clear();
    program.fake.boxes.answers = {6};
    Press(Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !program.run().running; }, 30000));
    EXPECT_TRUE(program.fake.log.Filter({"msgbox 16"}).empty()) << program.fake.log.Joined();
    EXPECT_EQ(ProblemLines(), std::vector<std::int64_t>{3}) << "the check passed and the run ran";
}

TEST_F(DebugGuiTest, TheProblemsWindowListsTheRunsFailuresAndTakesTheCaretToTheirLines) {
    SetText("ECHO.fine\r\nRUN.no-such-program-anywhere\r\nECHO.fine\r\nNOPE.\r\nECHO.fine");
    RunAnsweringNo([&] { Press(Qt::Key_F5); });
    ProblemsWindow& problems = Form().Debug().Problems();
    ASSERT_TRUE(QTest::qWaitFor([&] { return problems.isVisible(); }, 5000))
        << "a run that reported problems shows them";
    EXPECT_FALSE(problems.frameGeometry().intersects(Form().frameGeometry()))
        << "beside the editor, where there is room";
    ProblemsModel& model = *problems.Model();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toString(), "2");
    EXPECT_EQ(model.index(0, 1).data().toString(), "Error file not found.");
    EXPECT_EQ(model.index(1, 0).data().toString(), "4");
    EXPECT_EQ(model.index(1, 1).data().toString(), "Error in command line parameter.");
    SaveScreenshot("debug-problems.png");
    QTableView* list = problems.List();
    const QRect second = list->visualRect(model.index(1, 1));
    // A double-click is a click and then a second press within the double-click time.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(Text1().CaretScriptLine(), 4);
    problems.activateWindow();
    list->setFocus();
    list->setCurrentIndex(model.index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(Text1().CaretScriptLine(), 2);
    // A run without problems empties the list.
    SetText("ECHO.fine");
    RunAnsweringNo([&] {
        Form().activateWindow();
        Press(Qt::Key_F5);
    });
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DebugGuiTest, WhilePausedTheImmediateWindowRunsLinesAndF5TwiceContinuesOnce) {
    SetText("ECHO.one\r\nECHO.two\r\nECHO.three");
    Text1().SetLineMarker(Marker::Breakpoint, 2, true);
    OnPauses({[&](std::int64_t) {
        Form().Action("mnuimmediate")->trigger();
        ImmediateWindow* immediate = program.program.immediate->Window();
        ASSERT_NE(immediate, nullptr);
        immediate->Text1()->setText("NOPE.");
        immediate->RunLine();
        OutputWindow* output = program.program.output->Window();
        output->List1()->Items().Flush();
        ASSERT_EQ(output->List1()->Items().rowCount(), 2);
        EXPECT_EQ(output->List1()->Items().Text(1), "Error in command line parameter.");
        immediate->close();
        Form().activateWindow();
        Press(Qt::Key_F5);
        Press(Qt::Key_F5);
    }});
    // A second run would ask its question again, which has no answer queued.
    RunAnsweringNo([&] { Press(Qt::Key_F5); });
    EXPECT_EQ(pausedLines, std::vector<std::int64_t>{2});
    EXPECT_EQ(program.run().failStatus, "");
    EXPECT_TRUE(ProblemLines().empty()) << "the Immediate window's line is no line of the run";
    QTest::qWait(100);
    EXPECT_FALSE(program.run().running);
}

TEST_F(DebugGuiTest, EscapeOrClosingTheOutputWindowEndsAPausedRun) {
    const struct {
        const char* how;
        std::function<void(DebugGuiTest&)> act;
    } cases[] = {
        {"Escape in the editor",
         [](DebugGuiTest& t) { QTest::keyClick(&t.Text1(), Qt::Key_Escape); }},
        {"Escape in the output list",
         [](DebugGuiTest& t) {
             QTest::keyClick(t.program.program.output->Window()->List1(), Qt::Key_Escape);
         }},
        {"closing the output window",
         [](DebugGuiTest& t) { t.program.program.output->Window()->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        SetText("ECHO.one\r\nNOPE2.\r\nNOPE3.");
        Text1().SetLineMarker(Marker::Breakpoint, 2, true);
        pausedLines.clear();
        OnPauses({[&](std::int64_t) { c.act(*this); }});
        RunAnsweringNo([&] { Press(Qt::Key_F5); });
        EXPECT_EQ(pausedLines, std::vector<std::int64_t>{2});
        EXPECT_EQ(program.run().failStatus, "FAIL");
        EXPECT_TRUE(ProblemLines().empty());
        EXPECT_FALSE(Text1().isReadOnly());
        EXPECT_TRUE(Text1().LineMarkers(Marker::CurrentLine).empty());
        Form().activateWindow();
    }
}

TEST_F(DebugGuiTest, StopWhilePausedInsideAPickerEndsTheRunOnceThePickerIsClosed) {
    const std::string text = "ECHO.one\r\nNOPE2.\r\nNOPE3.";
    SetText(text);
    Text1().SetLineMarker(Marker::Breakpoint, 2, true);
    bool stopped = false;
    OnPauses({[&](std::int64_t) {
        QtPickers& pickers = Form().Inserter().Pickers();
        auto* poll = new QTimer(&Form());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            if (!pickers.SelectorVisible()) return;
            poll->deleteLater();
            Action("mnustop")->trigger();
            stopped = true;
            EXPECT_TRUE(program.run().running) << "the run ends when the picker's wait does";
            pickers.Selector().close();  // as Cancel
        });
        poll->start();
        // Fore Colour...: the colour picker, waited for inside the pause.
        Action("mnu9")->trigger();
    }});
    RunAnsweringNo([&] { Press(Qt::Key_F5); });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(program.run().failStatus, "FAIL");
    EXPECT_TRUE(ProblemLines().empty()) << "nothing after the paused line ran";
    EXPECT_EQ(Form().EditorText(), text) << "the read-only text took nothing in";
    EXPECT_FALSE(Text1().isReadOnly());
}

TEST_F(DebugGuiTest, AProtectedRunLeavesTheDebugMenuWithoutEffect) {
    SetText("NOPE1.\r\nNOPE2.");
    // The program runs a protected script with startupArgument set until it ends.
    program.program.startupArgument = "show.qCP";
    CaretTo(2);
    Action("mnubreakpoint")->trigger();
    EXPECT_TRUE(Text1().LineMarkers(Marker::Breakpoint).empty());
    Text1().SetLineMarker(Marker::Breakpoint, 1, true);
    EXPECT_EQ(Form().Debug().WholeScript().plan.debugger, nullptr);
    // No run starts, and so no question is asked (none has an answer).
    for (const char* name : {"mnustep", "mnuruntocursor", "mnurunfromcaret", "mnurunselection"}) {
        Action(name)->trigger();
        EXPECT_FALSE(program.run().running) << name;
    }
    EXPECT_TRUE(program.fake.log.Filter({"msgbox"}).empty());
    program.program.startupArgument.clear();
    // Started with a script to edit, the argument is forgotten once it is loaded: from then on
    // F9 works.
    Text1().ClearLineMarkers(Marker::Breakpoint);
    Press(Qt::Key_F9);
    EXPECT_EQ(Text1().LineMarkers(Marker::Breakpoint), std::vector<std::int64_t>{2});
}

TEST_F(DebugGuiTest, TheDebugMenuComesRightBeforeAboutWithItsKeys) {
    EXPECT_EQ(Form().menuBar()->actions().indexOf(Action("mnudebug")) + 1,
              Form().menuBar()->actions().indexOf(Action("mnuabout")));
    const struct {
        const char* name;
        const char* caption;
        const char* key;
    } items[] = {
        {"mnucontinue", "&Continue", "F5"},
        {"mnustep", "&Step", "F10"},
        {"mnustop", "S&top", "Shift+F5"},
        {"mnuruntocursor", "Run to C&ursor", "Ctrl+F10"},
        {"mnurunfromcaret", "Run &from Caret", "Ctrl+Shift+F10"},
        {"mnurunselection", "Run S&election", ""},
        {"mnubreakpoint", "Toggle &Breakpoint", "F9"},
    };
    for (const auto& item : items) {
        ASSERT_NE(Action(item.name), nullptr) << item.name;
        EXPECT_EQ(Action(item.name)->text(), item.caption);
        EXPECT_EQ(Action(item.name)->shortcut().toString(), item.key);
    }
}

#ifdef CORVELLE_TEST_WINDOW_MANAGER
// Real key presses through the window system, under a window manager that hands the keyboard
// over as it does for users: F9 on the caret's line, F5 to run, F10 to step, F5 to go on.
TEST_F(DebugGuiTest, RealKeysSetABreakpointRunStepAndContinue) {
    SetText("ECHO.one\r\nECHO.two\r\nECHO.three\r\nECHO.four");
    CaretTo(2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form().isActiveWindow(); }, 20000));
    XdoTool({"key", "F9"});
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return Text1().HasLineMarker(Marker::Breakpoint, 2); }, 20000));
    const auto keyOnceActive = [this](const char* key) {
        (void)QTest::qWaitFor([this] { return Form().isActiveWindow(); }, 20000);
        XdoTool({"key", key});
    };
    OnPauses({[&](std::int64_t) {
                  SaveScreenshot("debug-paused-wm.png");
                  keyOnceActive("F10");
              },
              [&](std::int64_t) { keyOnceActive("F5"); }});
    program.fake.boxes.answers = {7};
    XdoTool({"key", "F5"});
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return pausedLines.size() == 2 && !program.run().running; }, 30000));
    EXPECT_EQ(pausedLines, (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(program.run().failStatus, "");
    EXPECT_TRUE(program.fake.boxes.answers.empty());
}
#endif

}  // namespace
}  // namespace corvelle::testing
