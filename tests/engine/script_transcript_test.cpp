// Runs every tests/scripts/*.qvx through the run driver on the recording fake and compares the
// transcript with the script's "; expect:" lines.
//
// Directives, each a comment line of its own (removed before the script runs):
//   ; expect: LINE       one expected transcript line, in order
//   ; check              run in check mode (Syntax Check) instead of a run
//   ; answers: 6 7       message box answers, in order
//   ; events: tick*2 click key 27 notify 1
//   ; lastAnswer: 6      the answer left by an earlier question
//   ; trace: status     also record the main window's status text and pointer
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sstream>

#include "tests/support/fake_platform.h"

namespace corvelle::testing {
namespace {

struct ScriptCase {
    std::string name;
    std::string text;
    std::vector<std::string> expected;
    bool check = false;
    bool traceStatus = false;
    std::vector<int> answers;
    std::string events;
    int lastAnswer = 0;
};

bool TakeDirective(const std::string& line, const std::string& word, std::string* value) {
    const std::string prefix = "; " + word;
    if (line.rfind(prefix, 0) != 0) return false;
    *value = line.substr(prefix.size());
    if (!value->empty() && value->front() == ':') value->erase(0, 1);
    if (!value->empty() && value->front() == ' ') value->erase(0, 1);
    return true;
}

ScriptCase Parse(const std::string& name, const std::string& bytes) {
    ScriptCase c;
    c.name = name;
    std::vector<std::string> scriptLines;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string value;
        if (TakeDirective(line, "expect:", &value)) {
            c.expected.push_back(value);
        } else if (line == "; check") {
            c.check = true;
        } else if (line == "; trace: status") {
            c.traceStatus = true;
        } else if (TakeDirective(line, "answers:", &value)) {
            std::istringstream numbers(value);
            for (int answer; numbers >> answer;) c.answers.push_back(answer);
        } else if (TakeDirective(line, "events:", &value)) {
            c.events += value + " ";
        } else if (TakeDirective(line, "lastAnswer:", &value)) {
            c.lastAnswer = std::stoi(value);
        } else {
            scriptLines.push_back(line);
        }
    }
    for (std::size_t i = 0; i < scriptLines.size(); ++i) {
        c.text += scriptLines[i];
        if (i + 1 < scriptLines.size()) c.text += "\r\n";
    }
    return c;
}

std::vector<ScriptCase> LoadCases() {
    std::vector<ScriptCase> cases;
    const QDir folder(QStringLiteral(CORVELLE_SOURCE_DIR "/tests/scripts"));
    for (const QString& file : folder.entryList({"*.qvx"}, QDir::Files, QDir::Name)) {
        QFile f(folder.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        cases.push_back(Parse(file.chopped(4).toStdString(), bytes.toStdString()));
    }
    return cases;
}

void PrintTo(const ScriptCase& c, std::ostream* out) {
    *out << c.name;
}

class ScriptTranscript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptTranscript, MatchesExpectedCalls) {
    const ScriptCase& c = GetParam();
    FakePlatform fake;
    fake.mainWindow.logStatus = c.traceStatus;
    fake.run.lastAnswer = static_cast<std::int16_t>(c.lastAnswer);
    fake.run.checkBeforeRun = false;
    fake.boxes.answers.assign(c.answers.begin(), c.answers.end());
    fake.Queue(c.events);
    fake.Run(c.text, c.check);
    std::vector<std::string> actual = fake.log.Lines();
    if (!c.traceStatus) {
        std::erase_if(actual,
                      [](const std::string& l) { return l.rfind("form1.pointer", 0) == 0; });
    }
    std::string want, got;
    for (const auto& l : c.expected) want += l + "\n";
    for (const auto& l : actual) got += l + "\n";
    EXPECT_EQ(got, want) << "script " << c.name;
    EXPECT_TRUE(fake.system.events.empty()) << "events left over in " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTranscript, ::testing::ValuesIn(LoadCases()),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST(ScriptTranscript, FindsTheScripts) {
    EXPECT_FALSE(LoadCases().empty());
}

}  // namespace
}  // namespace corvelle::testing
