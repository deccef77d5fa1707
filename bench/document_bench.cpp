// Opening and saving a long script through the file commands into the real editor, against
// plain Qt calls doing the same whole work (for Open: the file read, decoded and set into a bare
// Scintilla widget), measured side by side in one run.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/chosen_file.h"
#include "editor/code_editor.h"
#include "editor/editor_text.h"
#include "editor/file_commands.h"
#include "editor/script_file.h"
#include "editor/widget_document_view.h"
#include "engine/script_encoding.h"
#include "platform/seam/common_dialogs.h"
#include "platform/seam/message_boxes.h"
#include "platform/seam/system_services.h"
#include "platform/text_codec.h"

namespace {

using namespace corvelle;
using bench::ChosenFile;
using bench::Median;
using bench::Ms;

// The real view, noting when pending events were processed.
class TimedView : public WidgetDocumentView {
public:
    using WidgetDocumentView::WidgetDocumentView;
    // Measure must start clock before the first call, since each pass is stored as its distance
    // from that start. The base class does the real work in between, so Open runs as it would with
    // a plain view.
    void ProcessPendingEvents() override {
        const qint64 start = clock.nsecsElapsed();
        WidgetDocumentView::ProcessPendingEvents();
        passes.push_back(clock.nsecsElapsed());
        // Takes the end time just stored rather than reading the clock again, so the sum and the
        // list of passes agree.
        inPasses += passes.back() - start;
    }
    QElapsedTimer clock;
    std::vector<qint64> passes;  // when each pass ended
    qint64 inPasses = 0;
};

// A long script's lines as the file holds them: Windows-1252 bytes, or UTF-8 with the mark.
std::string LongScript(int lines, bool utf8) {
    // Lines are joined by CR LF with none after the last; Measure adds that one when it writes the
    // file. Numbers run from 100000 to 199999, always six digits, so all lines of one encoding are
    // equally long.
    std::string text;
    for (int i = 0; i < lines; ++i) {
        if (i > 0) text += "\r\n";
        if (utf8) {
            // "Строка N длинного сценария, 音楽 ok"
            text += "echo.\xD0\xA1\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0 " +
                    std::to_string(100000 + i) +
                    " \xD0\xB4\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xBD\xD0\xBE\xD0\xB3\xD0\xBE, "
                    "\xE9\x9F\xB3\xE6\xA5\xBD ok";
        } else {
            // With its line break this is 44 bytes, so 100,000 lines print as 4.40 MB; a UTF-8
            // line takes 54 and gives 5.40 MB. The space after \xE9 also ends the escape, which
            // would swallow a following hex digit.
            text += "echo.Line " + std::to_string(100000 + i) + " of a long script, caf\xE9 ok";
        }
    }
    return text;
}

int Measure(QTemporaryDir& dir, bool utf8);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // A non-zero result means that a load or a save went wrong, and it ends the program at once. A
    // ratio over its limit is only printed and leaves the exit status at 0.
    for (const bool utf8 : {false, true}) {
        if (const int failed = Measure(dir, utf8); failed != 0) return failed;
    }
    return 0;
}

