#pragma once
#include <QLibrary>
#include <QStringList>
#include <string>

namespace corvelle {

// A module of the program's own (libcorvelle-NAME.so): a part whose libraries are loaded only
// when it is first used, so that a start of the program that does not use it does not wait for
// them. It is loaded from the first of the folders that holds it; once loaded it stays.
class ProgramModule {
public:
    ProgramModule(QStringList folders, const char* name);

    // The named entry of the module, which is loaded first; nullptr when it cannot be, and
    // Problem() says why.
    QFunctionPointer Entry(const char* entry);
    const std::string& Problem() const { return problem_; }

private:
    QStringList folders_;
    QString name_;
    QLibrary library_;
    std::string problem_;
};

// Where the program's modules are: beside the program (in the build tree), else in the folder
// they are installed in, found from the program's own, so that an installed tree may be moved.
QStringList ProgramModuleFolders();

}  // namespace corvelle
