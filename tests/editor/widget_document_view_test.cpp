#include "editor/widget_document_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "editor/code_editor.h"
#include "editor/editor_text.h"
#include "editor/file_commands.h"
#include "engine/script_encoding.h"
#include "tests/support/fake_platform.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/native_title.h"
#include "tests/support/window_wait.h"

namespace corvelle {
namespace {

using testing::TempFolder;

class WidgetDocumentViewTest : public ::testing::Test {
protected:
    WidgetDocumentViewTest() {
        window.setCentralWidget(editor);
        QObject::connect(editor, &QsciScintilla::textChanged, [this] { commands.OnTextChanged(); });
        actions.addAction(&save);
    }

    QMainWindow window;
    CodeEditor* editor = new CodeEditor(&window);
    QActionGroup actions{&window};
    QAction save{"Save"};
    std::string status;
    WidgetDocumentView view{window, *editor, &actions,
                            [this](const std::string& s) { status = s; }};
    testing::Transcript log;
    testing::FakeBoxes boxes{log};
    testing::FakeSystem system{log};
    DocumentState document;
    std::string startupArgument;
    FileCommands commands{document, startupArgument, view, boxes, boxes, system};
    TempFolder folder;
};

TEST_F(WidgetDocumentViewTest, SettingTheSameTextIsNoChange) {
    QSignalSpy changes(editor, &QsciScintilla::textChanged);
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
    int line = -1, index = -1;
    editor->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0) << "the caret stays at the top";
    EXPECT_EQ(index, 0);
    EXPECT_EQ(ScriptLineCount(*editor), 3);
    EXPECT_FALSE(editor->isUndoAvailable());
}

// A load in pieces ends with the whole text, at the top, and with the window's commands back.
TEST_F(WidgetDocumentViewTest, ALoadInPiecesKeepsTheCommandsOutOfUseUntilItsEnd) {
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testing::kWindowWaitMs));
    std::string whole = "line 0";
    for (int line = 1; line < 500; ++line) whole += "\r\nline " + std::to_string(line);
    commands.SetLoadPacing({256, {}});
    // A timer that fires in every event pass the load gives.
    int passes = 0;
    bool typingRefused = true;
    QTimer pass;
    pass.setInterval(0);
    QObject::connect(&pass, &QTimer::timeout, [&] {
        ++passes;
        typingRefused = typingRefused && editor->isReadOnly() && !save.isEnabled();
    });
    pass.start();
    commands.LoadEditorText(whole);
    pass.stop();
    EXPECT_EQ(view.EditorText(), whole);
    EXPECT_GT(passes, 10);
    EXPECT_TRUE(typingRefused);
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_TRUE(save.isEnabled());
    EXPECT_EQ(editor->firstVisibleLine(), 0);

    // An action put out of use by its own command stays so after a load.
    save.setEnabled(false);
    commands.LoadEditorText(whole);
    EXPECT_FALSE(save.isEnabled());
}

TEST_F(WidgetDocumentViewTest, CaptionPointerAndReadOnlyReachTheWidgets) {
    view.SetCaption("Corvelle - [c:\\x.qvx]");
    EXPECT_EQ(window.windowTitle(), "Corvelle - [c:\\x.qvx]");
    view.SetBusyPointer(true);
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(Sci(*editor, QsciScintillaBase::SCI_GETCURSOR), QsciScintillaBase::SC_CURSORWAIT);
    view.SetBusyPointer(false);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Sci(*editor, QsciScintillaBase::SCI_GETCURSOR), QsciScintillaBase::SC_CURSORNORMAL);
    view.SetLoading(true);
    EXPECT_TRUE(editor->isReadOnly());
    EXPECT_FALSE(save.isEnabled());
    view.SetLoading(false);
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_TRUE(save.isEnabled());
    view.SetStatusText("*");
    EXPECT_EQ(status, "*");
}

// Open into the real text box and Save back: a lone LF and the bytes 0x80 to 0xFF come out as
// they went in, and only the final line end is added.
// A file name may hold what Qt would take for its modified mark: the caption shows it as written.
TEST_F(WidgetDocumentViewTest, TheCaptionShowsAPathExactlyAsWritten) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testing::kWindowWaitMs));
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
    commands.SetLoadPacing({16});
    boxes.fileChoices.push_back(path);

    commands.OpenScript();
    EXPECT_EQ(view.EditorText(), Windows1252ToUtf8(contents));
    EXPECT_EQ(ScriptLineCount(*editor), 4);
    EXPECT_EQ(editor->lines(), 5) << "the lone LF breaks its line on screen";
    EXPECT_TRUE(document.documentSaved);
    EXPECT_EQ(status, "");
    EXPECT_FALSE(editor->isReadOnly());

    ASSERT_TRUE(commands.SaveScript());
    EXPECT_EQ(TempFolder::ReadBytes(path), contents + "\r\n");

    // Typing marks the document changed, as the text box's change signal runs the rule.
    editor->insert("x");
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
    EXPECT_EQ(editor->text(0), QString::fromUtf8("echo.Привет мир\r\n"));
    EXPECT_EQ(editor->text(1), QString::fromUtf8("title.音楽\n"));
    EXPECT_EQ(editor->text(2), QString::fromUtf8("x"));
    EXPECT_EQ(EncodingName(document.encoding), "UTF-8 with BOM");
    ASSERT_TRUE(commands.SaveScript());
    EXPECT_EQ(TempFolder::ReadBytes(path), contents);
}

}  // namespace
}  // namespace corvelle
