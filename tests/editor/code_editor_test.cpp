// The script editor's knowledge of the language: live marks, highlighting, gutter, tool tips,
// drops and the context menu, on the real widget.
#include "editor/code_editor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <QUrl>
#include <map>

#include "editor/editor_text.h"
#include "editor/line_number_gutter.h"
#include "editor/live_check.h"
#include "editor/script_highlighter.h"
#include "engine/syntax_checker.h"
#include "tests/support/fake_platform.h"
#include "tests/support/verdict_cases.h"

namespace corvelle::testing {
namespace {

std::vector<bool> RejectedLines(CodeEditor& editor) {
    std::vector<bool> rejected;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        rejected.push_back(LiveCheck::IsRejected(block));
    }
    return rejected;
}

QTextBlock Line(CodeEditor& editor, int number) {
    return editor.document()->findBlockByNumber(number - 1);
}

TEST(LiveMarks, AgreeWithTheCheckerOnTheSharedTable) {
    std::map<int, std::vector<VerdictCase>> byAnswer;
    for (const VerdictCase& c : VerdictCases()) byAnswer[c.lastAnswer].push_back(c);
    for (const auto& [answer, cases] : byAnswer) {
        CodeEditor editor;
        editor.SetLastAnswerSource([answer = answer] { return answer; });
        std::string text;
        for (const VerdictCase& c : cases) text += std::string(c.line) + "\r\n";
        text += "ECHO.last";
        SetEditorBytes(editor, text);
        editor.FinishDeferredWork();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const VerdictCase& c = cases[i];
            FakePlatform fake;
            fake.run.currentLine = c.line;
            fake.run.lastAnswer = static_cast<std::int16_t>(answer);
            const std::string checker = CheckLine(fake.run, fake.boxes);
            ASSERT_EQ(checker, c.verdict) << c.line;
            const QTextBlock block = Line(editor, static_cast<int>(i) + 1);
            EXPECT_EQ(LiveCheck::IsRejected(block), checker == kFail)
                << "line \"" << c.line << "\" lastAnswer " << answer;
            if (checker == kFail) {
                EXPECT_EQ(editor.RejectionText(block).toStdString(),
                          c.message ? c.message : "Error in command line parameter.")
                    << c.line;
            }
        }
    }
}

TEST(LiveMarks, ALoneLineFeedIsDroppedAsTheRunDropsIt) {
    // The run hands "DEL." over without its kept LF: an empty name, rejected.
    const std::string text = "DEL.\n\r\nEC\nHO.fine";
    FakePlatform fake;
    fake.Run(text, /*check=*/true);
    ASSERT_EQ(fake.log.Filter({"msgbox 16 \"CHECK FAILED\""}).size(), 1u);
    EXPECT_EQ(fake.run.lineNumber, 1);

    CodeEditor editor;
    SetEditorBytes(editor, text);
    editor.FinishDeferredWork();
    EXPECT_EQ(RejectedLines(editor), (std::vector<bool>{true, false}));
    EXPECT_EQ(editor.RejectionText(Line(editor, 1)), "Must enter file name to delete.");
}

TEST(LiveMarks, MarkEveryRejectedLineAndFollowEdits) {
    CodeEditor editor;
    SetEditorBytes(editor, "ECHO.a\r\nECHOS b\r\nCLS.\r\nDEL.\r\nBEEP.");
    editor.FinishDeferredWork();
    EXPECT_EQ(RejectedLines(editor), (std::vector<bool>{false, true, false, true, false}));

    // Typing is judged at once, line by line, with no idle time in between.
    QTextCursor cursor(Line(editor, 2));
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 4);
    cursor.deleteChar();
    cursor.insertText(".");
    EXPECT_EQ(Line(editor, 2).text(), "ECHO. b");
    EXPECT_EQ(RejectedLines(editor), (std::vector<bool>{false, false, false, true, false}));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("\nCOPY.x");
    EXPECT_EQ(RejectedLines(editor), (std::vector<bool>{false, false, false, true, false, true}));
    EXPECT_EQ(editor.RejectionText(Line(editor, 6)), "No destination file entry!");
    editor.undo();
    EXPECT_EQ(RejectedLines(editor), (std::vector<bool>{false, false, false, true, false}));
}

