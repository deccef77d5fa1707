// Running, checking and loading large scripts, each against the cheapest way of doing the same
// visible work, measured side by side in one run.
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QListView>
#include <QStringListModel>
#include <QTemporaryDir>

#include "app/main_window_relay.h"
#include "app/program.h"
#include "bench/bench_editor.h"
#include "bench/bench_support.h"
#include "bench/silent_device.h"
#include "editor/document_state.h"
#include "editor/form1.h"
#include "engine/run_driver.h"
#include "engine/wait_commands.h"
#include "platform/printing/qt_text_printer.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_platform.h"
#include "platform/qt_system_services.h"
#include "platform/text_codec.h"
#include "windows/output_window.h"
#include "windows/picture_window.h"

using namespace corvelle;
using namespace corvelle::bench;

namespace {

// Notes when the marker item reaches the list: the moment the run's output is complete.
class TimedOutput : public OutputWindowHost {
public:
    using OutputWindowHost::OutputWindowHost;
    // The base class gets the item first, so the marker is already handed over when the list is
    // looked at. Only an item that is exactly "END" counts, which is what the last line of
    // EchoScript prints.
    void Append(std::string_view item) override {
        OutputWindowHost::Append(item);
        if (item != "END") return;
        // The list holds every item once the host hands them over.
        if (Window()->List1()->Items().rowCount() == 0) std::abort();
        // Read before the heap is measured, so that measuring does not lengthen the run's time.
        filled = Clock::now();
        heapWhenFilled = HeapMegabytes();
    }
    Clock::time_point filled;
    double heapWhenFilled = 0;
};

// The editor text straight from memory, for timing the driver without the widget.
class MemoryMainWindow : public MainWindowSurface {
public:
    void SetStatusText(const std::string& text) override { status = text; }
    void ShowCurrentLine() override {}
    void SetBusyPointer(bool) override {}
    // Returns a copy, so a caller pays for copying the bytes but for no widget work.
    std::string EditorText() override { return text; }
    void RequestClose() override {}
    std::string DocumentFolder() override { return {}; }
    void RunStateChanged() override {}
    std::string text, status;
};

// Gives lines + 1 lines, the last being the marker without a line break. EchoScript(2) prints
// "Line number 0 of the run", "Line number 1 of the run" and "END".
std::string EchoScript(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "ECHO.Line number " + std::to_string(i) + " of the run\r\n";
    return text + "ECHO.END";
}

void BenchRun() {
    constexpr int kLines = 100000;
    BenchEditor<TimedOutput> editor;
    Form1& form1 = editor.form1;
    TimedOutput& output = editor.output;
    EngineContext& ctx = editor.ctx;
    const std::string text = EchoScript(kLines);
    form1.SetEditorText(text);
    form1.show();
    output.Show();
    // Gets the first showing of both windows out of the way before any round is timed.
    QCoreApplication::processEvents();

    // The plain way to show the same lines: cut the script into lines, make each line's text
    // a string and hand them all to a plain model in one call, shown by a plain view.
    QListView plainView;
    // Spares the view from measuring each item, which keeps the baseline as cheap as it can be.
    plainView.setUniformItemSizes(true);
    // The same size as the real list, so both have the same area to fill.
    plainView.resize(output.Window()->List1()->size());
    QStringListModel plainModel;
    plainView.setModel(&plainModel);
    plainView.show();
    const auto fillPlainly = [&] {
        QStringList items;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            // The 5 skips "ECHO.". The first line ends at 29, so 24 characters are taken from
            // position 5: "Line number 0 of the run".
            items.push_back(ToQString(std::string_view(text).substr(start + 5, end - start - 5)));
        }
        // The last line has no break after it, so the loop leaves it over.
        items.push_back(ToQString(std::string_view(text).substr(start + 5)));
        plainModel.setStringList(items);
    };
    // Interleaved, so that a noisy neighbour slows both alike; the best of each counts.
    double runSeconds = 1e300, baseline = 1e300;
    for (int round = 0; round < 7; ++round) {
        const auto start = Clock::now();
        RunScript(ctx, text);
        QCoreApplication::processEvents();
        // Counts up to the marker's arrival in the list, not to the end of the run or of the event
        // pass above.
        runSeconds = std::min(runSeconds, Seconds(output.filled - start));
        baseline = std::min(baseline, Time(fillPlainly));
        // Checks outside the clock that the baseline really showed every line, the marker
        // included.
        if (plainModel.rowCount() != kLines + 1) std::abort();
        // Empties the model and lets the view catch up, so that every round fills an empty list.
        plainModel.setStringList({});
        QCoreApplication::processEvents();
    }
    Report("run 100,000 ECHO lines vs cut lines into a QStringListModel", runSeconds, baseline,
           1.5);
    // RunScript is given the text from memory above, so the cost of fetching it from the editor is
    // shown separately.
    const double taking = BestOf(3, [&] { return Time([&] { (void)form1.EditorText(); }); });
    std::printf("  (taking the editor's text for the run, before it starts: %.1f ms)\n",
                taking * 1e3);
}

