#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <thread>

#include "engine/engine_context.h"
#include "platform/media_probes.h"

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

signals:
    void Finished();

private:
    struct Job;

    MediaCheckWindow& EnsureWindow();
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
};

}  // namespace corvelle