TEST(LiveMarks, FollowTheLastAnswer) {
    int answer = 0;
    CodeEditor editor;
    editor.SetLastAnswerSource([&answer] { return answer; });
    SetEditorBytes(editor, "Y.letters\r\nN.letters");
    editor.FinishDeferredWork();
    EXPECT_EQ(RejectedLines(editor), (std::vector<bool>{false, false}));
    answer = 6;
    editor.RefreshChecks();
    editor.FinishDeferredWork();
    EXPECT_EQ(RejectedLines(editor), (std::vector<bool>{true, false}));
    answer = 7;
    editor.RefreshChecks();
    editor.FinishDeferredWork();
    EXPECT_EQ(RejectedLines(editor), (std::vector<bool>{false, true}));
}

TEST(LiveMarks, ALongTextWaitsForIdleTimeButTheLinesOnScreenComeFirst) {
    CodeEditor editor;
    editor.resize(400, 200);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    std::string text;
    for (int i = 0; i < 3000; ++i) text += i % 2 == 0 ? "ECHO.fine\r\n" : "NOPE\r\n";
    SetEditorBytes(editor, text);
    EXPECT_FALSE(editor.IsDeferredWorkDone());
    EXPECT_FALSE(LiveCheck::IsRejected(Line(editor, 2800))) << "not judged yet";
    editor.viewport()->repaint();
    EXPECT_TRUE(LiveCheck::IsRejected(Line(editor, 2))) << "on screen: judged before drawing";
    EXPECT_FALSE(Line(editor, 2).layout()->formats().isEmpty()) << "and styled";

    bool done = false;
    QObject::connect(&editor, &CodeEditor::DeferredWorkDone, [&done] { done = true; });
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 10000));
    EXPECT_TRUE(LiveCheck::IsRejected(Line(editor, 2800)));
    EXPECT_FALSE(Line(editor, 2801).layout()->formats().isEmpty());
}

struct FormatCase {
    QString text;
    bool rejected;
    // start, length and which style: c command, p prefix, m comment, a argument
    std::vector<std::tuple<int, int, char>> ranges;
};

TEST(Highlighting, StylesEachPartOfALine) {
    const ScriptStyles styles = ScriptStyles::For(QApplication::palette());
    constexpr int E = kToLineEnd;
    const FormatCase cases[] = {
        {"ECHO.hello", false, {{0, 5, 'c'}, {5, E, 'a'}}},
        {"y.echo.hi", false, {{0, 2, 'p'}, {2, 5, 'c'}, {7, E, 'a'}}},
        {"; a comment", false, {{0, E, 'm'}}},
        {"CLS.", false, {{0, 4, 'c'}, {4, E, 'a'}}},
        {"ECHOS x", true, {{0, E, 'u'}}},
        {"Y.nothing", true, {{0, 2, 'p'}, {2, E, 'u'}}},
        {"DEL.", true, {{0, 4, 'c'}, {4, E, 'a'}}},
        {QString("EC") + QChar(0x2028) + "HO.x", false, {{0, 6, 'c'}, {6, E, 'a'}}},
        {QString("echo.caf") + QChar(0xE9) + QChar(0x20AC), false, {{0, 5, 'c'}, {5, E, 'a'}}},
    };
    for (const FormatCase& c : cases) {
        const auto formats = LineFormats(c.text, c.rejected, styles);
        ASSERT_EQ(formats.size(), static_cast<qsizetype>(c.ranges.size())) << c.text.toStdString();
        for (std::size_t i = 0; i < c.ranges.size(); ++i) {
            const auto [start, length, style] = c.ranges[i];
            EXPECT_EQ(formats[i].start, start) << c.text.toStdString() << " range " << i;
            EXPECT_EQ(formats[i].length, length) << c.text.toStdString() << " range " << i;
            QTextCharFormat expected = style == 'c'   ? styles.command
                                       : style == 'p' ? styles.prefix
                                       : style == 'm' ? styles.comment
                                       : style == 'a' ? styles.argument
                                                      : QTextCharFormat();
            if (c.rejected) expected.merge(styles.rejected);
            EXPECT_EQ(formats[i].format, expected) << c.text.toStdString() << " range " << i;
        }
    }
}

