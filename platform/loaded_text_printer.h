#pragma once
#include <QLibrary>
#include <QStringList>
#include <functional>
#include <memory>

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
    // Loads the module and makes the printer once; false, with problem_ set, when it cannot.
    bool Load();

    QStringList moduleFolders_;
    std::function<QPrinter&()> printer_;
    QLibrary module_;
    std::unique_ptr<TextPrinter> loaded_;
    std::string problem_;
};

// Where the program's modules are: beside the program (in the build tree), else in the folder
// they are installed in, found from the program's own, so that an installed tree may be moved.
QStringList ProgramModuleFolders();

}  // namespace corvelle
