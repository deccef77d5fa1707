#pragma once
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/program_module.h"
#include "platform/seam/text_printer.h"

class QPrinter;

namespace corvelle {

// The program's printer, from the printing module (platform/printing_module.h), which it loads
// from the first of moduleFolders that holds it when the first job is printed. Without the
// module every job fails, and says why.
class LoadedTextPrinter : public TextPrinter {
public:
    LoadedTextPrinter(QStringList moduleFolders, std::function<QPrinter&()> printer);
    ~LoadedTextPrinter() override;
    LoadedTextPrinter(const LoadedTextPrinter&) = delete;
    LoadedTextPrinter& operator=(const LoadedTextPrinter&) = delete;

    PrintOutcome PrintText(const std::string& editorText, const std::string& jobName) override;

private:
    std::function<QPrinter&()> printer_;
    ProgramModule module_;
    std::unique_ptr<TextPrinter> loaded_;
};

}  // namespace corvelle
