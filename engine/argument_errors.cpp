/*
 * Turns failures of the line being run into messages. A bad colour passes from
 * ColourArgumentOrReport through ReportBadArgument to ReportFailure, which writes to the output
 * list first and then to the debugger, if there is one.
 */
#include "engine/argument_errors.h"

#include "engine/argument_readers.h"
#include "engine/run_debugger.h"

namespace corvelle {

// Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) about "..." + string.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

void ReportFailure(EngineContext& ctx, const std::string& text) {
    ctx.output.Append(text);
    if (ctx.debugger != nullptr) ctx.debugger->Problem(ctx.run.lineNumber, text);
}

void ReportBadArgument(EngineContext& ctx, std::string_view expectation,
                       std::string_view argument) {
    ReportFailure(ctx, std::string(expectation) + " " + Quoted(argument) + ".");
}

std::optional<ColourValue> ColourArgumentOrReport(EngineContext& ctx, std::string_view argument,
                                                  std::string_view what) {
    const ColourArgument colour = ReadColourArgument(argument);
    // A negative field is the one failure: "255.-01.000" is reported whole, while "255" passes
    // with green and blue 0, as missing fields read as 0.
    if (colour.negative) {
        ReportBadArgument(ctx,
                          std::string(what) + " colour components cannot be negative:", argument);
        return std::nullopt;
    }
    return colour.value;
}

}  // namespace corvelle
