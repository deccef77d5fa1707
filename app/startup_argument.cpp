/*
 * Turns argv into one CommandLine in two passes. ReadWords first sorts the arguments into options
 * and names and checks each option on its own; then ModeOf picks the action, and ForChecks or
 * ForRuns decides whether the remaining options and names fit it. Errors travel as text: the first
 * one found ends the reading and comes back as a UsageError action, so nothing is printed here.
 * The usage, help and version texts are returned as strings too.
 */
#include "app/startup_argument.h"

#include <array>
#include <optional>
#include <string_view>

namespace corvelle {

namespace {

using Action = CommandLine::Action;

// Count stays last: it is the number of options and sizes the arrays in Words.
enum class Option { Help, Version, Check, CheckMedia, Play, FullscreenOutput, Format, Count };

struct OptionName {
    std::string_view name;
    Option option;
};

// An option must be listed here as well as in the enum, or OptionNamed does not find it and it is
// reported as unknown.
constexpr OptionName kOptions[] = {
    {"--help", Option::Help},     {"--version", Option::Version},
    {"--check", Option::Check},   {"--check-media", Option::CheckMedia},
    {"--play", Option::Play},     {"--fullscreen-output", Option::FullscreenOutput},
    {"--format", Option::Format},
};

constexpr std::string_view kFormatPrefix = "--format=";

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The options and names as written, before they are weighed against each other.
struct Words {
    std::array<bool, static_cast<std::size_t>(Option::Count)> seen{};
    // The spellings and the format are views into argv, not copies, so a Words must not outlive
    // the argument strings.
    std::array<std::string_view, static_cast<std::size_t>(Option::Count)> spelling{};
    std::vector<std::string> names;
    std::optional<std::string_view> format;
    std::string error;

    bool Has(Option option) const { return seen[static_cast<std::size_t>(option)]; }
};

std::optional<Option> OptionNamed(std::string_view word) {
    // The prefix is tested first because the table matches whole words only, and "--format=json"
    // is not in it. A bare "--format" is found through the table, which lets TakeOption say that
    // its value is missing instead of calling it unknown.
    if (word.starts_with(kFormatPrefix)) return Option::Format;
    for (const OptionName& known : kOptions) {
        if (known.name == word) return known.option;
    }
    return std::nullopt;
}

// Notes one option; false with the error when it is unknown, malformed or given twice.
bool TakeOption(Words& words, std::string_view word) {
    const std::optional<Option> option = OptionNamed(word);
    if (!option) {
        words.error = "unknown option " + Quoted(word);
        return false;
    }
    const auto index = static_cast<std::size_t>(*option);
    if (words.seen[index]) {
        // Cutting at "=" names the option without its value: after "--format=json", a further
        // "--format=text" is reported as '--format' given twice. A word without "=" is quoted
        // whole.
        words.error = "option " + Quoted(word.substr(0, word.find('='))) + " given twice";
        return false;
    }
    words.seen[index] = true;
    words.spelling[index] = word;
    if (*option != Option::Format) return true;
    if (!word.starts_with(kFormatPrefix)) {
        words.error = "option '--format' needs a value: --format=json or --format=text";
        return false;
    }
    words.format = word.substr(kFormatPrefix.size());
    // An empty value, as in "--format=", is refused here too.
    if (*words.format != "json" && *words.format != "text") {
        words.error = "unknown format " + Quoted(*words.format) + " (json or text)";
        return false;
    }
    return true;
}

Words ReadWords(int argc, char** argv) {
    Words words;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // Only the first "--" ends the options; a second one is taken as a name. With "-- -a.qvx
        // -- b" the names are "-a.qvx", "--" and "b".
        if (!optionsEnded && word == "--") {
            // The length test makes a lone "-" a name and also keeps word[0] from being read on an
            // empty argument, which becomes a name as well.
            optionsEnded = true;
        } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            // The words read so far go back with the error set; ReadCommandLine looks at the error
            // before anything else.
            if (!TakeOption(words, word)) return words;
        } else {
            words.names.emplace_back(word);
        }
    }
    return words;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += names[i];
    }
    return joined;
}

bool EndsWithQcp(std::string_view name) {
    if (name.size() < 4) return false;
    const std::string_view end = name.substr(name.size() - 4);
    // Setting bit 0x20 turns an ASCII capital into its small letter, 'Q' (0x51) into 'q' (0x71),
    // so .qCP, .QCP and .qcp all match.
    return end[0] == '.' && (end[1] | 0x20) == 'q' && (end[2] | 0x20) == 'c' &&
           (end[3] | 0x20) == 'p';
}

CommandLine Only(Action action) {
    CommandLine line;
    line.action = action;
    return line;
}

CommandLine Usage(std::string error) {
    CommandLine line = Only(Action::UsageError);
    line.error = std::move(error);
    return line;
}

