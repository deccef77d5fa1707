// Writes the man page from its template, with the COMMANDS section made from the command table:
// the page names every command word with its help and example exactly as the editor shows them.
//   corvelle_man_page TEMPLATE OUTPUT
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/command_table.h"

namespace {

constexpr std::string_view kPlace = "@CORVELLE_COMMANDS@\n";

// Text as roff shows it: a backslash is an escape and a hyphen a minus sign, and a line that
// starts with a full stop or an apostrophe would be taken for a request.
std::string Roff(std::string_view text) {
    std::string out;
    if (!text.empty() && (text.front() == '.' || text.front() == '\'')) out += "\\&";
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

std::string CommandsSection() {
    std::string section;
    for (const corvelle::CommandEntry& command : corvelle::CommandTable()) {
        section += ".TP\n\\fB" + Roff(command.word) + "\\fR\n" + Roff(command.help) +
                   "\n.br\nExample: \\fB" + Roff(command.example) + "\\fR\n";
    }
    return section;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: corvelle_man_page TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    std::string page = read.str();
    const std::size_t at = page.find(kPlace);
    if (!in || at == std::string::npos) {
        std::cerr << argv[1] << ": no " << kPlace.substr(0, kPlace.size() - 1) << " line\n";
        return 1;
    }
    page.replace(at, kPlace.size(), CommandsSection());
    std::ofstream out(argv[2], std::ios::binary);
    out << page;
    out.close();
    return out ? 0 : 1;
}
