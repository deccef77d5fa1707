// Protected files against plain scripts of the same text, measured side by side in one run.
#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "app/program.h"
#include "bench/bench_support.h"
#include "bench/chosen_file.h"
#include "editor/code_editor.h"
#include "editor/file_commands.h"
#include "editor/form1.h"
#include "editor/script_file.h"
#include "editor/widget_document_view.h"
#include "platform/qt_platform.h"
#include "platform/text_codec.h"
#include "protection/cipher.h"
#include "protection/protected_file.h"
#include "protection/protected_open.h"
#include "protection/protected_save.h"

using namespace corvelle;
using namespace corvelle::bench;

namespace {

// About 10 MB of script lines within the enciphering range.
std::string TenMegabyteScript() {
    std::string text;
    // The loop tests the size, not a line count. Each line is 49 bytes plus a 2-byte break, so it
    // stops after 196,079 lines at 10,000,027 bytes. Counting from 100000 keeps every number at
    // six digits and the lines equally long.
    for (int i = 0; text.size() < 10'000'000; ++i) {
        if (i > 0) text += "\r\n";
        // \xA3 is a single byte outside ASCII, so the text is not plain ASCII. The space after it
        // ends the hex escape.
        text += "ECHO.Line " + std::to_string(100000 + i) + " of a long protected script, \xA3 ok";
    }
    return text;
}

// Does not return, so a figure is printed only after the work behind it has passed its checks.
void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// The cipher alone, and the protected file write and read against the plain ones.
void BenchFiles(const std::string& text, const std::string& folder) {
    const double cipher = BestOf(5, [&] {
        // One timed go covers both directions, which is why the rate printed below counts the text
        // twice: 10 MB in 0.1 s gives 2 * 10 / 0.1 = 200 MB/s.
        return Time([&] {
            const EncipherResult enciphered = EncryptText(text);
            if (DecryptText(enciphered.text).text.size() != text.size()) Fail("cipher lost text");
        });
    });
    std::printf("cipher: encipher and decipher %.1f MB in %.1f ms (%.0f MB/s each way)\n",
                static_cast<double>(text.size()) / 1e6, cipher * 1e3,
                2 * static_cast<double>(text.size()) / 1e6 / cipher);

    const std::string plainPath = folder + "/plain.qvx";
    const std::string protectedPath = folder + "/protected.qCP";
    // Larger than any real time, so the first round's result replaces it in std::min.
    double plain = 1e300, secured = 1e300;
    // Taking turns at going first, so that neither always meets a warmer disk cache.
    for (int round = 0; round < 8; ++round) {
        const auto plainRound = [&] {
            plain = std::min(plain, Time([&] {
                                 if (!WriteScriptFile(plainPath, text).ok)
                                     Fail("plain write failed");
                                 // Comparing lengths proves the read happened at almost no cost
                                 // inside the timed part.
                                 if (ReadScriptFile(plainPath).text.size() != text.size())
                                     Fail("plain read");
                             }));
        };
        const auto protectedRound = [&] {
            secured =
                std::min(secured, Time([&] {
                             // Encoding is inside the clock, so the protected figure carries the
                             // cipher's work as well as the disk's.
                             const EncodedFile encoded = EncodeProtectedFile({"edit", "run", text});
                             if (!WriteProtectedFile(protectedPath, encoded).ok)
                                 Fail("protected write");
                             if (ReadProtectedFile(protectedPath).file.text.size() != text.size()) {
                                 Fail("protected read");
                             }
                         }));
        };
        // protectedRound stands once between two conditional calls: even rounds run plain first,
        // odd rounds run it last. Over eight rounds each goes first four times.
        if (round % 2 == 0) plainRound();
        protectedRound();
        if (round % 2 == 1) plainRound();
    }
    Report("protected file write+read of 10 MB vs plain write+read", secured, plain, 3.0);
}

// Save and open through the commands, on a real editor, as the user gets them.
void BenchCommands(const std::string& text, const std::string& folder) {
    QMainWindow window;
    // The window owns the editor once it is the central widget. The view and commands declared
    // below refer to both, and being declared later they are destroyed before them.
    auto* editor = new CodeEditor(&window);
    window.setCentralWidget(editor);
    window.resize(450, 290);
    window.show();
    // Lets the window's first showing finish here instead of inside the first timed round.
    QApplication::processEvents();

    // One object fills several constructor places, so the path and password set on it serve the
    // plain and the protected commands alike.
    ChosenFile platform;
    platform.password = "edit";
    WidgetDocumentView view(window, *editor, nullptr, nullptr);
    DocumentState document;
    std::string startupArgument;
    ProtectionState state;
    // Both passwords equal the one in platform, so it fits whichever of the two is asked for.
    state.editPassword = state.runPassword = "edit";
    FileCommands files(document, startupArgument, view, platform, platform, platform);
    ProtectedSave save(state, document, view, files, platform, platform);
    ProtectedOpen open(state, document, startupArgument, view, files,
                       {platform, platform, platform, [](std::string_view) {}});
    // Times one save followed by one open of the same path, and returns the seconds. Filling the
    // editor beforehand and comparing afterwards stay outside the clock.
    const auto roundTrip = [&](const std::string& path, const std::function<void()>& saveIt,
                               const std::function<void()>& openIt) {
        platform.path = path;
        view.SetEditorText(text);
        // Set after the text is put in, so that each round starts from a document marked as saved.
        document.documentSaved = true;
        const double seconds = Time([&] {
            saveIt();
            // Emptying the editor makes the comparison below meaningful: the text can be there
            // again only if openIt brought it back. Plain and protected rounds both pay for this
            // step.
            view.SetEditorText("");
            document.documentSaved = true;
            openIt();
            // Work that the open has queued for the event loop counts as part of it.
            QApplication::processEvents();
        });
        // Compares every byte, not just the length, which is affordable here because the clock has
        // stopped.
        if (view.EditorText() != text) Fail("the text did not come back");
        return seconds;
    };
    double plain = 1e300, secured = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto plainRound = [&] {
            plain = std::min(plain, roundTrip(
                                        folder + "/plain.qvx", [&] { files.SaveScriptAs(); },
                                        [&] { files.OpenScript(); }));
        };
        if (round % 2 == 0) plainRound();
        secured =
            std::min(secured, roundTrip(
                                  folder + "/protected.qCP", [&] { save.SaveCodeProtectedFile(); },
                                  [&] { open.OpenCodeProtectedFile(); }));
        if (round % 2 == 1) plainRound();
    }
    Report("protected save+open of 10 MB vs plain save+open", secured, plain, 3.0);
}

