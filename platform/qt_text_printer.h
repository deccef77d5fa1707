#pragma once
#include <functional>

#include "platform/text_printer.h"

class QPrinter;

namespace corvelle {

// Prints on a QPrinter in its own default font, page size and margins. Lines wider than the
// page wrap; a long text goes on over further pages. No header, footer or page number.
class QtTextPrinter : public TextPrinter {
public:
    // The printer is asked for only when printing: making one asks the print server.
    explicit QtTextPrinter(std::function<QPrinter&()> printer) : printer_(std::move(printer)) {}
    std::string PrintText(const std::string& editorText) override;

private:
    std::function<QPrinter&()> printer_;
};

}  // namespace corvelle
