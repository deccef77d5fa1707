#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace corvelle {

struct EngineContext;

// What a debugged run shows of itself: the editor implements it.
class DebuggerView {
public:
    virtual ~DebuggerView() = default;
    // A run (not a check) starts or has ended, whichever way.
    virtual void RunStarted() = 0;
    virtual void RunEnded() = 0;
    // The run waits before the script line, until Continue, Step or an interruption.
    virtual void Paused(std::int64_t line) = 0;
    virtual void Resumed() = 0;
    // A failure the run reported in the output list, with the line that reported it.
    virtual void ProblemReported(std::int64_t line, const std::string& text) = 0;
};

// Breakpoints and stepping for runs of the editor's text. A paused run is one more wait: it
// processes events, blocking, until the user goes on or the run is interrupted.
class RunDebugger {
public:
    explicit RunDebugger(DebuggerView& view) : view_(view) {}

    // The script lines that carry a breakpoint, in any order; also while a run goes on.
    void SetBreakpoints(std::vector<std::int64_t> lines);
    const std::vector<std::int64_t>& Breakpoints() const { return breakpoints_; }

    // While paused: run on to the next breakpoint, or run this one line and pause before the
    // next line that runs.
    void Continue();
    void Step();
    bool Paused() const { return paused_; }
    // The line the run is paused before; 0 while not paused.
    std::int64_t PausedLine() const { return paused_ ? position_ : 0; }
    bool Running() const { return running_; }
    // The run goes on by one line only: it pauses again before the next.
    bool Stepping() const { return stepping_; }

    // The run driver's side. Begin and End bracket a run of this debugger; the run also pauses
    // before the first line that runs at or after pauseFrom (0: nowhere).
    void Begin(std::int64_t pauseFrom);
    void End();
    // Cheap enough for every line: false for a line the debugger has no interest in.
    bool Wants(std::int64_t line) const { return line >= nextStop_; }
    // The line is next: pauses before it when a breakpoint, a step or pauseFrom asks for it and
    // the line carries out a command (a comment, or a Y./N. line whose answer was not given, does
    // nothing and so is passed).
    void Arrive(EngineContext& ctx, std::int64_t number, std::string_view line);
    void Problem(std::int64_t line, const std::string& text);

private:
    enum class Resume { None, Continue, Step };
    void Pause(EngineContext& ctx, std::int64_t number);
    void FindNextStop();

    DebuggerView& view_;
    std::vector<std::int64_t> breakpoints_;  // sorted, unique
    std::int64_t pauseFrom_ = 0;             // 0: none asked for
    std::int64_t position_ = 0;              // the last line that came up
    std::int64_t nextStop_ = std::numeric_limits<std::int64_t>::max();
    bool stepping_ = false;
    bool paused_ = false;
    bool running_ = false;
    Resume resume_ = Resume::None;
};

}  // namespace corvelle
