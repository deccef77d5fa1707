#include "protection/protected_format.h"

#include <gtest/gtest.h>

#include "editor/script_file.h"
#include "protection/protected_file.h"
#include "tests/support/file_fixtures.h"

namespace corvelle {
namespace {

using testing::TempFolder;
using Kind = FormatProblem::Kind;
using Part = FormatProblem::Part;

const CipherKey kKey = MakeCipherKey("QWERTYUIOPASDFGHJKLZ");

// The lines of a file's bytes, as the reader sees them.
DecodedFile Decode(const std::string& bytes, const CipherKey& key = kKey) {
    std::size_t lines = 0;
    const std::string joined = JoinScriptLines(bytes, &lines);
    return DecodeProtectedFile(joined, lines, key);
}

std::string Bytes(const EncodedFile& file) {
    return file.lines[0] + "\r\n" + file.lines[1] + "\r\n" + file.lines[2] + "\r\n";
}

// Edit password "Pw", no run password, text "ECHO.a" CR LF "BEEP.", worked out by hand.
const std::string kGoldenFile =
    "\x8C\x9C\x89\x9B\xA8\xA9\xA8\xA0\x8C\xA0\xB8\r\n"
    "\x8C\xA9\x9A\xA0\xA4\xAC\xAC\x86\r\n"
    "\x96\x9A\x8D\xA1\x82\xBA\x62\x53\x91\x95\x86\xA3\x72\r\n";

TEST(ProtectedFormat, WritesThreeEncipheredLinesByteForByte) {
    TempFolder folder;
    const std::string path = folder.Path("golden.qCP");
    const EncodedFile encoded = EncodeProtectedFile({"Pw", "", "ECHO.a\r\nBEEP."}, kKey);
    ASSERT_TRUE(encoded.ok());
    ASSERT_TRUE(WriteProtectedFile(path, encoded).ok);
    EXPECT_EQ(TempFolder::ReadBytes(path), kGoldenFile);

    const ProtectedReadResult read = ReadProtectedFile(path, kKey);
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(read.file.valid);
    EXPECT_EQ(read.file.storedEditLine, ";EDITPSW=Pw");
    EXPECT_EQ(read.file.storedRunLine, ";RUNPSW=");  // exactly: the file has no run password
    EXPECT_EQ(read.file.text, "ECHO.a\r\nBEEP.");
    EXPECT_EQ(read.file.dropped, 0u);
}

TEST(ProtectedFormat, RoundTripsOnRealFilesWithThisBuildsKey) {
    TempFolder folder;
    const struct {
        ProtectedContent content;
    } cases[] = {
        {{"", "", ""}},
        {{"Secret", "RunMe", "TITLE.Show\r\nECHO.\xA3 5 \xA5\r\n\r\nTIMER.3"}},
        {{"a b", "", std::string(100, 'x') + "\r\n" + std::string(45, '\xA5')}},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Path("file.qcp");
        const EncodedFile encoded = EncodeProtectedFile(c.content);
        ASSERT_TRUE(encoded.ok());
        ASSERT_TRUE(WriteProtectedFile(path, encoded).ok);
        const std::string bytes = TempFolder::ReadBytes(path);
        // Three lines whatever the script holds: every enciphered code is 65 or more.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3) << c.content.text;
        const ProtectedReadResult read = ReadProtectedFile(path);
        ASSERT_TRUE(read.ok && read.file.valid);
        EXPECT_EQ(StoredEditPassword(read.file), c.content.editPassword);
        EXPECT_EQ(StoredRunPassword(read.file), c.content.runPassword);
        EXPECT_EQ(read.file.text, c.content.text);
    }
}

TEST(ProtectedFormat, RefusesWhatWouldNotComeBackWhole) {
    const struct {
        ProtectedContent content;
        Kind kind;
        Part part;
        std::size_t line;
        unsigned char character;
    } cases[] = {
        {{"ok", "ok", "ECHO.a\r\nECHO.b"}, Kind::None, Part::Text, 0, 0},
        {{"pa#s", "", "x"}, Kind::EndMark, Part::EditPassword, 0, '#'},
        {{"", "#", "x"}, Kind::EndMark, Part::RunPassword, 0, '#'},
        {{"", "", "ECHO.a\r\nECHO.b\r\nECHO.#3"}, Kind::EndMark, Part::Text, 3, '#'},
        {{"\xFF", "", "x"}, Kind::Unencipherable, Part::EditPassword, 0, 0xFF},
        {{"", "r\xC8", "x"}, Kind::Unencipherable, Part::RunPassword, 0, 0xC8},
        {{"", "", "ECHO.a\r\nECHO.\xFF#"}, Kind::Unencipherable, Part::Text, 2, 0xFF},
        {{"", "", "ECHO.a\r\n#\xFF"}, Kind::EndMark, Part::Text, 2, '#'},
        // 166 fits under the first key letter, not under the twentieth ("Z").
        {{"", "", "\xA6" + std::string(18, 'a') + "\xA6"},
         Kind::Unencipherable,
         Part::Text,
         1,
         0xA6},
    };
    for (const auto& c : cases) {
        const EncodedFile encoded = EncodeProtectedFile(c.content, kKey);
        EXPECT_EQ(encoded.problem.kind, c.kind) << c.content.text;
        if (c.kind == Kind::None) continue;
        EXPECT_EQ(encoded.problem.part, c.part) << c.content.text;
        EXPECT_EQ(encoded.problem.line, c.line) << c.content.text;
        EXPECT_EQ(encoded.problem.character, c.character) << c.content.text;
        for (const std::string& line : encoded.lines) EXPECT_TRUE(line.empty());
    }
}

TEST(ProtectedFormat, ProblemMessagesNameTheLineButNoPasswordCharacter) {
    FormatProblem text{Kind::Unencipherable, Part::Text, 7, 0xFF, {}};
    EXPECT_EQ(DescribeFormatProblem(text),
              "During encryption there was an error.\nThe character \"\xC3\xBF\" (code 255) in "
              "line 7 cannot be stored in a protected file.\nNothing was saved.");
    // One the code page lacks is named by its code point.
    FormatProblem lacking{Kind::Unencipherable, Part::Text, 2, 0, "\xCE\xA9"};
    EXPECT_NE(DescribeFormatProblem(lacking).find("\"\xCE\xA9\" (U+03A9) in line 2"),
              std::string::npos);
    FormatProblem mark{Kind::EndMark, Part::Text, 3, '#', {}};
    EXPECT_NE(DescribeFormatProblem(mark).find("Line 3 holds a \"#\""), std::string::npos);
    FormatProblem password{Kind::Unencipherable, Part::RunPassword, 0, 0xC8, {}};
    const std::string message = DescribeFormatProblem(password);
    EXPECT_NE(message.find("run password"), std::string::npos);
    EXPECT_EQ(message.find('\xC8'), std::string::npos);
    EXPECT_EQ(message.find("200"), std::string::npos);
}

TEST(ProtectedFormat, ReadsWhatIsNotAProtectedFileAsInvalid) {
    const struct {
        std::string bytes;
        bool valid;
        std::size_t dropped;
    } cases[] = {
        // A plain script: its first line deciphers with characters out of range.
        {"ECHO.Hello world.\r\nBEEP.\r\n", false, 5},
        // One line only: line 2 is missing.
        {kGoldenFile.substr(0, 13), false, 0},
        // Line 2 without its prefix.
        {kGoldenFile.substr(0, 13) + "ECHO.x\r\n", false, 4},
        // An empty file has no header to check; no password will match it.
        {"", true, 0},
    };
    for (const auto& c : cases) {
        const DecodedFile file = Decode(c.bytes);
        EXPECT_EQ(file.valid, c.valid) << c.bytes;
        EXPECT_EQ(file.dropped, c.dropped) << c.bytes;
        EXPECT_TRUE(file.text.empty());
    }
    const DecodedFile empty = Decode("");
    EXPECT_FALSE(PasswordMatches(empty.storedEditLine, kEditLinePrefix, ""));
    EXPECT_FALSE(PasswordMatches(empty.storedRunLine, kRunLinePrefix, ""));
}

TEST(ProtectedFormat, AFileWrittenWithAnotherKeyIsInvalid) {
    const EncodedFile encoded = EncodeProtectedFile({"Pw", "", "ECHO.a"}, kKey);
    const DecodedFile file = Decode(Bytes(encoded), MakeCipherKey("ZZZZZZZZZZZZZZZZZZZZ"));
    EXPECT_FALSE(file.valid);
}

// Lines after line 2 are one body, joined without separators and deciphered as one text.
TEST(ProtectedFormat, LaterLinesJoinIntoTheBody) {
    const std::string body = EncryptText("ECHO.one\r\nECHO.two", kKey).text;
    const std::string split = kGoldenFile.substr(0, 23) + body.substr(0, 5) + "\r\n" +
                              body.substr(5, 3) + "\r" + body.substr(8) + "\r\n";
    const DecodedFile file = Decode(split);
    ASSERT_TRUE(file.valid);
    EXPECT_EQ(file.text, "ECHO.one\r\nECHO.two");
    // The text ends at its first "#", even when the file holds more.
    const std::string cut = kGoldenFile.substr(0, 23) + EncryptText("ECHO.a#ECHO.b", kKey).text;
    EXPECT_EQ(Decode(cut).text, "ECHO.a");
}

// A typed answer is UTF-8: its characters match the stored Windows-1252 ones, and a character
// beyond the code page matches none (it must not stand in for another, as a substitute did).
TEST(ProtectedFormat, TypedAnswersMatchByTheirCharacters) {
    const struct {
        std::string stored;
        std::string answer;
        bool matches;
    } cases[] = {
        {";EDITPSW=pw\x80x", "PW\xE2\x82\xACX", true},
        {";EDITPSW=caf\xE9", "CAF\xC3\x89", true},
        {";EDITPSW=pw\x1A\x80x", "PW\xD0\x96\xE2\x82\xACX", false},
        {";EDITPSW=pw\x80x", "pw\xCE\xA9\xE2\x82\xACx", false},
        {";EDITPSW=caf\xE9", "caf\xE9", false},  // not UTF-8: no character at all
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnswerMatches(c.stored, kEditLinePrefix, c.answer), c.matches) << c.answer;
    }
}

TEST(ProtectedFormat, PasswordsMatchWholeAndWithoutRegardToCase) {
    const struct {
        std::string stored;
        std::string answer;
        bool matches;
    } cases[] = {
        {";EDITPSW=Secret", "secret", true},
        {";EDITPSW=Secret", "SECRET", true},
        {";EDITPSW=Secret", "Secre", false},
        {";EDITPSW=Secret", "Secret ", false},
        {";EDITPSW=", "", true},
        {";EDITPSW=", "x", false},
        {";EDITPSW=x", "", false},
        {";EDITPSW=caf\xE9", "CAF\xC9", true},  // Windows-1252 letters too
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PasswordMatches(c.stored, kEditLinePrefix, c.answer), c.matches)
            << c.stored << " / " << c.answer;
    }
    EXPECT_EQ(StoredEditPassword(Decode(kGoldenFile)), "Pw");
}

}  // namespace
}  // namespace corvelle
