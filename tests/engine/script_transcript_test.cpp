// Runs every tests/scripts/*.qvx through the run driver on the recording fake and compares the
// transcript with the script's "; expect:" lines.
//
// Each "; expect: LINE" stands right after the script line that causes it, in order; the ones
// above the first script line are what the run does before it. The run driver shows every line
// it carries out in the status bar, which is how the transcript is cut at the lines. The runner
// adds the standard end of a run (or of a check) after the last line, unless the script says
// "; own ending" and writes out how it ends.
//
// Other directives, each a comment line of its own (removed before the script runs):
//   ; check              run in check mode (Syntax Check) instead of a run
//   ; answers: 6 7       message box answers, in order
//   ; events: tick*2 click key 27 notify 1
//   ; lastAnswer: 6      the answer left by an earlier question
//   ; trace: status     also record the main window's status texts and pointer
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sstream>

#include "tests/support/fake_platform.h"

namespace corvelle::testing {
namespace {

using Lines = std::vector<std::string>;

struct ScriptLine {
    std::string text;
    Lines expected;  // what carrying out the line does
};

struct ScriptCase {
    std::string name;
    Lines before;  // what the run does before its first line
    std::vector<ScriptLine> lines;
    bool check = false;
    bool traceStatus = false;
    bool ownEnding = false;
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
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string value;
        if (TakeDirective(line, "expect:", &value)) {
            (c.lines.empty() ? c.before : c.lines.back().expected).push_back(value);
        } else if (line == "; check") {
            c.check = true;
        } else if (line == "; trace: status") {
            c.traceStatus = true;
        } else if (line == "; own ending") {
            c.ownEnding = true;
        } else if (TakeDirective(line, "answers:", &value)) {
            std::istringstream numbers(value);
            for (int answer; numbers >> answer;) c.answers.push_back(answer);
        } else if (TakeDirective(line, "events:", &value)) {
            c.events += value + " ";
        } else if (TakeDirective(line, "lastAnswer:", &value)) {
            c.lastAnswer = std::stoi(value);
        } else {
            c.lines.push_back({line, {}});
        }
    }
    return c;
}

std::string ScriptText(const ScriptCase& c) {
    std::string text;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += c.lines[i].text;
    }
    return text;
}

// How every run that gets to its end finishes: the windows emptied and hidden, a check's verdict,
// the device stopped and closed, and with the status traced the pointer and the "~".
Lines StandardEnding(const ScriptCase& c) {
    Lines end{"output.clear", "output.hide", "viewpic.hide"};
    if (c.check) end.push_back("msgbox 64 \"CHECK OK\" \"Syntax appears to be OK.\"");
    end.insert(end.end(), {"mci.command stop", "mci.command close"});
    if (c.traceStatus) {
        end.insert(end.begin(), "form1.pointer default");
        end.push_back("form1.status \"~\"");
    }
    return end;
}

// The transcript laid out as the script is: each line followed by what it did, indented.
struct Laidout {
    Lines before;
    std::vector<Lines> perLine;
    Lines ending;

    std::string Text(const ScriptCase& c) const {
        std::string text;
        const auto add = [&text](const Lines& calls) {
            for (const std::string& call : calls) text += "    " + call + "\n";
        };
        add(before);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            text += std::to_string(i + 1) + ": " + c.lines[i].text + "\n";
            add(perLine[i]);
        }
        if (!c.ownEnding) text += "(end of the run)\n";
        add(ending);
        return text;
    }
};

Laidout Expected(const ScriptCase& c) {
    Laidout expected{c.before, {}, {}};
    for (const ScriptLine& line : c.lines) expected.perLine.push_back(line.expected);
    if (!c.ownEnding) expected.ending = StandardEnding(c);
    return expected;
}

// Cuts the transcript where the status bar shows the next script line; the other status and
// pointer calls stay in only when the script traces them. The standard ending, when the run
// ends with it, is set apart.
Laidout Actual(const ScriptCase& c, const Lines& calls) {
    Laidout actual{{}, std::vector<Lines>(c.lines.size()), {}};
    Lines* group = &actual.before;
    std::size_t next = 0;
    for (const std::string& call : calls) {
        bool marker = false;
        for (std::size_t i = next; i < c.lines.size() && !marker; ++i) {
            if (call == "form1.status " + Quote(c.lines[i].text)) {
                group = &actual.perLine[i];
                next = i + 1;
                marker = true;
            }
        }
        const bool windowCall =
            call.rfind("form1.status", 0) == 0 || call.rfind("form1.pointer", 0) == 0;
        if (!marker && (!windowCall || c.traceStatus)) group->push_back(call);
    }
    const Lines end = StandardEnding(c);
    if (!c.ownEnding && group->size() >= end.size() &&
        std::equal(end.begin(), end.end(), group->end() - static_cast<long>(end.size()))) {
        group->resize(group->size() - end.size());
        actual.ending = end;
    }
    return actual;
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
    fake.run.lastAnswer = static_cast<std::int16_t>(c.lastAnswer);
    fake.run.checkBeforeRun = false;
    fake.boxes.answers.assign(c.answers.begin(), c.answers.end());
    fake.Queue(c.events);
    fake.Run(ScriptText(c), c.check);
    EXPECT_EQ(Actual(c, fake.log.Lines()).Text(c), Expected(c).Text(c)) << "script " << c.name;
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
