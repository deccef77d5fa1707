#include "editor/media_check_command.h"

#include <QElapsedTimer>
#include <QTimer>
#include <mutex>
#include <unordered_map>

#include "editor/code_editor.h"
#include "editor/media_check_window.h"
#include "editor/window_placement.h"
#include "engine/media_checker.h"
#include "engine/paths.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

// Rows go to the window in slices, and each event pass hands over slices for about this long,
// so that the window answers between them however fast the rows come.
constexpr qint64 kPassBudgetMs = 8;
constexpr std::size_t kSliceRows = 2000;

}  // namespace

// What the worker hands to the window. The worker appends under the lock; the window takes.
struct MediaCheckCommand::Job {
    std::shared_ptr<const std::string> text;
    std::unique_ptr<MediaChecker> checker;

    std::mutex mutex;
    std::shared_ptr<const std::vector<MediaReference>> lines;  // set once found
    std::size_t references = 0;
    bool linesTaken = false;
    std::vector<QString> details;  // new since last taken
    std::vector<MediaCheckRow> rows;
    std::size_t taken = 0;             // rows already handed to the window
    std::size_t done = 0;              // references checked
    std::optional<ShowLength> length;  // set when the check has ended
    bool posted = false;               // a hand-over is on its way to the window
};

MediaCheckCommand::MediaCheckCommand(EngineContext& ctx, CodeEditor& editor,
                                     MediaProbesMaker makeProbes, QWidget* windowParent)
    : ctx_(ctx), editor_(editor), makeProbes_(std::move(makeProbes)), windowParent_(windowParent) {
    // The times found hold for the text that was checked, until it changes.
    connect(&editor_, &QsciScintilla::textChanged, this, &MediaCheckCommand::ForgetStarts);
    editor_.SetLineNote([this](std::int64_t scriptLine) {
        const std::optional<std::string> start = StartOfLine(static_cast<int>(scriptLine));
        return start ? "Starts at " + ToQString(*start) : QString();
    });
}

MediaCheckCommand::~MediaCheckCommand() {
    Cancel();
}

bool MediaCheckCommand::Checking() const {
    return job_ != nullptr;
}

MediaCheckWindow& MediaCheckCommand::EnsureWindow() {
    if (window_ == nullptr) {
        window_ = new MediaCheckWindow(windowParent_);
        // Beside the editor, whose lines it names; later it stays where the user puts it.
        if (windowParent_ != nullptr) PlaceBeside(*window_, *windowParent_);
        connect(window_, &MediaCheckWindow::LineChosen, this, &MediaCheckCommand::MoveCaretTo);
        connect(window_, &MediaCheckWindow::CancelRequested, this, [this] {
            if (!Checking()) return;
            Cancel();
            window_->Finish(std::nullopt);
            emit Finished();
        });
    }
    return *window_;
}

void MediaCheckCommand::Start() {
    if (!makeProbes_) return;
    Cancel();
    startsValid_ = false;
    MediaCheckWindow& window = EnsureWindow();
    auto job = std::make_shared<Job>();
    // Finding the lines in it is the worker's job.
    job->text = std::make_shared<const std::string>(ctx_.mainWindow.EditorText());
    // Taken here, on the GUI thread: the check sees the folder and screen of this moment.
    job->checker = std::make_unique<MediaChecker>(
        makeProbes_(), MediaCheckSettings{ScriptFolder(ctx_), ctx_.system.ScreenSize()});
    job_ = job;
    window.Begin();
    window.show();
    window.raise();
    window.activateWindow();
    worker_ = std::thread([this, job] { Work(job); });
}

