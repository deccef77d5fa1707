#include "platform/loaded_text_printer.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/printing_module.h"
#include "platform/text_codec.h"

namespace corvelle {

LoadedTextPrinter::LoadedTextPrinter(QStringList moduleFolders, std::function<QPrinter&()> printer)
    : moduleFolders_(std::move(moduleFolders)), printer_(std::move(printer)) {}

// The printer's code is the module's: it goes before the module could.
LoadedTextPrinter::~LoadedTextPrinter() = default;

PrintOutcome LoadedTextPrinter::PrintText(const std::string& editorText,
                                          const std::string& jobName) {
    if (!Load()) return {PrintOutcome::Kind::Failed, problem_};
    return loaded_->PrintText(editorText, jobName);
}

bool LoadedTextPrinter::Load() {
    if (loaded_) return true;
    QString error;
    for (const QString& folder : std::as_const(moduleFolders_)) {
        module_.setFileName(QDir(folder).filePath(kPrintingModuleName));
        if (module_.load()) break;
        error = module_.errorString();
    }
    if (!module_.isLoaded()) {
        problem_ = "The printing module could not be loaded: " + FromQString(error);
        return false;
    }
    const auto make =
        reinterpret_cast<MakeTextPrinterEntry>(module_.resolve(kMakeTextPrinterEntry));
    if (make == nullptr) {
        problem_ = "The printing module could not be loaded: " + FromQString(module_.errorString());
        return false;
    }
    loaded_.reset(make(printer_));
    return true;
}

QStringList ProgramModuleFolders() {
    const QString own = QCoreApplication::applicationDirPath();
    return {own, QDir(own).filePath(QStringLiteral(CORVELLE_MODULES_FROM_PROGRAM))};
}

}  // namespace corvelle
