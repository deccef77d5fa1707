#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/engine_context.h"
#include "engine/show_timeline.h"
#include "platform/seam/media_probes.h"

namespace corvelle {

class CodeEditor;
class MediaCheckWindow;

// Check Media: checks the editor text's media on a thread of its own and shows the findings in
// the Media Check window as they come, so that the editor stays usable meanwhile. A new check,
// Escape in the window, closing it or the end of the command cancels the check under way.
class MediaCheckCommand : public QObject {
    Q_OBJECT
public:
    MediaCheckCommand(EngineContext& ctx, CodeEditor& editor, MediaProbesMaker makeProbes,
                      QWidget* windowParent);
    ~MediaCheckCommand() override;

    void Start();
    bool Checking() const;
    // Created on first use.
    MediaCheckWindow* Window() const { return window_; }
    // When the line starts, as the last check that ran to its end found; nothing before one
    // has, and after ForgetStarts.
    std::optional<std::string> StartOfLine(int lineNumber) const;
    // The text has changed: the times found no longer hold.
    void ForgetStarts();

signals:
    void Finished();

private:
    struct Job;

    MediaCheckWindow& EnsureWindow();
    // On the worker thread: finds the lines, checks them, and hands the rows over.
    void Work(const std::shared_ptr<Job>& job);
    void Post(const std::shared_ptr<Job>& job);
    // On the GUI thread: gives the window what the worker has found, a pass's worth at a time.
    void HandOver(const std::shared_ptr<Job>& job);
    void Ended(const std::shared_ptr<Job>& job);
    void Cancel();
    void Joined();
    void MoveCaretTo(int lineNumber);

    EngineContext& ctx_;
    CodeEditor& editor_;
    MediaProbesMaker makeProbes_;
    QPointer<QWidget> windowParent_;
    MediaCheckWindow* window_ = nullptr;
    std::shared_ptr<Job> job_;
    std::thread worker_;
    bool startsValid_ = false;
    StartTime startsEnd_;  // when the show ends
};

}  // namespace corvelle
