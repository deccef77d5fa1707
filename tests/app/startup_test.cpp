/*
 * Starts the real Program with different start-up arguments and checks what the editor, the
 * document state, the disk and the fake's log hold afterwards. TestProgram takes the argument, and
 * Start then decides: it returns true when the editor stays open, with an empty document or a
 * loaded script, and false when the program is to end, because the path failed or because a
 * protected script was run. The loading tests write raw bytes, compare the editor's text in UTF-8
 * and mostly save again to see the same bytes return. Anything the program should find, such as a
 * file or an event filter, has to be in place before Start.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "app/program.h"
#include "editor/file_commands.h"
#include "editor/form1.h"
#include "engine/script_encoding.h"
#include "protection/protected_file.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/test_program.h"

namespace corvelle::testing {
namespace {

TEST(Startup, WithoutArgumentShowsAnEmptyUntitledEditor) {
    TestProgram test;
    Program& program = test.program;
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(program.form1->isVisible());
    // The name in the title is for show: hasFileName stays false, as checked below.
    EXPECT_EQ(program.form1->windowTitle(), "Corvelle - [Untitled.qvx]");
    EXPECT_TRUE(program.form1->Text1()->text().isEmpty());
    EXPECT_TRUE(program.document.documentSaved);
    EXPECT_FALSE(program.document.hasFileName);
}

TEST(Startup, LoadsANamedScriptByteForByte) {
    QTemporaryDir dir;
    const QString path = dir.filePath("three.qvx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ECHO.one\r\nECHO.t\xE9o, comma\r\nBEEP.\r\n");
    // QFile buffers its writes, so the file is closed before the program reads it.
    file.close();
    TestProgram test(path.toStdString());
    Program& program = test.program;
    ASSERT_TRUE(program.Start());
    // The byte 0xE9 becomes the two UTF-8 bytes C3 A9. The final CR LF ends the third line and
    // opens no empty fourth one, so the editor's text stops at "BEEP.".
    EXPECT_EQ(program.form1->EditorText(), "ECHO.one\r\nECHO.t\xC3\xA9o, comma\r\nBEEP.");
    EXPECT_EQ(program.form1->windowTitle(), "Corvelle - [" + path + "]");
    EXPECT_TRUE(program.document.documentSaved);
    EXPECT_TRUE(program.document.hasFileName);
    EXPECT_EQ(program.document.documentPath, path.toStdString());
    // The argument is used up once the script is loaded.
    EXPECT_TRUE(program.startupArgument.empty());
    EXPECT_EQ(program.form1->DocumentFolder(), dir.path().toStdString());
    // Saved again without an edit, the file comes back byte for byte.
    ASSERT_TRUE(program.form1->Files().SaveScript());
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("ECHO.one\r\nECHO.t\xE9o, comma\r\nBEEP.\r\n"));
}

// Named on the command line in a folder whose name is Cyrillic, a script named in CJK opens in
// its encoding, shown in the status bar, with its folder as the script's, and saves back whole.
TEST(Startup, LoadsAScriptInAFolderNamedBeyondWindows1252) {
    // Each case gives the bytes on disk, the editor's text in UTF-8 and the label in the status
    // bar. The mark at the start of the first file is not part of its text, and the byte 0x80 in
    // the second is the euro sign of Windows-1252, E2 82 AC in UTF-8.
    const struct {
        QByteArray bytes;
        std::string text;
        const char* encoding;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "echo.\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\ntitle."
         "\xE9\x9F\xB3\xE6\xA5\xBD\r\n",
         "echo.\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\ntitle.\xE9\x9F\xB3\xE6\xA5\xBD",
         "UTF-8 with BOM"},
        {"echo.caf\xE9 \x80\r\n", "echo.caf\xC3\xA9 \xE2\x82\xAC", "Windows-1252"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8("Дом")));
        const QString folder = dir.filePath(QString::fromUtf8("Дом"));
        const QString path = folder + QString::fromUtf8("/音楽.qvx");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // The argument is passed as a command line would carry it, in the bytes of the file
        // system's encoding.
        TestProgram test(QFile::encodeName(path).toStdString());
        Program& program = test.program;
        ASSERT_TRUE(program.Start()) << test.fake.log.Joined();
        EXPECT_EQ(program.form1->EditorText(), c.text);
        EXPECT_EQ(program.form1->windowTitle(), "Corvelle - [" + path + "]");
        EXPECT_EQ(program.form1->findChild<QLabel*>("EncodingText")->text(), c.encoding);
        EXPECT_EQ(program.form1->DocumentFolder(), QFile::encodeName(folder).toStdString());
        ASSERT_TRUE(program.form1->Files().SaveScript());
        QFile again(path);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        // The save has to put back what the editor does not show: the UTF-8 mark in the first case
        // and the final CR LF in both.
        EXPECT_EQ(again.readAll(), c.bytes);
    }
}

TEST(Startup, ABinaryFileLoadsAndRunsAsBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("binary.bin");
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    // The length is given because the literal holds zero bytes. With the 256 values before it the
    // file has 267 bytes, and a zero must not end the text early.
    bytes += QByteArray("\0\0ECHO.a\0b", 11);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    TestProgram test(path.toStdString());
    Program& program = test.program;
    ASSERT_TRUE(program.Start());
    // CR ends a line (here CR alone), so the text is the bytes with CR turned into CR LF.
    std::string expected(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The single CR, value 13, is followed by 14 and not by an LF, so it counts as a line end of
    // its own. The LF, value 10, comes before it and stays as it is.
    expected.replace(expected.find('\r'), 1, "\r\n");
    EXPECT_EQ(program.form1->EditorText(), Windows1252ToUtf8(expected));
}

TEST(Startup, APathThatCannotBeOpenedEndsTheProgram) {
    QTemporaryDir dir;
    // A missing file and a folder fail alike and bring up the same box.
    for (const QString& path : {dir.filePath("missing.qvx"), dir.path()}) {
        TestProgram test(path.toStdString());
        EXPECT_FALSE(test.program.Start());
        // Comparing the whole filtered log shows that exactly one box came up.
        EXPECT_EQ(test.fake.log.Filter({"msgbox"}),
                  std::vector<std::string>{
                      "msgbox 0 \"Tavrin 98\" \"Problem with file.  File may not exist.\""});
        EXPECT_FALSE(test.form1().isVisible());
    }
}

// Counts the times a widget is shown.
struct ShowCount : QObject {
    int shows = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shows;
        // False lets the event go on to the widget, so counting does not change how it behaves.
        return false;
    }
};

// A protected file runs with the editor never shown, and the program ends.
TEST(Startup, AProtectedScriptRunsWithTheEditorNeverShown) {
    TempFolder folder;
    // The mixed case of the extension still marks the file as protected.
    const std::string path = folder.Path("show.QcP");
    // The second value, the run password, is empty, so the run starts without a password box, as
    // the last check confirms.
    ASSERT_TRUE(WriteProtectedFile(path, EncodeProtectedFile({"e", "", "ECHO.ran"})).ok);
    TestProgram test(path);
    ShowCount editor;
    // The filter is installed before Start so that even a brief appearance is counted, which a
    // look at isVisible afterwards would miss.
    test.form1().installEventFilter(&editor);
    // False here does not mean failure: the script has run, and no editor is to stay open.
    EXPECT_FALSE(test.program.Start());
    EXPECT_GE(test.ends, 1);
    EXPECT_EQ(editor.shows, 0);
    // The editor, never shown, is not handed a copy of the text: the run holds it.
    EXPECT_EQ(test.form1().EditorText(), "");
    EXPECT_EQ(test.program.document.documentPath, path);
    EXPECT_EQ(test.fake.log.Filter({"msgbox", "passwordbox"}), std::vector<std::string>{});
}

TEST(Startup, AProtectedScriptThatCannotBeReadEndsTheProgram) {
    TestProgram test("/tmp/missing-protected-script.QCP");
    EXPECT_FALSE(test.program.Start());
    EXPECT_FALSE(test.form1().isVisible());
    // The log writes the line break inside the box's text as a backslash and an n, hence the
    // doubled backslash. The second line of the text is the system's own reason.
    EXPECT_EQ(test.fake.log.Filter({"msgbox"}),
              std::vector<std::string>{
                  "msgbox 16 \"SYSTEM CANCELED:\" \"Due to invalid/corrupted .qCP file.\\n"
                  "No such file or directory.\""});
    EXPECT_EQ(test.ends, 1);
}

}  // namespace
}  // namespace corvelle::testing