// What the output list holds once a run has put a million items into it.
void BenchRunMemory() {
    constexpr int kLines = 1000000;
    constexpr double kLimitMegabytes = 64;
    RunState run;
    std::string startup;
    QtDialogs dialogs;
    QtSystemServices system;
    SilentMultimediaDevice device;
    PictureWindowHost picture(ScriptWindowEvents{},
                              [] { return QGuiApplication::primaryScreen(); });
    TimedOutput output{ScriptWindowEvents{}};
    // Holds the main window's part in memory, so no editor's copy of the script weighs on the heap
    // figure.
    MemoryMainWindow main;
    EngineContext ctx{run, startup, output, picture, device, dialogs, system, main};
    // The script is built and the window shown before the first heap reading, so neither is
    // counted as held by the list.
    const std::string text = EchoScript(kLines);
    output.Show();
    QCoreApplication::processEvents();
    const double before = HeapMegabytes();
    RunScript(ctx, text);
    // The second reading was taken when the marker arrived, while the run was still going. For
    // example, 70 MB then and 30 MB before give 40, within the limit of 64.
    const double held = output.heapWhenFilled - before;
    std::printf("%-58s %8.1f MB above the heap before the run (limit %.0f MB) %s\n",
                "output list after 1,000,000 ECHO lines", held, kLimitMegabytes,
                LimitVerdict(held, kLimitMegabytes));
}

void BenchCheck() {
    constexpr int kLines = 1000000;
    RunState run;
    std::string startup;
    QtDialogs dialogs;
    QtSystemServices system;
    SilentMultimediaDevice device;
    PictureWindowHost picture(ScriptWindowEvents{},
                              [] { return QGuiApplication::primaryScreen(); });
    OutputWindowHost output{ScriptWindowEvents{}};
    MemoryMainWindow main;
    // Eight kinds of line taken in turn, 125,000 of each, so the check does not go through one
    // command only.
    const char* lines[] = {"ECHO.Hello there", "TIMER.3",    "; a comment",
                           "COPY.a.txt,b.txt", "Y.ECHO.yes", "FCOLOUR.255.000.000",
                           "CDTRACK.2",        "PAUSE."};
    for (int i = 0; i < kLines; ++i) main.text += std::string(lines[i % 8]) + "\r\n";
    // The last line has no break, which makes 1,000,001 lines in all.
    main.text += "DEL.x";
    EngineContext ctx{run, startup, output, picture, device, dialogs, system, main};
    // Set after the context is built and still meant to reach the run: ctx works on this same
    // object, which must outlive it.
    run.checkBeforeRun = true;  // no closing message
    const double check = BestOf(3, [&] {
        // Set before every go, outside the clock, so each one is a check whatever the go before
        // left in the flag.
        run.checkMode = true;
        return Time([&] { RunScript(ctx, main.text); });
    });
    const double cut = BestOf(3, [&] {
        return Time([&] {
            // The baseline pays for one copy of the text as well as for cutting it.
            const std::string text = main.EditorText();
            std::vector<std::string> cutLines;
            std::size_t start = 0;
            for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
                 start = end + 2) {
                cutLines.emplace_back(text, start, end - start);
            }
            cutLines.emplace_back(text, start);
            // Confirms the cut and makes use of its result, so the work cannot be optimised away.
            if (cutLines.size() != kLines + 1) std::abort();
        });
    });
    Report("syntax check of 1,000,000 lines vs cutting them into lines", check, cut, 3.0);
}

void BenchStartup() {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.qvx");
    const std::string text = EchoScript(100000);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    // Each go builds the platform and the program anew and opens the file by its path, so reading
    // and decoding the script are counted.
    const double startup = BestOf(3, [&] {
        return Time([&] {
            QtPlatform platform{{CORVELLE_MODULE_DIR}};
            Program program(platform.Bundle(), path.toStdString());
            platform.AttachMainWindow(program.form1.get());
            program.Start();
            QCoreApplication::processEvents();
            program.form1->hide();
        });
    });
    // Converted once, outside the clock, so the baseline is the widget's own work.
    const QString widgetText = ToQString(text);
    const double baseline = BestOf(3, [&] {
        // Building and showing the program come before Time here; only setText and the event pass
        // after it are measured.
        QtPlatform platform{{CORVELLE_MODULE_DIR}};
        Program program(platform.Bundle(), "");
        Form1& form1 = *program.form1;
        form1.show();
        return Time([&] {
            form1.Text1()->setText(widgetText);
            QCoreApplication::processEvents();
        });
    });
    Report("start-up with a 100,000-line script vs setText of it", startup, baseline, 1.5);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // An argument picks one figure: run, memory, check or startup.
    const std::string only = argc > 1 ? argv[1] : "";
    // Without an argument all four run in this order; a word that matches none of them runs
    // nothing.
    if (only.empty() || only == "run") BenchRun();
    if (only.empty() || only == "memory") BenchRunMemory();
    if (only.empty() || only == "check") BenchCheck();
    if (only.empty() || only == "startup") BenchStartup();
    return 0;
}
