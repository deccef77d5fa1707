/*
 * Passes print jobs to a text printer that the module's entry makes at the first job and that
 * serves the later ones too.
 */
#include "platform/loaded_text_printer.h"

#include "platform/printing_module.h"

namespace corvelle {

LoadedTextPrinter::LoadedTextPrinter(QStringList moduleFolders, std::function<QPrinter&()> printer)
    : printer_(std::move(printer)), module_(std::move(moduleFolders), kPrintingModuleName) {}

// The printer's code is the module's, which stays loaded.
LoadedTextPrinter::~LoadedTextPrinter() = default;

PrintOutcome LoadedTextPrinter::PrintText(const std::string& editorText,
                                          const std::string& jobName) {
    if (!loaded_) {
        const auto make =
            reinterpret_cast<MakeTextPrinterEntry>(module_.Entry(kMakeTextPrinterEntry));
        // loaded_ stays empty here, so the next job asks the module again.
        if (make == nullptr) return {PrintOutcome::Kind::Failed, module_.Problem()};
        // printer_ is handed over uncalled; loaded_ owns the printer made.
        loaded_.reset(make(printer_));
    }
    return loaded_->PrintText(editorText, jobName);
}

}  // namespace corvelle
