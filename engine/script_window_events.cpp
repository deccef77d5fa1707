/*
 * Routes window events to the engine's wait handlers through lambdas that hold the owner's
 * unique_ptr by reference and follow it only when an event fires, so that pointer must outlive
 * them and be set by then.
 */
#include "engine/script_window_events.h"

#include "engine/run_driver.h"
#include "engine/wait_commands.h"
#include "platform/seam/key_codes.h"

namespace corvelle {

ScriptWindowEvents ScriptEventsFor(const std::unique_ptr<EngineContext>& ctx) {
    ScriptWindowEvents events;
    events.onTick = [&ctx] { OnTimerTick(*ctx); };
    events.onContinue = [&ctx] { OnContinue(*ctx); };
    events.onKey = [&ctx](int code) { OnKeyPress(*ctx, code); };
    events.onClosed = [&ctx] { OnOutputClosed(*ctx); };
    return events;
}

namespace {

void HideIdlePicture(EngineContext& ctx) {
    if (!ctx.run.running && !ctx.run.waiting) ctx.picture.Hide();
}

}  // namespace

ScriptWindowEvents PictureEventsFor(const std::unique_ptr<EngineContext>& ctx) {
    ScriptWindowEvents events = ScriptEventsFor(ctx);
    events.onContinue = [&ctx] {
        OnContinue(*ctx);
        // OnContinue leaves the waiting mark alone, so a click that ends a script's wait keeps the
        // picture on show.
        HideIdlePicture(*ctx);
    };
    events.onKey = [&ctx](int code) {
        OnKeyPress(*ctx, code);
        if (code == kEscapeCode) HideIdlePicture(*ctx);
    };
    return events;
}

}  // namespace corvelle