// The one mode option given, or Start; several are an error.
std::optional<Action> ModeOf(const Words& words, std::string& error) {
    std::optional<Action> mode;
    std::string_view first;
    // This table's order, not that of the command line, decides which mode an error names first:
    // "--play --check" gives "'--check' and '--play' cannot be used together".
    const std::pair<Option, Action> modes[] = {
        {Option::Check, Action::Check},
        {Option::CheckMedia, Action::CheckMedia},
        {Option::Play, Action::Play},
    };
    for (const auto& [option, action] : modes) {
        if (!words.Has(option)) continue;
        const std::string_view spelling = words.spelling[static_cast<std::size_t>(option)];
        if (mode) {
            error = Quoted(first) + " and " + Quoted(spelling) + " cannot be used together";
            return std::nullopt;
        }
        mode = action;
        first = spelling;
    }
    // No mode option is a valid result, Start; nullopt is kept for the conflict, with error filled
    // in.
    return mode ? *mode : Action::Start;
}

CommandLine ForChecks(const Words& words, Action action) {
    const char* option = action == Action::Check ? "--check" : "--check-media";
    if (words.Has(Option::FullscreenOutput)) {
        return Usage(std::string("'--fullscreen-output' cannot be used with '") + option + "'");
    }
    if (words.names.empty()) return Usage(std::string("'") + option + "' needs a FILE");
    if (action == Action::CheckMedia) {
        for (const std::string& name : words.names) {
            // Relative media paths resolve against the script's folder, which a pipe lacks.
            if (name == "-") return Usage("'--check-media' reads no standard input; name the file");
        }
    }
    CommandLine line;
    line.action = action;
    line.files = words.names;
    // Without --format the optional is empty and compares unequal to "json", so text is the
    // default.
    line.json = words.format == "json";
    return line;
}

CommandLine ForRuns(const Words& words, Action action) {
    // Even --format=text is refused here, since neither Start nor Play reports findings.
    if (words.Has(Option::Format)) {
        return Usage("'--format' works with '--check' and '--check-media' only");
    }
    CommandLine line;
    line.action = action;
    line.fullscreenOutput = words.Has(Option::FullscreenOutput);
    if (action == Action::Play) {
        // Names are not joined for --play: a file name with blanks must arrive as one argument,
        // whereas Start makes "my file.qvx" out of "my" and "file.qvx".
        if (words.names.size() != 1) return Usage("'--play' needs one FILE");
        line.startupArgument = words.names.front();
        return line;
    }
    line.startupArgument = Joined(words.names);
    // With no names the joined argument is empty and fails this test, so --fullscreen-output alone
    // is a usage error.
    if (line.fullscreenOutput && !EndsWithQcp(line.startupArgument)) {
        return Usage("'--fullscreen-output' works with '--play' or a .qCP FILE only");
    }
    return line;
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
    const Words words = ReadWords(argc, argv);
    // The order sets what wins. A bad option beats --help, but --help and then --version beat the
    // checks below, so "--help --check" shows the help although no FILE is given.
    if (!words.error.empty()) return Usage(words.error);
    if (words.Has(Option::Help)) return Only(Action::Help);
    if (words.Has(Option::Version)) return Only(Action::Version);
    std::string error;
    const std::optional<Action> mode = ModeOf(words, error);
    if (!mode) return Usage(error);
    if (*mode == Action::Check || *mode == Action::CheckMedia) return ForChecks(words, *mode);
    return ForRuns(words, *mode);
}

std::string UsageText() {
    return "Usage: corvelle [--] [FILE]\n"
           "       corvelle --play [--fullscreen-output] [--] FILE\n"
           "       corvelle --check [--format=json] [--] FILE...\n"
           "       corvelle --check-media [--format=json] [--] FILE...\n"
           "       corvelle --help | --version\n";
}

std::string HelpText() {
    // The help opens with the same forms that a usage error shows, so a change to UsageText
    // reaches both.
    return UsageText() +
           "Edit and run .qvx scripts: multimedia batch files.\n"
           "\n"
           "Without FILE the editor starts with an empty script. A FILE whose name ends in .qCP\n"
           "is a protected script: it runs at once, after its run password when it has one,\n"
           "and the program ends with the run. Any other FILE opens in the editor; all names\n"
           "together, joined by blanks, name it. After \"--\" a name may begin with \"-\".\n"
           "\n"
           "  --check              report every rejected line as FILE:LINE: error: MESSAGE\n"
           "  --check-media        report every media reference and wait as\n"
           "                       FILE:LINE: VERDICT: DETAILS starts=M:SS (when it starts)\n"
           "  --format=json        with --check or --check-media: one JSON array of findings\n"
           "  --play               run FILE without the editor; the program ends with the run\n"
           "  --fullscreen-output  with --play or a .qCP FILE: show the output full screen\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n"
           "\n"
           "--check reads standard input for a FILE of \"-\". Exit status: 0 when all is well,\n"
           "1 for rejected lines, media errors or a run stopped by a failure or Escape,\n"
           "2 for a usage error or a file that cannot be read.\n";
}

std::string VersionText() {
    return std::string("Corvelle ") + CORVELLE_VERSION + "\n";
}

}  // namespace corvelle