TEST(Highlighting, ReadsOnLightAndDarkPalettes) {
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    for (const QPalette& palette : {light, dark}) {
        const QColor base = palette.color(QPalette::Base);
        const ScriptStyles styles = ScriptStyles::For(palette);
        for (const QTextCharFormat* format :
             {&styles.command, &styles.prefix, &styles.comment, &styles.argument}) {
            const int contrast =
                std::abs(format->foreground().color().lightness() - base.lightness());
            EXPECT_GE(contrast, 70) << "on base " << base.name().toStdString();
        }
    }
}

TEST(Highlighting, LaysTheFormatsOnTheBlocksWithoutEditing) {
    CodeEditor editor;
    int changes = 0;
    QObject::connect(&editor, &QPlainTextEdit::textChanged, [&changes] { ++changes; });
    SetEditorBytes(editor, "Y.ECHO.x\r\nNOPE");
    editor.FinishDeferredWork();
    EXPECT_EQ(changes, 1) << "the text was set once; styling is no change";
    EXPECT_FALSE(editor.document()->isUndoAvailable());
    const ScriptStyles styles = ScriptStyles::For(editor.palette());
    EXPECT_EQ(Line(editor, 1).layout()->formats(), LineFormats(u"Y.ECHO.x", false, styles));
    EXPECT_EQ(Line(editor, 2).layout()->formats(), LineFormats(u"NOPE", true, styles));
    EXPECT_EQ(EditorBytes(editor), "Y.ECHO.x\r\nNOPE");

    // Typing in an argument leaves the line's formats alone, so only that line is drawn again.
    const auto before = Line(editor, 1).layout()->formats();
    QTextCursor end(Line(editor, 1));
    end.movePosition(QTextCursor::EndOfBlock);
    end.insertText("yz");
    EXPECT_EQ(Line(editor, 1).layout()->formats(), before);
}

class ShownEditor : public ::testing::Test {
protected:
    ShownEditor() {
        editor.resize(420, 240);
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }
    QPoint LineCentre(int number) {
        const QRect rect = editor.cursorRect(QTextCursor(Line(editor, number)));
        return {rect.left() + 2, rect.center().y()};
    }
    CodeEditor editor;
};

TEST_F(ShownEditor, GutterNumbersTheLinesAndMarksARejectedOneWithItsReason) {
    SetEditorBytes(editor, "ECHO.one\r\nCOPY.only-source\r\nECHO.three");
    editor.FinishDeferredWork();
    LineNumberGutter& gutter = editor.Gutter();
    EXPECT_EQ(gutter.geometry().right() + 1, editor.viewport()->geometry().left());
    const QImage image = gutter.grab().toImage();
    const auto markedRow = [&](int number) {
        const int y = LineCentre(number).y();
        for (int x = 0; x < image.width() / 2; ++x) {
            if (image.pixelColor(x, y) == LineNumberGutter::MarkColour()) return true;
        }
        return false;
    };
    EXPECT_FALSE(markedRow(1));
    EXPECT_TRUE(markedRow(2));
    EXPECT_FALSE(markedRow(3));

    const QPoint at(gutter.width() / 4, LineCentre(2).y());
    QHelpEvent help(QEvent::ToolTip, at, gutter.mapToGlobal(at));
    QApplication::sendEvent(&gutter, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "No destination file entry!");
    QToolTip::hideText();

    // The underline tells the same over the text itself.
    const QString tip = editor.ToolTipAt(LineCentre(2) + QPoint(60, 0));
    EXPECT_EQ(tip, "No destination file entry!");
    EXPECT_EQ(editor.ToolTipAt(LineCentre(3) + QPoint(80, 0)), "") << "an accepted argument";
}

