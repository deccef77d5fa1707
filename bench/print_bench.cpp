// Printing long lines and many lines to a PDF file through the program's printer, against the
// same bytes in lines of ordinary length, measured side by side in one run. Printing is meant
// to take time in proportion to the text, whatever its shape.
#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/bench_support.h"
#include "platform/printing/qt_text_printer.h"

namespace {

using namespace corvelle;

// A line of words, or one long word (a path, a run of letters) with nowhere to break but anywhere.
std::string OneLine(std::size_t bytes, bool words = true) {
    std::string text = "ECHO.";
    while (words && text.size() < bytes) text += "word" + std::to_string(text.size() % 97) + " ";
    text.resize(bytes, 'x');
    return text;
}

// The same number of bytes in lines of about 60 characters.
std::string OrdinaryLines(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += OneLine(58) + "\r\n";
    text.resize(bytes);
    return text;
}

std::string ManyLines(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        if (i > 0) text += "\r\n";
        text += "ECHO.line " + std::to_string(i + 1);
    }
    return text;
}

double PrintSeconds(const std::string& text, const QString& pdf) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QtTextPrinter textPrinter([&]() -> QPrinter& { return printer; });
    return bench::Time([&] { textPrinter.PrintText(text, "bench.qvx"); });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    // --line KB prints one line of that size only; --lines prints the million lines only.
    const bool linesOnly = argc > 1 && std::strcmp(argv[1], "--lines") == 0;
    std::vector<std::size_t> sizes{100 * 1024, 1024 * 1024, 10 * 1024 * 1024};
    if (argc > 2 && std::strcmp(argv[1], "--line") == 0) {
        sizes = {std::stoul(argv[2]) * 1024};
    }
    if (linesOnly) sizes.clear();
    const bool wordsOnly = argc > 3 && std::strcmp(argv[3], "--words") == 0;
    const bool wordOnly = argc > 3 && std::strcmp(argv[3], "--word") == 0;
    for (const std::size_t bytes : sizes) {
        const double lines = PrintSeconds(OrdinaryLines(bytes), pdf);
        for (const bool words : {true, false}) {
            if ((words && wordOnly) || (!words && wordsOnly)) continue;
            const double line = PrintSeconds(OneLine(bytes, words), pdf);
            const std::string what = "a line of " + std::to_string(bytes / 1024) + " KB" +
                                     (words ? " of words" : " without a space");
            bench::Report(what.c_str(), line, lines, 2.0);
            std::fflush(stdout);
        }
    }
    if (argc > 1 && !linesOnly) return 0;
    // Once its progress shows, a long job gives the window system its turn often.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = -1;
    qint64 longestGap = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (lastTick >= 0) longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    ticks.start(5);
    const double million = PrintSeconds(ManyLines(1000000), pdf);
    longestGap = std::max(longestGap, clock.elapsed() - lastTick);  // the job's end included
    std::printf("%-58s %8.1f ms\n", "1,000,000 lines", million * 1e3);
    std::printf("%-58s %8lld ms (limit 100) %s\n", "longest time between event passes meanwhile",
                static_cast<long long>(longestGap), longestGap <= 100 ? "ok" : "OVER");
    return 0;
}
