#pragma once
#include <string>

namespace corvelle {

// How a print job ended.
struct PrintOutcome {
    enum class Kind {
        Printed,    // the job went out
        Waiting,    // the job went out, but waits in its queue: reason says why
        Cancelled,  // the user cancelled it while it was being made; nothing went out
        Failed,     // nothing went out: reason says why
    };
    Kind kind = Kind::Printed;
    std::string reason;
};

// The program's one printer.
class TextPrinter {
public:
    virtual ~TextPrinter() = default;
    // Prints the editor text (UTF-8, lines joined by CR LF) as one job named jobName, one
    // printed line per line, laid out by the printer.
    virtual PrintOutcome PrintText(const std::string& editorText, const std::string& jobName) = 0;
};

}  // namespace corvelle
