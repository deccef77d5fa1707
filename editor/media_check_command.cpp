#include "editor/media_check_command.h"

#include "editor/code_editor.h"
#include "editor/media_check_window.h"
#include "editor/window_placement.h"
#include "engine/media_checker.h"
#include "engine/paths.h"
#include "platform/text_codec.h"

namespace corvelle {

struct MediaCheckCommand::Job {
    std::vector<MediaReference> references;
    std::unique_ptr<MediaChecker> checker;
};

MediaCheckCommand::MediaCheckCommand(EngineContext& ctx, CodeEditor& editor,
                                     MediaProbesMaker makeProbes, QWidget* windowParent)
    : ctx_(ctx), editor_(editor), makeProbes_(std::move(makeProbes)), windowParent_(windowParent) {}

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
            window_->Finish(true);
            emit Finished();
        });
    }
    return *window_;
}

void MediaCheckCommand::Start() {
    if (!makeProbes_) return;
    Cancel();
    MediaCheckWindow& window = EnsureWindow();
    auto job = std::make_shared<Job>();
    job->references = FindMediaReferences(ctx_.mainWindow.EditorText());
    // Taken here, on the GUI thread: the check sees the folder and screen of this moment.
    job->checker = std::make_unique<MediaChecker>(
        makeProbes_(), MediaCheckSettings{ScriptFolder(ctx_), ctx_.system.ScreenSize()});
    job_ = job;
    window.Begin(job->references.size());
    window.show();
    window.raise();
    window.activateWindow();
    // Rows reach the window through its event queue; those of a cancelled job are dropped.
    worker_ = std::thread([this, job] {
        job->checker->Check(
            job->references,
            [this, job](const MediaResult& result) {
                const MediaReference& reference = *result.reference;
                QMetaObject::invokeMethod(
                    this,
                    [this, job, line = reference.lineNumber, text = ToQString(reference.line),
                     verdict = result.finding.verdict, detail = ToQString(result.finding.detail)] {
                        if (job_ == job) window_->AddRow(line, text, verdict, detail);
                    },
                    Qt::QueuedConnection);
            },
            [this, job](std::size_t done) {
                QMetaObject::invokeMethod(
                    this,
                    [this, job, done] {
                        if (job_ == job) window_->SetDone(done);
                    },
                    Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(
            this,
            [this, job] {
                if (job_ != job) return;
                Joined();
                window_->Finish(false);
                emit Finished();
            },
            Qt::QueuedConnection);
    });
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
