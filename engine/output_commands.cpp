/*
 * Carries out the output window's commands through ctx.output. Text arguments go on as written,
 * while a size or colour is read first and reaches the window only when the reading succeeds.
 */
#include "engine/output_commands.h"

#include <cmath>

#include "engine/argument_errors.h"
#include "engine/argument_readers.h"

namespace corvelle {

void Echo(EngineContext& ctx, std::string_view argument) {
    ctx.output.Append(argument);
}

void SetTitle(EngineContext& ctx, std::string_view argument) {
    ctx.output.SetTitle(std::string(argument));
}

void SetStatus(EngineContext& ctx, std::string_view argument) {
    ctx.output.SetStatus(std::string(argument));
}

void ClearOutput(EngineContext& ctx, std::string_view) {
    ctx.output.Clear();
}

void SetFontSize(EngineContext& ctx, std::string_view argument) {
    const double points = ReadLeadingNumber(argument);
    // Written as a negation so that NaN, which fails every comparison, is refused along with 0 and
    // negative sizes; infinity passes that test and needs the second one.
    if (!(points > 0.0) || !std::isfinite(points)) {
        ReportBadArgument(ctx, "Font size must be greater than 0:", argument);
        return;
    }
    ctx.output.SetFontSize(points);
}

void SetFontName(EngineContext& ctx, std::string_view argument) {
    ctx.output.SetFontName(std::string(argument));
}

void SetForeColour(EngineContext& ctx, std::string_view argument) {
    // Without a value nothing is set, so the present colour stays.
    if (const auto colour = ColourArgumentOrReport(ctx, argument, "Text")) {
        ctx.output.SetForeColour(*colour);
    }
}

void SetBackColour(EngineContext& ctx, std::string_view argument) {
    if (const auto colour = ColourArgumentOrReport(ctx, argument, "Background")) {
        ctx.output.SetBackColour(*colour);
    }
}

void ShowOutput(EngineContext& ctx, std::string_view) {
    ctx.output.Show();
}

void HideOutput(EngineContext& ctx, std::string_view) {
    ctx.output.Hide();
}

}  // namespace corvelle
