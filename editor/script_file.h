#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/script_encoding.h"

namespace corvelle {

// A script file is Windows-1252 or UTF-8 (engine/script_encoding.h); in memory its text is
// UTF-8. A line ends at CR LF or at a lone CR; a lone LF is part of its line; the last line may
// have no line end. Paths are UTF-8, the file system's own bytes.

struct ScriptFileResult {
    bool ok = false;
    std::string text;           // the lines joined by CR LF, no line end after the last
    FileEncoding encoding;      // how the file was read, and so is written back
    std::size_t lineCount = 0;  // tells an empty file (0) from one empty line (1)
    std::string error;          // why the file could not be read, when !ok
};

struct ScriptWriteResult {
    bool ok = false;
    std::string error;  // why the file could not be written, when !ok
};

// The lines of a file's contents joined by CR LF.
std::string JoinScriptLines(std::string_view contents, std::size_t* lineCount = nullptr);
// The same in the contents' own buffer, which is kept when every line ends in CR LF already.
void JoinScriptLinesInPlace(std::string& contents, std::size_t* lineCount = nullptr);

// The largest file that is taken into the editor, in bytes: one whose opening peaks at a quarter
// of the memory.
std::uint64_t EditableSizeLimit();
// Bytes of memory that opening a script into the editor takes at its peak, a byte of the file.
double ScriptOpenPeakPerByte();

// Why a file of that many bytes is not taken into the editor: larger than limit, which is named,
// or (limit 0) more than the memory left could hold.
std::string TooLargeToEdit(std::uint64_t bytes, std::uint64_t limit = 0);

// Reads a whole script. A folder, a missing file, a failed read, a file larger than maxBytes and
// one that memory cannot hold are errors.
ScriptFileResult ReadScriptFile(const std::string& path,
                                std::uint64_t maxBytes = EditableSizeLimit());
// The same, with the bytes as they are (a protected file's enciphered lines): the text holds
// the file's own bytes and encoding is left as it is.
ScriptFileResult ReadFileLines(const std::string& path,
                               std::uint64_t maxBytes = EditableSizeLimit());

// Reads a script from an open descriptor to its end, whatever it is: standard input, a pipe, a
// terminal. For the command line, where no window waits while it blocks. The descriptor stays
// open.
ScriptFileResult ReadScriptStream(int descriptor, std::uint64_t maxBytes = EditableSizeLimit());

// Reads a script named on the command line: the name's bytes are the system's own, "-" is
// standard input, and pipes and terminals are read to their end. A folder is an error.
ScriptFileResult ReadNamedScript(const std::string& name);

// The absolute folder of a script's file, which the script's relative paths resolve against.
std::string FolderOfScript(const std::string& path);

// The offset of the first character of text that encoding cannot hold; npos when it holds all.
std::size_t FirstUnencodable(std::string_view text, FileEncoding encoding);

// Writes the editor text followed by CR LF, in encoding (a mark first when it has one); a text
// that encoding cannot hold whole is an error, with nothing written. A regular file is replaced
// as ReplaceFileContents does, so a failed write leaves the old contents in place; a character
// device (a terminal, /dev/null) is written directly because it cannot be replaced.
ScriptWriteResult WriteScriptFile(const std::string& path, std::string_view editorText,
                                  FileEncoding encoding = {});

// Writes the parts one after the other, in the same way.
using FileParts = std::initializer_list<std::string_view>;
ScriptWriteResult WriteFileParts(const std::string& path, FileParts parts);

}  // namespace corvelle