void MediaCheckCommand::Work(const std::shared_ptr<Job>& job) {
    auto lines =
        std::make_shared<const std::vector<MediaReference>>(FindMediaReferences(*job->text));
    std::size_t references = 0;
    for (const MediaReference& line : *lines) references += NamesMedia(line.media) ? 1 : 0;
    {
        const std::lock_guard lock(job->mutex);
        job->lines = lines;
        job->references = references;
    }
    Post(job);
    // Most findings are the same few texts: each is made a QString once.
    std::unordered_map<std::string, std::uint32_t> details;
    std::size_t checked = 0;
    job->checker->Check(
        *lines,
        [&](const MediaResult& result) {
            const auto [known, added] = details.try_emplace(
                result.finding.detail, static_cast<std::uint32_t>(details.size()));
            const MediaCheckRow row{static_cast<std::uint32_t>(result.reference - lines->data()),
                                    known->second, result.finding.verdict, result.waiting,
                                    result.start};
            const std::lock_guard lock(job->mutex);
            if (added) job->details.push_back(ToQString(result.finding.detail));
            job->rows.push_back(row);
        },
        [&](std::size_t done) {
            if (NamesMedia((*lines)[done - 1].media)) ++checked;
            {
                const std::lock_guard lock(job->mutex);
                job->done = checked;
            }
            Post(job);
        });
    {
        const std::lock_guard lock(job->mutex);
        job->length = job->checker->Length();
    }
    Post(job);
}

// One hand-over at a time is on its way: a burst of findings is one event, not one each.
void MediaCheckCommand::Post(const std::shared_ptr<Job>& job) {
    {
        const std::lock_guard lock(job->mutex);
        if (job->posted) return;
        job->posted = true;
    }
    QMetaObject::invokeMethod(
        this, [this, job] { HandOver(job); }, Qt::QueuedConnection);
}

void MediaCheckCommand::HandOver(const std::shared_ptr<Job>& job) {
    if (job_ != job) return;  // a cancelled check
    QElapsedTimer spent;
    spent.start();
    bool more = true;
    while (more && spent.elapsed() < kPassBudgetMs) {
        std::vector<QString> details;
        std::vector<MediaCheckRow> slice;
        std::shared_ptr<const std::vector<MediaReference>> lines;
        std::size_t references = 0;
        std::size_t done = 0;
        bool ended = false;
        {
            const std::lock_guard lock(job->mutex);
            if (!job->linesTaken && job->lines) {
                job->linesTaken = true;
                lines = job->lines;
                references = job->references;
            }
            details.swap(job->details);
            const std::size_t count = std::min(kSliceRows, job->rows.size() - job->taken);
            const auto first = job->rows.begin() + static_cast<std::ptrdiff_t>(job->taken);
            slice.assign(first, first + static_cast<std::ptrdiff_t>(count));
            job->taken += count;
            if (job->taken == job->rows.size()) {
                job->rows.clear();
                job->taken = 0;
            }
            done = job->done;
            more = !job->rows.empty();
            ended = !more && job->length.has_value();
            if (!more) job->posted = false;
        }
        if (lines) window_->SetLines(std::move(lines), references);
        window_->AddDetails(std::move(details));
        window_->AddRows(slice.data(), slice.size());
        window_->SetDone(done);
        if (ended) return Ended(job);
    }
    // The rest waits for the next pass, after what else has come in.
    if (more) QTimer::singleShot(0, this, [this, job] { HandOver(job); });
}

void MediaCheckCommand::Ended(const std::shared_ptr<Job>& job) {
    const ShowLength length = *job->length;
    Joined();
    startsValid_ = true;
    startsEnd_ = length.end;
    window_->Finish(length);
    emit Finished();
}

std::optional<std::string> MediaCheckCommand::StartOfLine(int lineNumber) const {
    if (!startsValid_ || window_ == nullptr) return std::nullopt;
    const std::optional<StartTime> start = window_->Model()->StartOfLine(lineNumber);
    return StartText(start.value_or(startsEnd_));
}

void MediaCheckCommand::ForgetStarts() {
    startsValid_ = false;
}

// The checker returns at once when cancelled: every probe it waits for runs on a thread of its
// own, so the join below does not wait for a probe.
void MediaCheckCommand::Cancel() {
    if (job_) job_->checker->Cancel();
    Joined();
}

void MediaCheckCommand::Joined() {
    if (worker_.joinable()) worker_.join();
    job_.reset();
}

void MediaCheckCommand::MoveCaretTo(int lineNumber) {
    editor_.window()->raise();
    editor_.window()->activateWindow();
    editor_.GoToLine(lineNumber);
}

}  // namespace corvelle
