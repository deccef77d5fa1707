/*
 * Tries each folder in turn until the module loads, then looks up the entry in it, keeping the
 * reason if either step fails.
 */
#include "platform/program_module.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/text_codec.h"

namespace corvelle {

// QLibrary adds the system's prefix and suffix: "printing" becomes corvelle-printing here and
// libcorvelle-printing.so on disk.
ProgramModule::ProgramModule(QStringList folders, const char* name)
    : folders_(std::move(folders)),
      name_(QStringLiteral("corvelle-") + QString::fromLatin1(name)) {}

QFunctionPointer ProgramModule::Entry(const char* entry) {
    QString error = QStringLiteral("no folder to look in");
    for (const QString& folder : std::as_const(folders_)) {
        // Also true at once on later calls, which go straight to resolve().
        if (library_.isLoaded()) break;
        library_.setFileName(QDir(folder).filePath(name_));
        if (!library_.load()) error = library_.errorString();
    }
    if (!library_.isLoaded()) {
        problem_ =
            "The module " + FromQString(name_) + " could not be loaded: " + FromQString(error);
        return nullptr;
    }
    const QFunctionPointer found = library_.resolve(entry);
    // Success leaves problem_ as it was, so read it only after a nullptr.
    if (found == nullptr) problem_ = FromQString(library_.errorString());
    return found;
}

QStringList ProgramModuleFolders() {
    // Needs the QCoreApplication object to exist already.
    const QString own = QCoreApplication::applicationDirPath();
    return {own, QDir(own).filePath(QStringLiteral(CORVELLE_MODULES_FROM_PROGRAM))};
}

}  // namespace corvelle
