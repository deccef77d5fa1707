#pragma once
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace corvelle::testing {

// The PDF print queue that scripts/cups-setup.sh sets up on the local CUPS server: the default
// printer, whose jobs land as PDF files in one folder, and a queue that refuses every job.
struct PdfQueue {
    static constexpr const char* kName = "corvelle-pdf";
    static constexpr const char* kClosedName = "corvelle-closed";
    static constexpr const char* kPausedName = "corvelle-paused";
    // The queue when it is there and the default printer; otherwise why not.
    static std::optional<PdfQueue> Find(QString* whyNot);

    // A job name no other job of any test run shares.
    static QString UniqueJobName(const char* what);
    // The PDF of the job named so, once it is written out in full; empty after timeoutMs.
    QString WaitForJob(const QString& jobName, int timeoutMs = 60000) const;
    // Whether any PDF of a job named so has arrived.
    bool HasJob(const QString& jobName) const;
    // Cancels the jobs named so that wait in a queue; how many there were.
    static int CancelWaitingJobs(const char* queue, const QString& jobName);

    QString folder;
};

// The text of a PDF as pdftotext lays it out, a page at a time: each page's lines with trailing
// blanks cut, trailing empty lines dropped.
QList<QStringList> PdfPages(const QString& path);

// A page of a PDF and where its words lie on it, in points from its top left corner.
struct PdfPage {
    QSizeF size;
    QList<QRectF> words;
};
QList<PdfPage> PdfWordBoxes(const QString& path);

// The Title of a PDF's document information.
QString PdfTitle(const QString& path);

// Lines as UTF-8, which test failures show as text.
std::vector<std::string> Utf8(const QStringList& lines);

}  // namespace corvelle::testing
