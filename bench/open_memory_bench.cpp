// The peak memory that opening a script takes, per byte of the file: Open into the editor, the
// protected open into the editor, and the protected run. Each is measured in a process of its
// own, from its memory just before to its peak. The figure for the editor is what the limit on
// what Open takes is sized by (ScriptOpenPeakPerByte); the run's is its two copies of the text.
#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/chosen_file.h"
#include "editor/code_editor.h"
#include "editor/document_state.h"
#include "editor/file_commands.h"
#include "editor/script_file.h"
#include "editor/widget_document_view.h"
#include "platform/text_codec.h"
#include "protection/protected_file.h"
#include "protection/protected_open.h"
#include "protection/protection_state.h"

namespace {

using namespace corvelle;

// Each line of the status file is a name, padding and a number in kB. stoul skips the padding and
// stops at the unit, so "VmRSS:    2048 kB" gives 2048 * 1024 = 2,097,152 bytes. A field that no
// line starts with gives 0.
std::size_t MemoryFigure(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::stoul(line.substr(std::strlen(field))) * 1024;
    }
    return 0;
}

// Writing 5 brings VmHWM down to the current resident size, so a later reading leaves out peaks
// from start-up. The temporary stream closes within the statement, which flushes the write before
// the function returns.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Whole lines are added until the size is reached, so the result runs a little over the bytes
// asked for; main divides by text.size() for that reason. The last line has no line end.
std::string ScriptOf(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        text += "ECHO.Line " + std::to_string(100000 + i) + " of a long script, all ok\r\n";
    }
    return text + "ECHO.end";
}

// QSaveFile writes to a temporary file, and the target path gets the bytes only at commit.
void Write(const std::string& path, const std::string& bytes) {
    QSaveFile file(ToQString(path));
    file.open(QIODevice::WriteOnly);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.commit();
}

// One measurement in this process: prints the peak's growth in bytes.
int Child(const char* mode, const std::string& path) {
    QMainWindow window;
    auto* editor = new CodeEditor(&window);
    window.setCentralWidget(editor);
    window.show();
    // The window's first showing is handled here, so that its memory falls before the baseline and
    // not into the growth.
    QApplication::processEvents();
    bench::ChosenFile platform;
    platform.path = path;
    // Must match the password main encodes the protected script with.
    platform.password = "edit";
    WidgetDocumentView view(window, *editor, nullptr, nullptr);
    DocumentState document;
    std::string startupArgument = std::strcmp(mode, "run") == 0 ? path : "";
    FileCommands files(document, startupArgument, view, platform, platform, platform);
    ProtectionState state;
    ProtectedOpen open(state, document, startupArgument, view, files,
                       {platform, platform, platform, [](std::string_view) {}});
    // The reset and the baseline come after all the setup and right before the work, so the
    // difference covers the opening alone.
    ResetPeak();
    const std::size_t before = MemoryFigure("VmRSS:");
    if (std::strcmp(mode, "open") == 0) {
        files.OpenScriptFile(path);
    } else if (std::strcmp(mode, "protected") == 0) {
        open.OpenCodeProtectedFile();
    } else {
        open.RunCodeProtectedFile();
    }
    // Events that the opening left queued run before the peak is read, so their memory counts too.
    QApplication::processEvents();
    // PeakPerByte reads the whole of standard output as one number, so nothing else may be printed
    // there.
    std::printf("%zu\n", MemoryFigure("VmHWM:") - before);
    return 0;
}

// A fresh process for each figure keeps memory held from one measurement out of the next. Growth
// of 160 MB for a 64 MB script gives 2.5.
double PeakPerByte(const char* program, const char* mode, const std::string& path,
                   std::size_t bytes) {
    QProcess child;
    // Standard output stays captured for the figure, while the child's errors still reach the
    // terminal.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {"--child", mode, ToQString(path)});
    child.waitForFinished(-1);
    const double grown = QString::fromUtf8(child.readAllStandardOutput()).trimmed().toDouble();
    return grown / static_cast<double>(bytes);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The child branch comes before any files are made; it uses the path the parent passes.
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2], argv[3]);
    QTemporaryDir dir;
    const std::string plain = FromQString(dir.path()) + "/big.qvx";
    const std::string protectedPath = FromQString(dir.path()) + "/big.qCP";
    std::printf("Limit on what Open takes here: %s, sized by %.1f bytes of peak a byte\n",
                TooLargeToEdit(EditableSizeLimit()).c_str(), ScriptOpenPeakPerByte());
    for (const std::size_t megabytes : {64u, 256u}) {
        const std::string text = ScriptOf(megabytes << 20);
        Write(plain, text);
        const EncodedFile encoded = EncodeProtectedScript({"edit", "", text});
        if (!encoded.ok()) return 1;
        Write(protectedPath,
              encoded.lines[0] + "\r\n" + encoded.lines[1] + "\r\n" + encoded.lines[2] + "\r\n");
        const double open = PeakPerByte(argv[0], "open", plain, text.size());
        // Divided by the size of the plain script, not of the encoded file, so the three figures
        // compare directly.
        const double opened = PeakPerByte(argv[0], "protected", protectedPath, text.size());
        const double run = PeakPerByte(argv[0], "run", protectedPath, text.size());
        std::printf(
            "%3zu MB script: Open %.2f, protected open %.2f (limit %.1f) %s, "
            "protected run %.2f (limit 2.5) %s bytes of peak a byte\n",
            megabytes, open, opened, ScriptOpenPeakPerByte(),
            std::max(open, opened) <= ScriptOpenPeakPerByte() ? "ok" : "OVER", run,
            run <= 2.5 ? "ok" : "OVER");
        // Shows the 64 MB result before the longer 256 MB round, even when output goes to a pipe.
        std::fflush(stdout);
    }
    return 0;
}
