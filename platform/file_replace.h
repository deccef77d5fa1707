#pragma once
#include <QString>
#include <functional>

class QFileDevice;

namespace corvelle {

// Writes a file's new contents into out; false when a write failed, with out's error set or
// *error filled in.
using ContentsWriter = std::function<bool(QFileDevice& out, QString* error)>;

struct ReplaceResult {
    bool ok = false;
    QString error;  // why the file was not written, and what became of its old contents
};

// Gives a regular file (missing or existing, a link followed) new contents. It is written
// through a temporary file beside it, so a failed write leaves the old file as it was. Where
// the folder takes no temporary file but the file itself may be written, it is written in
// place: its old contents are kept in memory and as a copy in the user's cache folder first,
// and put back when the write fails; the copy is left there, and named in the error, only
// when they cannot be put back.
ReplaceResult ReplaceFileContents(const QString& path, const ContentsWriter& write);

// The folder in which the old contents of a file written in place are kept while it is written.
QString KeptCopiesFolder();

}  // namespace corvelle