namespace {

// Writes the script, times opening it both ways in each round, then times saving it against a bare
// write of the same bytes. Contents are compared outside the timed stretches, so the checks cost
// the figures nothing.
int Measure(QTemporaryDir& dir, bool utf8) {
    const std::string script = FromQString(dir.path()) + "/long.qvx";
    const std::string copy = FromQString(dir.path()) + "/copy.qvx";
    const std::string fileText = LongScript(100000, utf8);
    // What Open gives the editor: the decoded text.
    const std::string text = utf8 ? fileText : Windows1252ToUtf8(fileText);
    {
        QSaveFile file(ToQString(script));
        file.open(QIODevice::WriteOnly);
        if (utf8) file.write(kUtf8Mark.data(), static_cast<qint64>(kUtf8Mark.size()));
        file.write(fileText.data(), static_cast<qint64>(fileText.size()));
        file.write("\r\n");
        // QSaveFile writes to a temporary file, and only commit puts it in place under the
        // script's name.
        file.commit();
    }
    std::printf("\n%s script: 100000 lines, %.2f MB\n", utf8 ? "UTF-8 (with mark)" : "Windows-1252",
                static_cast<double>(fileText.size() + 2) / 1e6);

    QMainWindow window;
    // The window owns the editor and deletes it; view and commands, declared later, are gone by
    // then.
    auto* editor = new CodeEditor(&window);
    window.setCentralWidget(editor);
    window.resize(450, 290);
    window.show();
    QsciScintilla bare;
    // Without UTF-8 mode the widget could not hold the Cyrillic and Japanese letters of the second
    // script.
    bare.setUtf8(true);
    bare.resize(450, 290);
    bare.show();
    QApplication::processEvents();

    ChosenFile platform;
    platform.path = script;
    TimedView view(window, *editor, nullptr, nullptr);
    DocumentState document;
    std::string startupArgument;
    FileCommands commands(document, startupArgument, view, platform, platform, platform);

    // Something that needs the event loop during a load: a 5 ms timer.
    int ticks = 0;
    // The timer can fire only while events are processed, so ticks stays at 0 for as long as a
    // load keeps the event loop waiting.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(5);

    // The baseline: the whole job done the plain way, the file read and decoded by Qt and the
    // text set into a bare widget.
    const auto plainOpen = [&bare, &script, utf8] {
        QFile file(ToQString(script));
        // An empty result differs from the expected text, so a failed open ends the run at the
        // comparison below.
        if (!file.open(QIODevice::ReadOnly)) return QString();
        QStringDecoder decoder =
            utf8 ? QStringDecoder(QStringConverter::Utf8) : QStringDecoder("windows-1252");
        // The named type matters: decode() returns a proxy that converts when it is turned into a
        // string, so auto would put the work off and repeat it. The decoder drops the UTF-8 mark
        // by default.
        const QString decoded = decoder.decode(file.readAll());
        bare.setText(decoded);
        return decoded;
    };
    const QString expected = ToQString(text + "\r\n");  // the file's last line break kept
    // Exactly what Save has to leave on disk, in the file's own encoding; the bare write is given
    // the same bytes.
    const std::string saved = (utf8 ? std::string(kUtf8Mark) : std::string()) + fileText + "\r\n";
    std::vector<double> setPlain, open, gaps, inPasses, writeOnly, save, readRaw, readScript;
    std::vector<int> passes, tickCounts;
    QElapsedTimer clock;
    constexpr int kRounds = 7;
    for (int round = 0; round < kRounds; ++round) {
        // The previous round's text is removed before the clock starts, so its removal is not
        // counted.
        bare.clear();
        QApplication::processEvents();
        clock.start();
        const QString plainText = plainOpen();
        QApplication::processEvents();
        setPlain.push_back(Ms(clock.nsecsElapsed()));
        // 100,000 lines, plus the empty one after the last line break.
        if (plainText != expected || bare.lines() != 100001) {
            std::fprintf(stderr, "the plain open did not load the script\n");
            return 1;
        }

        editor->clear();
        QApplication::processEvents();
        // Nothing of the previous round's document may carry over into this load.
        document = {};
        view.passes.clear();
        view.inPasses = 0;
        ticks = 0;
        // Started last, directly before Open, because the passes and the total are both measured
        // from here.
        view.clock.start();
        commands.OpenScript();
        QApplication::processEvents();  // the marks of the last piece
        const qint64 total = view.clock.nsecsElapsed();
        open.push_back(Ms(total));
        // Gaps run from the end of one pass to the end of the next, and the stretch after the last
        // pass counts too. Passes ending at 10, 25 and 32 ms in a total of 40 give 10, 15, 7 and
        // 8, so 15 is kept. With no pass at all, the gap is the whole total.
        qint64 gap = 0, last = 0;
        for (const qint64 pass : view.passes) {
            gap = std::max(gap, pass - last);
            last = pass;
        }
        gaps.push_back(Ms(std::max(gap, total - last)));
        passes.push_back(static_cast<int>(view.passes.size()));
        inPasses.push_back(Ms(view.inPasses));
        tickCounts.push_back(ticks);
        // The editor's text is compared without the file's last line break, unlike the bare
        // widget's.
        if (view.EditorText() != text || !document.documentSaved) {
            std::fprintf(stderr, "Open did not load the script\n");
            return 1;
        }
        // Open's first step alone: the file read and decoded, beside its bytes read as they are.
        clock.start();
        const ScriptFileResult raw = ReadFileLines(script);
        readRaw.push_back(Ms(clock.nsecsElapsed()));
        clock.start();
        const ScriptFileResult decoded = ReadScriptFile(script);
        readScript.push_back(Ms(clock.nsecsElapsed()));
        if (!raw.ok || decoded.text != text) return 1;
    }

    // Writing is short and the disk is noisy: more rounds, taking turns at going first.
    const auto writeBytes = [&] {
        // Opening, writing and committing are all timed, and the bytes go to a separate file, so
        // the check at the end sees only what Save wrote.
        clock.start();
        QSaveFile file(ToQString(copy));
        file.open(QIODevice::WriteOnly);
        file.write(saved.data(), static_cast<qint64>(saved.size()));
        file.commit();
        writeOnly.push_back(Ms(clock.nsecsElapsed()));
    };
    const auto saveScript = [&] {
        clock.start();
        // Saves the document that the last round of Open left loaded, so this has to come after
        // that loop.
        const bool ok = commands.SaveScript();
        save.push_back(Ms(clock.nsecsElapsed()));
        return ok;
    };
    constexpr int kSaveRounds = 21;
    for (int round = 0; round < kSaveRounds; ++round) {
        // Even rounds write the bytes first and odd rounds save first: 11 and 10 of the 21.
        if (round % 2 == 0) writeBytes();
        if (!saveScript()) return 1;
        if (round % 2 == 1) writeBytes();
    }

    const double openRatio = Median(open) / Median(setPlain);
    const double saveRatio = Median(save) / Median(writeOnly);
    std::printf("medians of %d rounds for Open, %d for Save (best in brackets)\n", kRounds,
                kSaveRounds);
    std::printf("plain open (QFile, QStringDecoder, setText into a bare widget):\n");
    std::printf("                                  %8.1f ms (%.1f)\n", Median(setPlain),
                *std::min_element(setPlain.begin(), setPlain.end()));
    std::printf("Open through the file commands:   %8.1f ms (%.1f)  ratio %.2f (limit 1.50) %s\n",
                Median(open), *std::min_element(open.begin(), open.end()), openRatio,
                openRatio <= 1.5 ? "OK" : "OVER");
    std::printf(
        "  during Open: %d event passes, longest gap between them %.1f ms (worst round %.1f),"
        " 5 ms timer ticks %d, %.1f ms spent in the passes\n",
        passes[passes.size() / 2], Median(gaps), *std::max_element(gaps.begin(), gaps.end()),
        tickCounts[tickCounts.size() / 2], Median(inPasses));
    std::printf("  of it, the file read and decoded: %.1f ms (read as bytes alone %.1f ms)\n",
                Median(readScript), Median(readRaw));
    std::printf("QSaveFile write of the bytes:     %8.1f ms (%.1f)\n", Median(writeOnly),
                *std::min_element(writeOnly.begin(), writeOnly.end()));
    std::printf("Save through the file commands:   %8.1f ms (%.1f)  ratio %.2f (limit 2.00) %s\n",
                Median(save), *std::min_element(save.begin(), save.end()), saveRatio,
                saveRatio <= 2.0 ? "OK" : "OVER");
    QFile written(ToQString(script));
    // Proves that the mark, the single-byte E9 and the last line break all survive opening and
    // saving, though the editor's text holds none of them in that form.
    if (!written.open(QIODevice::ReadOnly) ||
        written.readAll() != QByteArray::fromStdString(saved)) {
        std::fprintf(stderr, "Save did not write the file back byte for byte\n");
        return 1;
    }
    return 0;
}

}  // namespace
