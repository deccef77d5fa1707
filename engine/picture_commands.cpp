#include "engine/picture_commands.h"

#include "engine/language.h"

namespace corvelle {

// Placeholder until the picture window lands: recognised, not shown.
void Picture(EngineContext& ctx, std::string_view argument) {
    (void)argument;
    ctx.output.Append("Error file not found.");
}

void PbColour(EngineContext& ctx, std::string_view line, std::size_t prefixLength) {
    const ColourArgument colour = ReadColourArgument(line.substr(prefixLength + 9));
    if (!colour.negative) ctx.picture.SetBackColour(colour.value);
}

void ShowIfn(EngineContext& ctx) {
    ctx.picture.SetLabelVisible(true);
}
void HideIfn(EngineContext& ctx) {
    ctx.picture.SetLabelVisible(false);
}

}  // namespace corvelle
