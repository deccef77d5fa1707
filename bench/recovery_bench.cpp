// What keeping a recovery copy of a 100,000-line script costs: the part on the GUI thread
// (taking the text from the editor) against a plain copy of the same bytes, and the whole
// write on the worker against a plain QSaveFile of the text.
#include <QApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "app/recovery_file.h"
#include "app/recovery_keeper.h"
#include "bench/bench_support.h"
#include "protection/protected_format.h"
#include "tests/support/test_program.h"

using namespace corvelle;
using namespace corvelle::bench;

namespace {

std::string Script(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        if (i > 0) text += "\r\n";
        text += "ECHO.line " + std::to_string(i) + " of a longer show, with some words";
    }
    return text;
}

double PlainSave(const QString& path, const std::string& text) {
    return Time([&] {
        QSaveFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(text.data(), qint64(text.size()));
        out.commit();
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string text = Script(100000);
    testing::TestProgram test;
    test.program.form1->SetEditorText(text);
    std::string copied;

    const double snapshot =
        BestOf(7, [&] { return Time([&] { copied = test.program.form1->EditorText(); }); });
    const double plainCopy = BestOf(7, [&] { return Time([&] { copied = std::string(text); }); });
    std::printf("recovery copy of %zu bytes (100,000 lines)\n", text.size());
    std::printf("%-58s %8.2f ms (limit 10.00 ms) %s\n", "GUI thread: the text taken for a copy",
                snapshot * 1e3, snapshot <= 0.010 ? "OK" : "OVER");
    Report("GUI thread: taking the text vs copying its bytes", snapshot, plainCopy, 4.0);

    // A protected document is enciphered before its copy is handed to the worker.
    const double protect = BestOf(7, [&] {
        return Time([&] { copied = EncodeProtectedFile({"edit", "run", text}).lines[2]; });
    });
    std::printf("%-58s %8.2f ms (limit 10.00 ms) %s\n", "GUI thread: a protected text enciphered",
                protect * 1e3, protect <= 0.010 ? "OK" : "OVER");

    RecoveryRecord record{"/shows/show.qvx", "windows-1252", false, QDateTime::currentDateTimeUtc(),
                          text};
    const QString path = dir.filePath("copy.recovery");
    const double whole = BestOf(7, [&] {
        return Time([&] {
            QSaveFile out(path);
            out.open(QIODevice::WriteOnly);
            out.write(SerializeRecovery(record));
            out.commit();
        });
    });
    const double plain = BestOf(7, [&] { return PlainSave(dir.filePath("plain.qvx"), text); });
    // The worker's part blocks nothing; it has only to be done long before the next copy is due
    // (two seconds after a change). The digest of the text is most of what it adds.
    std::printf("%-58s %8.2f ms (limit 500.00 ms) %s\n", "worker: the whole copy written",
                whole * 1e3, whole <= 0.5 ? "OK" : "OVER");
    Report("worker: the whole copy vs QSaveFile of the bare text", whole, plain, 5.0);
    return 0;
}
