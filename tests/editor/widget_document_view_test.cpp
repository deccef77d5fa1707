#include "editor/widget_document_view.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "editor/editor_text.h"
#include "editor/file_commands.h"
#include "engine/script_encoding.h"
#include "tests/support/fake_platform.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/native_title.h"

namespace corvelle {
namespace {

using testing::TempFolder;

// Counts the events of one type that reach a widget.
class EventCounter : public QObject {
public:
    explicit EventCounter(QEvent::Type type) : type_(type) {}
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) ++count;
        return false;
    }

private:
    QEvent::Type type_;
};

class WidgetDocumentViewTest : public ::testing::Test {
protected:
    WidgetDocumentViewTest() {
        window.setCentralWidget(editor);
        QObject::connect(editor, &QPlainTextEdit::textChanged,
                         [this] { commands.OnTextChanged(); });
    }

    QMainWindow window;
    QPlainTextEdit* editor = new QPlainTextEdit(&window);
    std::string status;
    WidgetDocumentView view{window, *editor, [this](const std::string& s) { status = s; }};
    testing::Transcript log;
    testing::FakeBoxes boxes{log};
    testing::FakeSystem system{log};
    DocumentState document;
    std::string startupArgument;
    FileCommands commands{document, startupArgument, view, boxes, boxes, system};
    TempFolder folder;
};

TEST_F(WidgetDocumentViewTest, SettingTheSameTextIsNoChange) {
    QSignalSpy changes(editor, &QPlainTextEdit::textChanged);
    const auto changed = [&](const std::string& text) {
        const qsizetype before = changes.count();
        view.SetEditorText(text);
        return changes.count() > before;
    };
    EXPECT_TRUE(changed("a\r\nb\nc"));
    EXPECT_FALSE(changed("a\r\nb\nc"));
    EXPECT_TRUE(changed("a\r\nb\nd"));  // same length, other text
    EXPECT_TRUE(changed(""));
    EXPECT_FALSE(changed(""));
}

TEST_F(WidgetDocumentViewTest, AppendedTextJoinsTheLinesAndCannotBeUndone) {
    view.SetEditorText("");
    view.AppendEditorText("one\nstill one");
    view.AppendEditorText("\r\ntwo\r\n");
    EXPECT_EQ(view.EditorText(), "one\nstill one\r\ntwo\r\n");
    EXPECT_EQ(editor->textCursor().position(), 0);  // the cursor stays at the top
    EXPECT_EQ(editor->document()->blockCount(), 3);
    EXPECT_FALSE(editor->document()->isUndoAvailable());
    EXPECT_TRUE(editor->document()->isUndoRedoEnabled());
}

// Pieces that go in below the lines on screen are not painted, and the scroll bars learn of
// them only now and then; a piece on screen must be painted, and at the end of a load the scroll
// bars must have the range they have for the whole text set at once.
TEST_F(WidgetDocumentViewTest, AppendedPiecesReachTheScreenAndTheScrollBars) {
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    EventCounter paints(QEvent::Paint);
    editor->viewport()->installEventFilter(&paints);

    view.SetEditorText("line 0");
    QCoreApplication::processEvents();
    const int before = paints.count;
    view.AppendEditorText("\r\nline 1\r\nline 2");
    QCoreApplication::processEvents();
    EXPECT_GT(paints.count, before) << "lines added on screen were not painted";

    // A long load in small pieces, one of which holds the widest line.
    std::string whole = "line 0";
    for (int line = 1; line < 500; ++line) {
        whole += "\r\nline " + std::to_string(line) + (line == 321 ? " and a longer tail" : "");
    }
    commands.SetLoadPacing({256, std::chrono::milliseconds(0)});
    commands.LoadEditorText(whole);
    EXPECT_EQ(view.EditorText(), whole);

    QPlainTextEdit reference;
    reference.setLineWrapMode(QPlainTextEdit::NoWrap);
    reference.setFixedSize(editor->size());
    reference.setFont(editor->font());
    reference.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reference));
    SetEditorBytes(reference, whole);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->verticalScrollBar()->maximum(), reference.verticalScrollBar()->maximum());
    EXPECT_EQ(editor->verticalScrollBar()->pageStep(), reference.verticalScrollBar()->pageStep());
    EXPECT_EQ(editor->horizontalScrollBar()->maximum(), reference.horizontalScrollBar()->maximum());
    EXPECT_EQ(editor->verticalScrollBar()->value(), 0);
}

