#pragma once
#include <functional>

class QPrinter;

namespace corvelle {

class TextPrinter;

// Printing links the print server's client library, whose load (with its encryption, Kerberos
// and service discovery libraries) cost the start-up of a program that had printed nothing yet
// about a tenth of its time. So the printer lives in a module of its own, loaded when the first
// job is printed. The module's one entry makes the printer that prints on the QPrinter that
// printer() returns; the caller owns it, and keeps the module loaded while it lives.
using MakeTextPrinterEntry = TextPrinter* (*)(std::function<QPrinter&()> printer);
inline constexpr const char* kMakeTextPrinterEntry = "corvelle_make_text_printer";
// The module is libcorvelle-printing.so.
inline constexpr const char* kPrintingModuleName = "printing";

}  // namespace corvelle
