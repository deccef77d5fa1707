#include "engine/argument_errors.h"

#include "engine/argument_readers.h"

namespace corvelle {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

void ReportBadArgument(EngineContext& ctx, std::string_view expectation,
                       std::string_view argument) {
    ctx.output.Append(std::string(expectation) + " " + Quoted(argument) + ".");
}

std::optional<ColourValue> ColourArgumentOrReport(EngineContext& ctx, std::string_view argument,
                                                  std::string_view what) {
    const ColourArgument colour = ReadColourArgument(argument);
    if (colour.negative) {
        ReportBadArgument(ctx,
                          std::string(what) + " colour components cannot be negative:", argument);
        return std::nullopt;
    }
    return colour.value;
}

}  // namespace corvelle
