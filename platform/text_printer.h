#pragma once
#include <string>

namespace corvelle {

// The program's one printer.
class TextPrinter {
public:
    virtual ~TextPrinter() = default;
    // Prints the editor text (UTF-8, lines joined by CR LF) as one job, one printed
    // line per line, laid out by the printer. Empty when the job went out, else why it did not.
    virtual std::string PrintText(const std::string& editorText) = 0;
};

}  // namespace corvelle