TEST_F(WidgetDocumentViewTest, CaptionPointerAndReadOnlyReachTheWidgets) {
    view.SetCaption("Corvelle - [c:\\x.qvx]");
    EXPECT_EQ(window.windowTitle(), "Corvelle - [c:\\x.qvx]");
    view.SetBusyPointer(true);
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(editor->viewport()->cursor().shape(), Qt::WaitCursor);
    view.SetBusyPointer(false);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(editor->viewport()->cursor().shape(), Qt::IBeamCursor);
    view.SetEditorReadOnly(true);
    EXPECT_TRUE(editor->isReadOnly());
    view.SetStatusText("*");
    EXPECT_EQ(status, "*");
}

// Open into the real text box and Save back: a lone LF and the bytes 0x80 to 0xFF come out as
// they went in, and only the final line end is added.
// A file name may hold what Qt would take for its modified mark: the caption shows it as written.
TEST_F(WidgetDocumentViewTest, TheCaptionShowsAPathExactlyAsWritten) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const char* caption : {"Corvelle - [/home/me/My [*] Notes.qvx]", "Corvelle - [x.qvx]"}) {
        view.SetCaption(caption);
        QCoreApplication::processEvents();
        EXPECT_EQ(testing::NativeTitle(window), caption);
    }
}

TEST_F(WidgetDocumentViewTest, OpenAndSaveThroughTheTextBoxKeepEveryByte) {
    std::string high;
    for (int b = 0x80; b <= 0xFF; ++b) high += static_cast<char>(b);
    const std::string contents = "title.caf\xE9\r\necho.a\nb\r\n" + high + "\r\nlast";
    const std::string path = folder.Path("bytes.qvx");
    TempFolder::WriteBytes(path, contents);
    commands.SetLoadPacing({16, std::chrono::milliseconds(0)});
    boxes.fileChoices.push_back(path);

    commands.OpenScript();
    EXPECT_EQ(view.EditorText(), Windows1252ToUtf8(contents));
    EXPECT_EQ(editor->document()->blockCount(), 4);
    EXPECT_TRUE(document.documentSaved);
    EXPECT_EQ(status, "");
    EXPECT_FALSE(editor->isReadOnly());

    ASSERT_TRUE(commands.SaveScript());
    EXPECT_EQ(TempFolder::ReadBytes(path), contents + "\r\n");

    // Typing marks the document changed, as the text box's change signal runs the rule.
    editor->insertPlainText("x");
    EXPECT_FALSE(document.documentSaved);
    EXPECT_EQ(status, "*");
}

// A UTF-8 script with its mark, in a folder named in Cyrillic: the text box shows its letters,
// a lone LF survives, and Save writes the same bytes, mark included.
TEST_F(WidgetDocumentViewTest, AUtf8ScriptShowsItsLettersAndSavesBackWhole) {
    const std::string contents =
        "\xEF\xBB\xBF"
        "echo.\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\r\n"
        "title.\xE9\x9F\xB3\xE6\xA5\xBD\nx\r\n";
    const std::string path = folder.MakeFolder("\xD0\x94\xD0\xBE\xD0\xBC") + "/s.qvx";
    TempFolder::WriteBytes(path, contents);
    boxes.fileChoices.push_back(path);
    commands.OpenScript();
    EXPECT_EQ(editor->document()->firstBlock().text(), QString::fromUtf8("echo.Привет мир"));
    EXPECT_EQ(editor->document()->lastBlock().text(), QString::fromUtf8("title.音楽\u2028x"));
    EXPECT_EQ(EncodingName(document.encoding), "UTF-8 with BOM");
    ASSERT_TRUE(commands.SaveScript());
    EXPECT_EQ(TempFolder::ReadBytes(path), contents);
}

}  // namespace
}  // namespace corvelle
