// The script editor's knowledge of the language: live marks, highlighting, margins, tool tips,
// drops and the context menu, on the real widget.
#include "editor/code_editor.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolTip>
#include <QUrl>

#include "editor/editor_text.h"
#include "editor/live_check.h"
#include "editor/script_highlighter.h"
#include "engine/syntax_checker.h"
#include "platform/seam/message_boxes.h"
#include "tests/support/fake_platform.h"
#include "tests/support/verdict_cases.h"
#include "tests/support/window_wait.h"

namespace corvelle::testing {
namespace {

// The widget lines that carry the check's mark.
std::vector<bool> MarkedLines(CodeEditor& editor) {
    editor.FinishChecks();
    std::vector<bool> marked;
    for (int line = 0; line < editor.lines(); ++line)
        marked.push_back(editor.IsMarkedRejected(line));
    return marked;
}

// The style of every byte of a widget line, as one letter each: . plain, c command, p prefix,
// m comment, a argument.
std::string Styles(CodeEditor& editor, int line) {
    Sci(editor, QsciScintillaBase::SCI_COLOURISE, 0, -1);
    const int start = static_cast<int>(Sci(editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    const int end = static_cast<int>(Sci(editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
    std::string styles;
    for (int at = start; at < end; ++at) {
        styles += ".cpma"[Sci(editor, QsciScintillaBase::SCI_GETSTYLEAT, at)];
    }
    return styles;
}

// The answer that takes a line's Y. or N. branch.
int AnswerTaking(const std::string& line) {
    if (line.size() >= 2 && line[1] == '.') {
        if (line[0] == 'Y' || line[0] == 'y') return box::kAnswerYes;
        if (line[0] == 'N' || line[0] == 'n') return box::kAnswerNo;
    }
    return 0;
}

TEST(LiveMarks, AgreeWithTheCheckerOnTheSharedTableWithEveryBranchTaken) {
    std::string text;
    for (const VerdictCase& c : VerdictCases()) text += std::string(c.line) + "\r\n";
    text += "ECHO.last";
    CodeEditor editor;
    SetEditorBytes(editor, text);
    const std::vector<bool> marked = MarkedLines(editor);
    int line = 0;
    for (const VerdictCase& c : VerdictCases()) {
        // The checker as Syntax Check runs it, after the answer that takes the line's branch.
        FakePlatform fake;
        fake.run.currentLine = c.line;
        fake.run.lastAnswer = static_cast<std::int16_t>(AnswerTaking(c.line));
        const std::string checker = CheckLine(fake.run, fake.boxes);
        EXPECT_EQ(marked[line], checker == kFail) << "line \"" << c.line << "\"";
        if (checker == kFail && AnswerTaking(c.line) == c.lastAnswer) {
            EXPECT_EQ(editor.ToolTipAt({editor.TextLeft() + 400, editor.LineTop(line) + 1}),
                      c.message ? c.message : "Error in command line parameter.")
                << c.line;
        }
        ++line;
    }
}

TEST(LiveMarks, JudgeEveryBranchAsTakenWhateverTheLastRunAnswered) {
    // Syntax Check passes these while no question has been answered; a run that answers may
    // still reach them, so the marks show what is wrong.
    CodeEditor editor;
    SetEditorBytes(editor, "Y.letters\r\nN.ECHOO\r\ny.ECHO.x\r\nn.DEL.\r\nECHO.fine");
    EXPECT_EQ(MarkedLines(editor), (std::vector<bool>{true, true, false, true, false}));
}

TEST(LiveMarks, ALoneLineBreakIsDroppedAsTheRunDropsIt) {
    // The run hands "DEL." over without its kept LF: an empty name, rejected. On screen the
    // LF breaks the line, and both of its parts carry the mark.
    const std::string text = "DEL.\n\r\nEC\nHO.fine\r\nNOPE";
    FakePlatform fake;
    fake.Run(text, /*check=*/true);
    ASSERT_EQ(fake.log.Filter({"msgbox 16 \"CHECK FAILED\""}).size(), 1u);
    EXPECT_EQ(fake.run.lineNumber, 1);

    CodeEditor editor;
    SetEditorBytes(editor, text);
    EXPECT_EQ(editor.lines(), 5);
    EXPECT_EQ(MarkedLines(editor), (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(editor.ToolTipAt({editor.TextLeft() + 100, editor.LineTop(1) + 1}),
              "Must enter file name to delete.");
    EXPECT_EQ(EditorBytes(editor), text);
}

// UTF-8 lines are judged as the check judges them: a command word in Cyrillic letters that look
// Latin is no command, an argument in any script is fine.
TEST(LiveMarks, Utf8LinesAreJudgedAsTheCheckJudgesThem) {
    const std::string text =
        "echo.\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\r\n"
        "\xD0\x95\xD0\xA1HO.x\r\ntitle.\xE9\x9F\xB3\xE6\xA5\xBD";  // "ЕСHO.x": Cyrillic E and C
    FakePlatform fake;
    fake.Run(text, /*check=*/true);
    EXPECT_EQ(fake.run.lineNumber, 2);
    CodeEditor editor;
    SetEditorBytes(editor, text);
    EXPECT_EQ(MarkedLines(editor), (std::vector<bool>{false, true, false}));
}

TEST(LiveMarks, MarkEveryRejectedLineAndFollowEdits) {
    CodeEditor editor;
    SetEditorBytes(editor, "ECHO.a\r\nECHOS b\r\nCLS.\r\nDEL.\r\nBEEP.");
    EXPECT_EQ(MarkedLines(editor), (std::vector<bool>{false, true, false, true, false}));

    // An edit is judged at the next event pass, line by line.
    editor.setCursorPosition(1, 4);
    Sci(editor, QsciScintillaBase::SCI_CLEAR);
    editor.insert(".");
    EXPECT_EQ(editor.text(1), "ECHO. b\r\n");
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor.IsMarkedRejected(3));
    EXPECT_EQ(MarkedLines(editor), (std::vector<bool>{false, false, false, true, false}));
    editor.append("\r\nCOPY.x");
    EXPECT_EQ(MarkedLines(editor), (std::vector<bool>{false, false, false, true, false, true}));
    EXPECT_EQ(editor.ToolTipAt({editor.TextLeft() + 300, editor.LineTop(5) + 1}),
              "No destination file entry!");
    // Lines joined and split: the marks follow the script lines, not the old ones.
    editor.setCursorPosition(3, 4);
    Sci(editor, QsciScintillaBase::SCI_CLEAR);  // "DEL." and "BEEP." become one line
    EXPECT_EQ(editor.text(3), "DEL.BEEP.\r\n");
    EXPECT_EQ(MarkedLines(editor), (std::vector<bool>{false, false, false, false, true}));
    editor.undo();
    EXPECT_EQ(editor.text(3), "DEL.\r\n");
    EXPECT_EQ(MarkedLines(editor), (std::vector<bool>{false, false, false, true, false, true}));
}

TEST(LiveMarks, AMillionLinesAreJudgedOnceAndThenOnlyWhereTheyChange) {
    std::string text;
    text.reserve(12'000'000);
    for (int i = 0; i < 1'000'000; ++i) text += i % 1000 == 999 ? "NOPE\r\n" : "ECHO.fine\r\n";
    text += "ECHO.last";
    CodeEditor editor;
    SetEditorBytes(editor, text);
    const std::vector<bool> marked = MarkedLines(editor);
    ASSERT_EQ(marked.size(), 1'000'001u);
    for (int i = 0; i < 1'000'001; ++i) {
        ASSERT_EQ(marked[i], i % 1000 == 999) << "line " << i;
    }
    // An edit near the end is judged at once, and the lines far from it keep their marks.
    editor.setCursorPosition(999'998, 0);
    editor.insert("X");
    editor.setCursorPosition(999'999, 0);
    editor.insert("; ");
    editor.FinishChecks();
    EXPECT_TRUE(editor.IsMarkedRejected(999'998)) << "XECHO.fine";
    EXPECT_FALSE(editor.IsMarkedRejected(999'999)) << "a comment";
    EXPECT_TRUE(editor.IsMarkedRejected(999)) << "untouched";
}

TEST(Highlighting, StylesEachPartOfAScriptLine) {
    const struct {
        const char* line;
        const char* styles;
    } cases[] = {
        {"ECHO.hello", "cccccaaaaa"},
        {"y.echo.hi", "ppcccccaa"},
        {"; a comment", "mmmmmmmmmmm"},
        {"CLS.", "cccc"},
        {"ECHOS x", "......."},
        {"Y.nothing", "pp......."},
        {"DEL.", "cccc"},
    };
    CodeEditor editor;
    for (const auto& c : cases) {
        SetEditorBytes(editor, c.line);
        EXPECT_EQ(Styles(editor, 0), c.styles) << c.line;
    }
    // Letters beyond ASCII take two bytes each in the widget, styled as the argument.
    SetEditorBytes(editor, "echo.caf\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(Styles(editor, 0), "cccccaaaaaaaa");
    // A lone LF splits the command word on screen; the word is still styled as one.
    SetEditorBytes(editor, "EC\nHO.x\r\nBEEP.");
    EXPECT_EQ(Styles(editor, 0), "cc");
    EXPECT_EQ(Styles(editor, 1), "ccca");
    EXPECT_EQ(Styles(editor, 2), "ccccc");
}

TEST(Highlighting, TypingRestylesWhatTheTypingChanged) {
    // Styling goes on from where the text changed only while the styles before it still hold.
    CodeEditor editor;
    SetEditorBytes(editor, "ECH\r\nECHO.long argument\r\n; note");
    EXPECT_EQ(Styles(editor, 0), "...");
    editor.setCursorPosition(0, 3);
    editor.insert("O.x");
    EXPECT_EQ(Styles(editor, 0), "ccccca") << "a word completed: its start restyled";
    editor.setCursorPosition(1, 18);
    editor.insert(" more");
    EXPECT_EQ(Styles(editor, 1), "cccccaaaaaaaaaaaaaaaaaa");
    editor.setCursorPosition(1, 0);
    editor.insert("N.");
    EXPECT_EQ(Styles(editor, 1), "ppcccccaaaaaaaaaaaaaaaaaa");
    editor.setCursorPosition(1, 0);
    editor.insert(";");
    EXPECT_EQ(Styles(editor, 1), std::string(26, 'm'));
    EXPECT_EQ(Styles(editor, 2), "mmmmmm");
}

TEST(Highlighting, StylingIsNoEdit) {
    CodeEditor editor;
    int changes = 0;
    QObject::connect(&editor, &QsciScintilla::textChanged, [&changes] { ++changes; });
    SetEditorBytes(editor, "Y.ECHO.x\r\nNOPE");
    const int afterSetting = changes;
    EXPECT_EQ(Styles(editor, 0), "ppccccca");
    editor.FinishChecks();
    EXPECT_EQ(changes, afterSetting) << "styling and marks are no change of the text";
    EXPECT_FALSE(editor.isUndoAvailable());
    EXPECT_EQ(EditorBytes(editor), "Y.ECHO.x\r\nNOPE");
}

TEST(Highlighting, ReadsOnLightAndDarkPalettes) {
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    for (const QPalette& palette : {light, dark}) {
        const QColor base = palette.color(QPalette::Base);
        const ScriptColours colours = ScriptColours::For(palette);
        for (const QColor& colour : {colours.command, colours.prefix, colours.comment,
                                     colours.argument, colours.rejected}) {
            EXPECT_GE(std::abs(colour.lightness() - base.lightness()), 70)
                << "on base " << base.name().toStdString();
        }
    }
}

class ShownEditor : public ::testing::Test {
protected:
    ShownEditor() {
        editor.resize(420, 240);
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor, testing::kWindowWaitMs));
    }
    // The middle of a character of a widget line, in viewport pixels.
    QPoint At(int line, int column) {
        const int start =
            static_cast<int>(Sci(editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line)) + column;
        const int left =
            static_cast<int>(Sci(editor, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, start));
        const int right =
            static_cast<int>(Sci(editor, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, start + 1));
        return {(left + right) / 2, editor.LineTop(line) + editor.LineHeight() / 2};
    }
    // What the tool tip at a point says, checked to be what a tool tip event shows.
    QString ShownToolTip(const QPoint& at) {
        const QString text = editor.ToolTipAt(at);
        QHelpEvent help(QEvent::ToolTip, at, editor.viewport()->mapToGlobal(at));
        QApplication::sendEvent(editor.viewport(), &help);
        if (!text.isEmpty()) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), text);
        }
        QToolTip::hideText();
        return text;
    }
    CodeEditor editor;
};

TEST_F(ShownEditor, MarginsNumberTheLinesAndMarkARejectedOneWithItsReason) {
    SetEditorBytes(editor, "ECHO.one\r\nCOPY.only-source\r\nECHO.three");
    editor.FinishChecks();
    EXPECT_TRUE(editor.marginLineNumbers(1));
    EXPECT_GT(editor.marginWidth(1), 0);
    EXPECT_GT(editor.marginWidth(0), 0) << "the debugger's margin is there, empty";
    EXPECT_EQ(editor.markersAtLine(0), 0u);
    EXPECT_NE(editor.markersAtLine(1), 0u);
    EXPECT_EQ(editor.markersAtLine(2), 0u);
    // The underline runs under the rejected line's text.
    EXPECT_NE(Sci(editor, QsciScintillaBase::SCI_INDICATORVALUEAT, LiveCheck::kIndicator,
                  Sci(editor, QsciScintillaBase::SCI_POSITIONFROMLINE, 1) + 3),
              0);
    EXPECT_EQ(Sci(editor, QsciScintillaBase::SCI_INDICATORVALUEAT, LiveCheck::kIndicator, 3), 0);

    // Over the margin and over the text, the tool tip tells why.
    EXPECT_EQ(ShownToolTip({editor.marginWidth(0) + 2, At(1, 0).y()}),
              "No destination file entry!");
    EXPECT_EQ(ShownToolTip(At(1, 9)), "No destination file entry!");
    EXPECT_EQ(ShownToolTip(At(2, 8)), "") << "an accepted argument";
}

TEST_F(ShownEditor, LinesScrolledIntoViewArriveWithTheirMarks) {
    // Nothing asks for the check here: only what is painted and what is hovered.
    std::string text = "COPY.only-source\r\n";
    for (int i = 0; i < 20'000; ++i) text += "ECHO.fine\r\n";
    text += "DEL.\r\nECHO.last";
    SetEditorBytes(editor, text);
    editor.repaint();
    EXPECT_NE(editor.markersAtLine(0), 0u) << "on screen from the start";
    EXPECT_EQ(editor.markersAtLine(1), 0u);

    editor.setFirstVisibleLine(20'000);
    editor.repaint();
    EXPECT_NE(editor.markersAtLine(20'001), 0u) << "scrolled to";
    EXPECT_EQ(editor.markersAtLine(20'000), 0u);
    EXPECT_EQ(ShownToolTip({editor.marginWidth(0) + 2, At(20'001, 0).y()}),
              "Must enter file name to delete.");

    // An edit far above what is shown is judged all the same.
    editor.setCursorPosition(5, 4);
    Sci(editor, QsciScintillaBase::SCI_CLEAR);
    EXPECT_TRUE(editor.IsMarkedRejected(5)) << "ECHOfine";
    editor.setFirstVisibleLine(0);
    editor.repaint();
    EXPECT_NE(editor.markersAtLine(5), 0u);
}

TEST_F(ShownEditor, TypedKeysShowTheStylesTheLineNowHas) {
    SetEditorBytes(editor, "ECHO.x\r\nTIMER");
    // The styles as painted, with no restyling asked for.
    const auto painted = [this](int line) {
        editor.repaint();
        const long start = Sci(editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long end = Sci(editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        std::string styles;
        for (long at = start; at < end; ++at)
            styles += ".cpma"[Sci(editor, QsciScintillaBase::SCI_GETSTYLEAT, at)];
        return styles;
    };
    EXPECT_EQ(painted(0), "ccccca");
    editor.setFocus();
    editor.setCursorPosition(0, 4);
    QTest::keyClick(&editor, Qt::Key_S, Qt::NoModifier);
    EXPECT_EQ(painted(0), ".......") << "a letter typed into a command word unmakes it";
    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ(painted(0), "ccccca");
    editor.setCursorPosition(0, 6);
    QTest::keyClicks(&editor, "yz");
    EXPECT_EQ(painted(0), "cccccaaa");
    editor.setCursorPosition(1, 5);
    QTest::keyClicks(&editor, ".3");
    EXPECT_EQ(painted(1), "cccccca") << "a word completed by its full stop";
}

TEST_F(ShownEditor, HoverOverACommandWordExplainsIt) {
    SetEditorBytes(editor, "Y.TIMER.3\r\nDEL.");
    editor.FinishChecks();
    const QString tip = ShownToolTip(At(0, 4));
    EXPECT_TRUE(tip.startsWith("TIMER.  Waits")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Example: TIMER.3")) << tip.toStdString();
    EXPECT_EQ(ShownToolTip(At(0, 7)), tip) << "its full stop is part of the word";
    EXPECT_EQ(ShownToolTip(At(0, 1)), "") << "the prefix is no command word";
    EXPECT_EQ(ShownToolTip(At(0, 8)), "") << "nor is the argument";
    const QString rejected = ShownToolTip(At(1, 1));
    EXPECT_TRUE(rejected.startsWith("Must enter file name to delete.\n\nDEL.  Deletes"))
        << rejected.toStdString();
}

TEST_F(ShownEditor, MarkersForTheDebuggerSitOnScriptLinesAndFollowEdits) {
    // A lone LF in the first script line makes it two lines on screen.
    SetEditorBytes(editor, "ECHO.a\nb\r\nECHO.two\r\nECHO.three");
    editor.SetLineMarker(CodeEditor::LineMarker::Breakpoint, 2, true);
    editor.SetLineMarker(CodeEditor::LineMarker::CurrentLine, 3, true);
    EXPECT_NE(editor.markersAtLine(2), 0u);
    EXPECT_NE(editor.markersAtLine(3), 0u);
    EXPECT_TRUE(editor.HasLineMarker(CodeEditor::LineMarker::Breakpoint, 2));
    EXPECT_FALSE(editor.HasLineMarker(CodeEditor::LineMarker::Breakpoint, 3));
    editor.setCursorPosition(0, 0);
    editor.insert("TITLE.x\r\n");
    EXPECT_TRUE(editor.HasLineMarker(CodeEditor::LineMarker::Breakpoint, 3)) << "moved down";
    EXPECT_TRUE(editor.HasLineMarker(CodeEditor::LineMarker::CurrentLine, 4));
    editor.ClearLineMarkers(CodeEditor::LineMarker::CurrentLine);
    EXPECT_FALSE(editor.HasLineMarker(CodeEditor::LineMarker::CurrentLine, 4));
    EXPECT_TRUE(editor.HasLineMarker(CodeEditor::LineMarker::Breakpoint, 3));

    std::vector<std::int64_t> clicked;
    QObject::connect(&editor, &CodeEditor::MarkerMarginClicked,
                     [&clicked](std::int64_t line) { clicked.push_back(line); });
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, QPoint(2, At(3, 0).y()));
    EXPECT_EQ(clicked, (std::vector<std::int64_t>{3})) << "widget line 3 is script line 3";
}

TEST_F(ShownEditor, GoToLineCountsScriptLines) {
    std::string text;
    for (int i = 1; i <= 200; ++i)
        text += "ECHO." + std::to_string(i) + (i % 2 ? "\n" : "") + "\r\n";
    SetEditorBytes(editor, text);
    editor.GoToLine(150);
    EXPECT_EQ(editor.CaretScriptLine(), 150);
    int line = 0, index = 0;
    editor.getCursorPosition(&line, &index);
    EXPECT_EQ(editor.text(line).left(9), "ECHO.150\r");
    EXPECT_EQ(index, 0);
    EXPECT_GE(line, editor.firstVisibleLine());
    EXPECT_LT(line, editor.firstVisibleLine() + Sci(editor, QsciScintillaBase::SCI_LINESONSCREEN));
    EXPECT_EQ(ScriptLineCount(editor), 201);
}

void Drop(CodeEditor& editor, const QPoint& at, const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(editor.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(editor.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
}

TEST_F(ShownEditor, DroppedMediaInsertTheirLinesAtTheDropPointAsOneUndoStep) {
    const std::string text = "TITLE.Show\r\nECHO.two\r\n\r\nECHO.four";
    SetEditorBytes(editor, text);
    Drop(editor, At(1, 3), {"/media/beach.JPG"});
    EXPECT_EQ(EditorBytes(editor),
              "TITLE.Show\r\npicture./media/beach.JPG\r\nECHO.two\r\n\r\nECHO.four");
    EXPECT_EQ(editor.CaretScriptLine(), 2);

    Drop(editor, At(3, 0), {"/sounds/chime.wav", "/music/tune.mid", "/notes.txt"});
    EXPECT_EQ(EditorBytes(editor),
              "TITLE.Show\r\npicture./media/beach.JPG\r\nECHO.two\r\n"
              "playwave./sounds/chime.wav\r\nplaymidi./music/tune.mid\r\nECHO.four");

    editor.undo();
    EXPECT_EQ(EditorBytes(editor),
              "TITLE.Show\r\npicture./media/beach.JPG\r\nECHO.two\r\n\r\nECHO.four");
    editor.undo();
    EXPECT_EQ(EditorBytes(editor), text);

    // Below the last line the line goes after it.
    Drop(editor, QPoint(60, editor.viewport()->height() - 5), {"/a.midi"});
    EXPECT_EQ(EditorBytes(editor), text + "\r\nplaymidi./a.midi");

    // While a text loads the editor is read-only and takes no drop.
    editor.setReadOnly(true);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/b.wav")});
    QDragEnterEvent enter(At(0, 0), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(editor.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// A named script gets its own folder's files as relative names, so that the show can move;
// files elsewhere, and every file of an untitled script, keep their absolute names.
TEST_F(ShownEditor, DroppedFilesInTheScriptsFolderAreWrittenRelativeToIt) {
    std::string folder;
    editor.SetDocumentFolderSource([&folder] { return folder; });
    SetEditorBytes(editor, "ECHO.x");
    folder = "/shows/tour";
    Drop(editor, At(0, 0), {"/shows/tour/sounds/chime.wav", "/shows/beach.jpg"});
    EXPECT_EQ(EditorBytes(editor),
              "playwave.sounds/chime.wav\r\npicture./shows/beach.jpg\r\nECHO.x");
    folder.clear();
    SetEditorBytes(editor, "ECHO.x");
    Drop(editor, At(0, 0), {"/shows/tour/sounds/chime.wav"});
    EXPECT_EQ(EditorBytes(editor), "playwave./shows/tour/sounds/chime.wav\r\nECHO.x");
}

// A name with a line break would split the line that names it: that file is refused, named,
// and the others of the drop go in.
TEST_F(ShownEditor, ADroppedNameWithALineBreakIsRefused) {
    SetEditorBytes(editor, "ECHO.keep");
    QStringList refused;
    QObject::connect(&editor, &CodeEditor::DropRefused,
                     [&refused](const QString& path) { refused << path; });
    Drop(editor, At(0, 1), {"/pics/new\nline.png", "/s/a\rb.wav", "/pics/\u0414.png"});
    EXPECT_EQ(refused, (QStringList{"/pics/new\nline.png", "/s/a\rb.wav"}));
    EXPECT_EQ(EditorBytes(editor), "picture./pics/\xD0\x94.png\r\nECHO.keep");
}

TEST_F(ShownEditor, ADroppedScriptIsHandedOnToBeOpened) {
    SetEditorBytes(editor, "ECHO.keep");
    QStringList opened;
    QObject::connect(&editor, &CodeEditor::ScriptDropped,
                     [&opened](const QString& path) { opened << path; });
    Drop(editor, At(0, 1), {"/pics/a.png", "/scripts/Show.QVX"});
    EXPECT_EQ(opened, QStringList{"/scripts/Show.QVX"});
    EXPECT_EQ(EditorBytes(editor), "ECHO.keep") << "opening is the file commands' job";
}

TEST_F(ShownEditor, ContextMenuPutsTheEntriesFromItsListAboveScintillasOwn) {
    QAction first("First"), second("Second");
    editor.AddContextEntries({&second});
    editor.AddContextEntries({&first, nullptr}, 0);
    std::unique_ptr<QMenu> menu(editor.BuildContextMenu(At(0, 0)));
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? "-" : action->text().section('\t', 0, 0));
        // Ctrl+A is Save As here: the menu promises no key for Select All.
        if (action->text().remove('&').startsWith("Select", Qt::CaseInsensitive)) {
            EXPECT_TRUE(action->shortcut().isEmpty())
                << action->shortcut().toString().toStdString();
            EXPECT_FALSE(action->text().contains('\t')) << action->text().toStdString();
        }
    }
    ASSERT_GE(texts.size(), 5);
    EXPECT_EQ(texts.mid(0, 4), (QStringList{"First", "-", "Second", "-"}));
    EXPECT_TRUE(texts.contains("&Undo")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("&Paste")) << texts.join('|').toStdString();
}

TEST_F(ShownEditor, ScreenReadersSeeATextControlWithItsTextAndCaret) {
    SetEditorBytes(editor, "ECHO.one\r\nBEEP.");
    editor.setCursorPosition(1, 2);
    QCoreApplication::processEvents();
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&editor);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::EditableText);
    QAccessibleTextInterface* text = access->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), "ECHO.one\r\nBEEP.");
    EXPECT_EQ(text->cursorPosition(), 12);
}

}  // namespace
}  // namespace corvelle::testing
