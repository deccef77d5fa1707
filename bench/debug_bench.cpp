// What the debugger costs a run that never pauses: breakpoints on lines that never run, and
// the debugger itself with its current-line arrow, each against the same run without them,
// measured side by side through the real main window.
#include <QApplication>
#include <QGuiApplication>

#include "app/main_window_relay.h"
#include "bench/bench_editor.h"
#include "bench/bench_support.h"
#include "bench/silent_device.h"
#include "editor/code_editor.h"
#include "editor/debug_commands.h"
#include "editor/document_state.h"
#include "editor/form1.h"
#include "engine/run_debugger.h"
#include "engine/run_driver.h"
#include "platform/printing/qt_text_printer.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_system_services.h"
#include "windows/output_window.h"
#include "windows/picture_window.h"

using namespace corvelle;
using namespace corvelle::bench;

namespace {

constexpr int kEchoLines = 100000;
constexpr int kBreakpoints = 100;

// 100,000 ECHO lines with an N. line after every thousandth: before any answer an N. line
// never runs.
std::string Script(std::vector<std::int64_t>* neverRun) {
    std::string text;
    std::int64_t line = 0;
    for (int i = 0; i < kEchoLines; ++i) {
        text += "ECHO.Line number " + std::to_string(i) + " of the run\r\n";
        ++line;
        if (i % (kEchoLines / kBreakpoints) == 0) {
            text += "N.ECHO.never\r\n";
            neverRun->push_back(++line);
        }
    }
    return text + "ECHO.END";
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BenchEditor<> editor;
    Form1& form1 = editor.form1;
    RunState& run = editor.run;
    EngineContext& ctx = editor.ctx;
    std::vector<std::int64_t> neverRun;
    const std::string text = Script(&neverRun);
    if (neverRun.size() != kBreakpoints) return 1;
    form1.SetEditorText(text);
    form1.show();
    QCoreApplication::processEvents();
    RunDebugger& debugger = form1.Debug().Debugger();

    // Processor time of a few runs in a row, which a loaded machine disturbs less than the
    // clock on the wall.
    const auto timedRun = [&](RunDebugger* withDebugger) {
        const RunPlan plan{1, std::numeric_limits<std::int64_t>::max(), withDebugger, 0};
        const double start = ProcessCpuSeconds();
        for (int i = 0; i < 5; ++i) {
            RunScript(ctx, text, plan);
            // The window shows where the run was, as it does after every run.
            QCoreApplication::processEvents();
        }
        return (ProcessCpuSeconds() - start) / 5;
    };
    // Interleaved, so that a noisy neighbour slows all alike; the best of each counts.
    double withBreakpoints = 1e300, withoutBreakpoints = 1e300, withoutDebugger = 1e300;
    for (int round = 0; round < 9; ++round) {
        for (const std::int64_t line : neverRun) {
            form1.Text1()->SetLineMarker(CodeEditor::LineMarker::Breakpoint, line, true);
        }
        debugger.SetBreakpoints(neverRun);
        withBreakpoints = std::min(withBreakpoints, timedRun(&debugger));
        debugger.SetBreakpoints({});
        withoutBreakpoints = std::min(withoutBreakpoints, timedRun(&debugger));
        withoutDebugger = std::min(withoutDebugger, timedRun(nullptr));
    }
    Report("run with 100 breakpoints on lines never run vs none", withBreakpoints,
           withoutBreakpoints, 1.1);
    Report("run with the debugger and its arrow vs without", withoutBreakpoints, withoutDebugger,
           1.1);
    // The arrow moves once each time the window shows the status, never once per line.
    constexpr int kMoves = 10000;
    run.running = true;
    debugger.Begin(0);
    const double moves = Time([&] {
        for (int i = 0; i < kMoves; ++i) {
            run.lineNumber = 1 + i % 1000;
            form1.Debug().FollowRunLine();
        }
    });
    debugger.End();
    run.running = false;
    std::printf("  (one move of the current-line arrow: %.2f us)\n", moves / kMoves * 1e6);
    return 0;
}