// Run mode from the program's start to its first line, against the start-up that shows the
// same script, as plain text, in the editor.
class FirstLine : public QObject {
public:
    explicit FirstLine(Program& program) : program_(program) {}
    // Stays at the clock's epoch until the title arrives; runMode reads that value as "never
    // reached".
    Clock::time_point reached;

protected:
    // Installed on the application, so it sees the events of other objects too. The event type and
    // object name are tested before the cast to QWidget, and Qt sends this event after the title
    // has changed, so windowTitle() already gives the new one.
    bool eventFilter(QObject* object, QEvent* event) override {
        // Line 1 sets the output window's title; the run is stopped there.
        if (event->type() == QEvent::WindowTitleChange && object->objectName() == "output" &&
            static_cast<QWidget*>(object)->windowTitle() == "first") {
            // The time is taken before the run is told to stop, so stopping costs nothing in the
            // figure.
            reached = Clock::now();
            program_.run.failStatus = "FAIL";
        }
        // False passes the event on, so the output window still handles its own title change.
        return false;
    }

private:
    Program& program_;
};

void BenchRunMode(const std::string& text, const std::string& folder) {
    // The title line must come first: it is the signal FirstLine waits for.
    const std::string script = "TITLE.first\r\n" + text;
    const std::string plainPath = folder + "/start.qvx";
    const std::string protectedPath = folder + "/start.qCP";
    if (!WriteScriptFile(plainPath, script).ok) Fail("plain write failed");
    if (!WriteProtectedFile(protectedPath, EncodeProtectedFile({"e", "", script})).ok) {
        Fail("protected write failed");
    }
    const auto runMode = [&] {
        // Taken before the platform and program are built, so their construction counts as
        // start-up.
        const Clock::time_point start = Clock::now();
        QtPlatform platform{{CORVELLE_MODULE_DIR}};
        platform.system.SetEndProgram([](int) {});
        Program program(platform.Bundle(), protectedPath);
        platform.AttachMainWindow(program.form1.get());
        // Has to be in place before Start, because the first line runs inside that call.
        FirstLine first(program);
        qApp->installEventFilter(&first);
        program.Start();
        qApp->removeEventFilter(&first);
        if (first.reached == Clock::time_point{}) Fail("the first line did not run");
        // Measured to the moment the title changed, not to the return of Start.
        return Seconds(first.reached - start);
    };
    const auto plainStart = [&] {
        return Time([&] {
            QtPlatform platform{{CORVELLE_MODULE_DIR}};
            Program program(platform.Bundle(), plainPath);
            platform.AttachMainWindow(program.form1.get());
            if (!program.Start()) Fail("plain start-up failed");
            QCoreApplication::processEvents();
            program.form1->hide();
        });
    };
    double plain = 1e300, secured = 1e300;
    // The files are already written, so a round only reads them. Plain goes first in rounds 0 and
    // 2, protected in round 1.
    for (int round = 0; round < 3; ++round) {
        if (round % 2 == 0) plain = std::min(plain, plainStart());
        secured = std::min(secured, runMode());
        if (round % 2 == 1) plain = std::min(plain, plainStart());
    }
    Report("run mode, 10 MB: start to first line vs plain start-up", secured, plain, 1.5);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string folder = FromQString(dir.path());
    const std::string text = TenMegabyteScript();
    // An argument picks one figure: files, commands or runmode.
    const std::string only = argc > 1 ? argv[1] : "";
    // Without an argument all three run; a word that matches none of them runs nothing. The script
    // text is built once and shared.
    if (only.empty() || only == "files") BenchFiles(text, folder);
    if (only.empty() || only == "commands") BenchCommands(text, folder);
    if (only.empty() || only == "runmode") BenchRunMode(text, folder);
    return 0;
}
