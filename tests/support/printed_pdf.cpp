/*
 * Finds the PDF a print job left behind and reads it back for checking. A test first gets the
 * queue, then prints under a unique job name and polls the queue's folder until a file with that
 * name is complete. The readers run pdfinfo or pdftotext as child processes and parse what they
 * print. A reader whose tool does not start or finish in time returns an empty result, the same as
 * for a PDF with nothing to report.
 */
#include "tests/support/printed_pdf.h"

#include <cups/cups.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace corvelle::testing {

namespace {

// jobName goes into the wildcard pattern unescaped, so it must hold no *, ? or [.
QStringList JobFiles(const QString& folder, const QString& jobName) {
    // cups-pdf names a job's file job_<id>-<job name>.pdf.
    return QDir(folder).entryList({"job_*-" + jobName + ".pdf"}, QDir::Files);
}

// pdfinfo reads a PDF only once its cross-reference table is written.
bool IsComplete(const QString& path) {
    QProcess info;
    info.start("pdfinfo", {path});
    // Also false when pdfinfo cannot be started, so without that tool WaitForJob runs to its
    // timeout.
    return info.waitForFinished(10000) && info.exitStatus() == QProcess::NormalExit &&
           info.exitCode() == 0;
}

}  // namespace

std::optional<PdfQueue> PdfQueue::Find(QString* whyNot) {
    const QString folder = qEnvironmentVariable("CORVELLE_PDF_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        *whyNot = "no CUPS PDF queue: CORVELLE_PDF_DIR is not set (./test sets it up as root)";
        return std::nullopt;
    }
    if (QPrinterInfo::defaultPrinterName() != kName) {
        *whyNot = QString("the default printer is \"%1\", not %2")
                      .arg(QPrinterInfo::defaultPrinterName(), kName);
        return std::nullopt;
    }
    return PdfQueue{folder};
}

QString PdfQueue::UniqueJobName(const char* what) {
    static int counter = 0;
    // The process id keeps parallel test programs apart, the time keeps apart runs that get the
    // same id, and the counter keeps apart names made within one millisecond.
    return QString("corvelle-%1-%2-%3-%4")
        .arg(what)
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(++counter);
}

QString PdfQueue::WaitForJob(const QString& jobName, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    // No file has size -1, so the first look never matches and a file is seen at least twice
    // before it is accepted.
    qint64 lastSize = -1;
    while (!deadline.hasExpired()) {
        const QStringList files = JobFiles(folder, jobName);
        if (!files.isEmpty()) {
            const QString path = QDir(folder).filePath(files.front());
            const qint64 size = QFileInfo(path).size();
            // The cheap size checks come first so that pdfinfo is started only for a file that has
            // stopped growing. With sizes 0, 4096, 9000, 9000 on successive looks, it first runs
            // on the fourth.
            if (size > 0 && size == lastSize && IsComplete(path)) return path;
            lastSize = size;
        }
        // qWait keeps the event loop turning, so Qt work in this process goes on between looks.
        QTest::qWait(100);
    }
    return {};
}

bool PdfQueue::HasJob(const QString& jobName) const {
    return !JobFiles(folder, jobName).isEmpty();
}

int PdfQueue::CancelWaitingJobs(const char* queue, const QString& jobName) {
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users, not just this one's. On failure the count is -1, so
    // the loop is skipped and the result is 0.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ACTIVE);
    int cancelled = 0;
    for (int i = 0; i < count; ++i) {
        if (jobName != QString::fromUtf8(jobs[i].title)) continue;
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue, jobs[i].id, 0);
        ++cancelled;
    }
    cupsFreeJobs(count, jobs);
    return cancelled;
}

QList<QStringList> PdfPages(const QString& path) {
    QProcess text;
    text.start("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
    if (!text.waitForFinished(30000)) return {};
    // Every page ends in a form feed.
    QStringList pageTexts = QString::fromUtf8(text.readAllStandardOutput()).split('\f');
    // That leaves an empty piece after the last form feed: "a\fb\f" splits into three, and
    // dropping the last gives two pages. Only one piece is dropped, so a blank last page still
    // counts.
    if (!pageTexts.isEmpty() && pageTexts.back().trimmed().isEmpty()) pageTexts.removeLast();
    QList<QStringList> pages;
    for (const QString& pageText : pageTexts) {
        QStringList lines;
        for (const QString& line : pageText.split('\n')) {
            QString cut = line;
            while (!cut.isEmpty() && cut.back().isSpace()) cut.chop(1);
            lines << cut;
        }
        while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        pages << lines;
    }
    return pages;
}

QList<PdfPage> PdfWordBoxes(const QString& path) {
    QProcess boxes;
    boxes.start("pdftotext", {"-bbox", path, "-"});
    if (!boxes.waitForFinished(30000)) return {};
    const QString html = QString::fromUtf8(boxes.readAllStandardOutput());
    // One pattern for both tags keeps the matches in document order, which is what ties words to
    // pages. Groups 1 and 2 are set for a page, 3 to 6 for a word.
    static const QRegularExpression tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)"|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")re");
    QList<PdfPage> pages;
    for (auto match = tag.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (!m.captured(1).isEmpty()) {
            pages.append({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        } else if (!pages.isEmpty()) {
            // A word belongs to the page tag seen last. The two points are its top left and bottom
            // right corners.
            pages.back().words.append(
                QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                       QPointF(m.captured(5).toDouble(), m.captured(6).toDouble())));
        }
    }
    return pages;
}

QString PdfTitle(const QString& path) {
    QProcess info;
    info.start("pdfinfo", {path});
    if (!info.waitForFinished(10000)) return {};
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("Title:")) return line.mid(6).trimmed();
    }
    return {};
}

std::vector<std::string> Utf8(const QStringList& lines) {
    std::vector<std::string> utf8;
    for (const QString& line : lines) utf8.push_back(line.toStdString());
    return utf8;
}

}  // namespace corvelle::testing
