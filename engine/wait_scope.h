#pragma once
#include "engine/engine_context.h"

namespace corvelle {

// Marks a waiting command for its lifetime, whatever started it (a run or the Immediate
// window), and tells the main window, which keeps its Run commands out of use meanwhile. The
// earlier value comes back at the end, for a wait inside a wait.
class WaitScope {
public:
    explicit WaitScope(EngineContext& ctx) : ctx_(ctx), outer_(ctx.run.waiting) {
        ctx_.run.waiting = true;
        ctx_.mainWindow.RunStateChanged();
    }
    ~WaitScope() {
        ctx_.run.waiting = outer_;
        ctx_.mainWindow.RunStateChanged();
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    EngineContext& ctx_;
    bool outer_;
};

}  // namespace corvelle
