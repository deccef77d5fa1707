#include "engine/picture_commands.h"

#include "engine/argument_errors.h"
#include "engine/paths.h"
#include "engine/picture_fit.h"

namespace corvelle {

namespace {

// Loads, fits and draws the picture; false when it cannot be shown at all.
bool ShowPicture(EngineContext& ctx, std::string_view path) {
    ctx.picture.HideImage();
    TwipSize natural;
    if (!ctx.picture.LoadImage(ResolvePath(ctx, path), &natural)) return false;
    const std::optional<PictureFit> found = FitPicture(natural, ctx.system.ScreenSize());
    if (!found) return false;
    const PictureFit& fit = *found;
    // Drawing a scaled picture is the slow part, so that is what the busy pointer covers.
    if (fit.fitToWidth) ctx.system.SetBusyPointer(true);
    const bool placed = ctx.picture.PlaceImage(fit.rect, fit.stretch);
    if (fit.fitToWidth) ctx.system.SetBusyPointer(false);
    return placed;
}

}  // namespace

void Picture(EngineContext& ctx, std::string_view argument) {
    if (!ShowPicture(ctx, argument)) {
        ReportFailure(ctx, "Error file not found.");
        return;
    }
    ctx.picture.SetLabelText(std::string(argument));
    ctx.picture.Show();
}

void PbColour(EngineContext& ctx, std::string_view argument) {
    if (const auto colour = ColourArgumentOrReport(ctx, argument, "Picture background")) {
        ctx.picture.SetBackColour(*colour);
    }
}

void ShowIfn(EngineContext& ctx, std::string_view) {
    ctx.picture.SetLabelVisible(true);
}
void HideIfn(EngineContext& ctx, std::string_view) {
    ctx.picture.SetLabelVisible(false);
}

}  // namespace corvelle
