// The printing module's entry; see platform/printing_module.h.
#include "platform/printing_module.h"

#include <QtGlobal>

#include "platform/printing/qt_text_printer.h"

extern "C" Q_DECL_EXPORT corvelle::TextPrinter* corvelle_make_text_printer(
    std::function<QPrinter&()> printer) {
    return new corvelle::QtTextPrinter(std::move(printer));
}

// The entry is looked up by name; this keeps its type and name in step with the declaration.
[[maybe_unused]] static constexpr corvelle::MakeTextPrinterEntry kEntry =
    &corvelle_make_text_printer;
