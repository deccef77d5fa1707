#pragma once
#include <functional>

#include "platform/seam/text_printer.h"

class QPrinter;

namespace corvelle {

// Prints on a QPrinter in the application's font, inside the printer's printable area and at
// least 15 mm from each edge of the paper. Lines wider than the page wrap; a long text goes on
// over further pages, each printed line on one page only. No header, footer or page number.
// A job that takes longer than half a second shows its progress, with Cancel.
class QtTextPrinter : public TextPrinter {
public:
    // The printer is asked for only when printing: making one asks the print server.
    explicit QtTextPrinter(std::function<QPrinter&()> printer) : printer_(std::move(printer)) {}
    PrintOutcome PrintText(const std::string& editorText, const std::string& jobName) override;

private:
    std::function<QPrinter&()> printer_;
};

}  // namespace corvelle
