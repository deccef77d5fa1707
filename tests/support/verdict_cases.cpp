/*
 * Holds a fixed table of script lines with the verdict expected on them and hands it out as a
 * read-only view. The rows cover comments, unknown commands, conditional prefixes, missing
 * parameters and bytes beyond ASCII.
 */
#include "tests/support/verdict_cases.h"

namespace corvelle::testing {

namespace {

// The number decides whether a conditional line is looked into: with 6, "Y.letters" fails and
// "N.letters" passes unchecked; with 7 it is the reverse, and with 0 both pass. In the row that
// starts with \xE9 the letter c is written \x63, because a plain c would be read as a further
// digit of the escape.
constexpr VerdictCase kCases[] = {
    {";anything at all", 0, "OK", nullptr},
    {" ;blank first", 0, "FAIL", nullptr},
    {"echo.hello", 0, "OK", nullptr},
    {"ECHO", 0, "FAIL", nullptr},
    {"ECHOES.", 0, "FAIL", nullptr},
    {"", 0, "OK", nullptr},
    {"Y.ECHO.x", 0, "OK", nullptr},
    {"N.ECHO.x", 0, "OK", nullptr},
    {"Y.letters", 0, "OK", nullptr},
    {"Y.ECHO.x", 6, "OK", nullptr},
    {"Y.letters", 6, "FAIL", nullptr},
    {"N.letters", 6, "OK", nullptr},
    {"N.letters", 7, "FAIL", nullptr},
    {"Y.letters", 7, "OK", nullptr},
    {"Y.", 6, "FAIL", nullptr},
    {"Y.", 0, "OK", nullptr},
    {"Y.", 7, "OK", nullptr},
    {"Y.;text", 6, "FAIL", nullptr},
    {"FONT.Arial", 0, "OK", nullptr},
    {"y.font.Arial", 6, "OK", nullptr},
    {"TIMER.ten", 0, "OK", nullptr},
    {"SIZE.", 0, "OK", nullptr},
    {"PICTURE.", 0, "OK", nullptr},
    {"CDTRACK.3", 0, "OK", nullptr},
    {"CDTRACK. 5", 0, "OK", nullptr},
    {"CDTRACK.2 go", 0, "OK", nullptr},
    {"CDTRACK.-1", 0, "OK", nullptr},
    {"CDTRACK..5", 0, "OK", nullptr},
    {"CDTRACK.0.4", 0, "OK", nullptr},
    {"CDTRACK.", 0, "FAIL", nullptr},
    {"CDTRACK.0", 0, "FAIL", nullptr},
    {"CDTRACK.word", 0, "FAIL", nullptr},
    {"COPY.file", 0, "FAIL", "No destination file entry!"},
    {"COPY.,file", 0, "FAIL", "No source file entry!"},
    {"COPY.file,", 0, "FAIL", "No destination file entry!"},
    {"COPY.a,b", 0, "OK", nullptr},
    {"COPY. , ", 0, "OK", nullptr},
    {"COPY.a,b,c", 0, "OK", nullptr},
    {"DEL.", 0, "FAIL", "Must enter file name to delete."},
    {"DEL.x.txt", 0, "OK", nullptr},
    {"del.X.TXT", 0, "OK", nullptr},
    {"Y.DEL.", 6, "FAIL", "Must enter file name to delete."},
    {"N.DEL.", 6, "OK", nullptr},
    {"SHOWIFN.", 0, "OK", nullptr},
    {"HIDEIFN.", 0, "OK", nullptr},
    {"SHOW.", 0, "OK", nullptr},
    {"HIDE.", 0, "OK", nullptr},
    {"SHOWI.", 0, "FAIL", nullptr},
    {"\xE9\x63ho.", 0, "FAIL", nullptr},
    {"echo.caf\xE9 \x80 \xFF", 0, "OK", nullptr},
};

}  // namespace

// The view points at a static array, so it stays valid for the whole run of the program and takes
// its length from the table.
std::span<const VerdictCase> VerdictCases() {
    return kCases;
}

}  // namespace corvelle::testing
