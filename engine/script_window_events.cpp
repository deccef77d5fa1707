#include "engine/script_window_events.h"

#include "engine/run_driver.h"
#include "engine/wait_commands.h"

namespace corvelle {

ScriptWindowEvents ScriptEventsFor(const std::unique_ptr<EngineContext>& ctx) {
    ScriptWindowEvents events;
    events.onTick = [&ctx] { OnTimerTick(*ctx); };
    events.onContinue = [&ctx] { OnContinue(*ctx); };
    events.onKey = [&ctx](int code) { OnKeyPress(*ctx, code); };
    events.onClosed = [&ctx] { OnOutputClosed(*ctx); };
    return events;
}

}  // namespace corvelle
