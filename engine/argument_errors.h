#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

// The text in double quotes, as messages show an argument.
std::string Quoted(std::string_view text);

// Reports a failure of the line being run as an item of the output list; the debugger of the
// run, if it has one, also lists it with the line's number. The run goes on.
void ReportFailure(EngineContext& ctx, const std::string& text);

// Reports a command's argument that breaks its rule, in one form for every command: the
// expectation, then the argument as written in quotes ("Font size must be greater than 0:
// "x"."). The run goes on.
void ReportBadArgument(EngineContext& ctx, std::string_view expectation, std::string_view argument);

// The colour of a colour command's argument; nothing, reported as "<what> colour components
// cannot be negative", when a field is below zero.
std::optional<ColourValue> ColourArgumentOrReport(EngineContext& ctx, std::string_view argument,
                                                  std::string_view what);

}  // namespace corvelle