TEST_F(ShownEditor, HoverOverACommandWordExplainsIt) {
    SetEditorBytes(editor, "Y.TIMER.3\r\nDEL.");
    editor.FinishDeferredWork();
    // The middle of a character of a line, in viewport pixels.
    const auto at = [this](int line, int column) {
        QTextCursor cursor(Line(editor, line));
        cursor.setPosition(cursor.position() + column);
        const QRect left = editor.cursorRect(cursor);
        cursor.movePosition(QTextCursor::NextCharacter);
        return QPoint((left.left() + editor.cursorRect(cursor).left()) / 2, left.center().y());
    };
    const QString tip = editor.ToolTipAt(at(1, 4));
    EXPECT_TRUE(tip.startsWith("TIMER.  Waits")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Example: TIMER.3")) << tip.toStdString();
    EXPECT_EQ(editor.ToolTipAt(at(1, 7)), tip) << "its full stop is part of the word";
    EXPECT_EQ(editor.ToolTipAt(at(1, 1)), "") << "the prefix is no command word";
    EXPECT_EQ(editor.ToolTipAt(at(1, 8)), "") << "nor is the argument";
    const QString rejected = editor.ToolTipAt(at(2, 1));
    EXPECT_TRUE(rejected.startsWith("Must enter file name to delete.\n\nDEL.  Deletes"))
        << rejected.toStdString();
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
    editor.document()->clearUndoRedoStacks();
    Drop(editor, LineCentre(2) + QPoint(30, 0), {"/media/beach.JPG"});
    EXPECT_EQ(EditorBytes(editor),
              "TITLE.Show\r\npicture./media/beach.JPG\r\nECHO.two\r\n\r\nECHO.four");
    EXPECT_EQ(editor.textCursor().block().blockNumber(), 1);

    Drop(editor, LineCentre(4), {"/sounds/chime.wav", "/music/tune.mid", "/notes.txt"});
    EXPECT_EQ(EditorBytes(editor),
              "TITLE.Show\r\npicture./media/beach.JPG\r\nECHO.two\r\n"
              "playwave./sounds/chime.wav\r\nplaymidi./music/tune.mid\r\nECHO.four");

    editor.undo();
    EXPECT_EQ(EditorBytes(editor),
              "TITLE.Show\r\npicture./media/beach.JPG\r\nECHO.two\r\n\r\nECHO.four");
    editor.undo();
    EXPECT_EQ(EditorBytes(editor), text);

    // Below the last line the line goes after it.
    Drop(editor, QPoint(20, editor.viewport()->height() - 5), {"/a.midi"});
    EXPECT_EQ(EditorBytes(editor), text + "\r\nplaymidi./a.midi");
}

// A name with a line break would split the line that names it: that file is refused, named,
// and the others of the drop go in.
TEST_F(ShownEditor, ADroppedNameWithALineBreakIsRefused) {
    SetEditorBytes(editor, "ECHO.keep");
    QStringList refused;
    QObject::connect(&editor, &CodeEditor::DropRefused,
                     [&refused](const QString& path) { refused << path; });
    Drop(editor, LineCentre(1), {"/pics/new\nline.png", "/s/a\rb.wav", "/pics/\u0414.png"});
    EXPECT_EQ(refused, (QStringList{"/pics/new\nline.png", "/s/a\rb.wav"}));
    EXPECT_EQ(EditorBytes(editor), "picture./pics/\xD0\x94.png\r\nECHO.keep");
}

TEST_F(ShownEditor, ADroppedScriptIsHandedOnToBeOpened) {
    SetEditorBytes(editor, "ECHO.keep");
    QStringList opened;
    QObject::connect(&editor, &CodeEditor::ScriptDropped,
                     [&opened](const QString& path) { opened << path; });
    Drop(editor, LineCentre(1), {"/pics/a.png", "/scripts/Show.QVX"});
    EXPECT_EQ(opened, QStringList{"/scripts/Show.QVX"});
    EXPECT_EQ(EditorBytes(editor), "ECHO.keep") << "opening is the file commands' job";
}

TEST_F(ShownEditor, OtherDropsAreTheTextBoxsOwn) {
    SetEditorBytes(editor, "");
    QMimeData mime;
    mime.setText("echo.dragged");
    QDragEnterEvent enter(LineCentre(1), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(editor.viewport(), &enter);
    QDropEvent drop(LineCentre(1), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(editor.viewport(), &drop);
    EXPECT_EQ(EditorBytes(editor), "echo.dragged");
}

TEST_F(ShownEditor, ContextMenuPutsTheEntriesFromItsListAboveQtsOwn) {
    QAction first("First"), second("Second");
    editor.AddContextEntries({&second});
    editor.AddContextEntries({&first, nullptr}, 0);
    std::unique_ptr<QMenu> menu(editor.BuildContextMenu(LineCentre(1)));
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? "-" : action->text().section('\t', 0, 0));
    }
    ASSERT_GE(texts.size(), 5);
    EXPECT_EQ(texts.mid(0, 4), (QStringList{"First", "-", "Second", "-"}));
    EXPECT_TRUE(texts.contains("&Undo")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("&Paste")) << texts.join('|').toStdString();
}

}  // namespace
}  // namespace corvelle::testing
