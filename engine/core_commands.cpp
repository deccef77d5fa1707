/*
 * Carries out the script commands that start programs, set the font size and colours, and copy or
 * delete files. Each handler gets the raw argument, reads it with the shared argument readers or
 * path functions where it needs them, and hands the work to the system services or the output
 * surface in the context. Failures are told to the user as an output line or a message box; the
 * handlers return nothing, so their caller does not learn of them.
 */
#include "engine/core_commands.h"

#include <cmath>

#include "engine/language.h"
#include "engine/paths.h"

namespace corvelle {

namespace {

// Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) about "..." + string.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

}  // namespace

void RunProgram(EngineContext& ctx, std::string_view argument) {
    // The command line goes on whole, program and arguments together, with the script's folder
    // beside it; it is not resolved as a path here.
    if (!ctx.system.StartProcess(std::string(argument), ScriptFolder(ctx))) {
        ctx.output.Append("Error file not found.");
    }
}

void SetFontSize(EngineContext& ctx, std::string_view argument) {
    const double points = ReadLeadingNumber(argument);
    // Written as "not greater" so that NaN is refused too: "points <= 0" would be false for it.
    // Infinity passes the first test and needs the second.
    if (!(points > 0.0) || !std::isfinite(points)) {
        ctx.output.Append("Font size must be greater than 0: " + Quoted(argument) + ".");
        return;
    }
    ctx.output.SetFontSize(points);
}

namespace {

template <typename Apply>
void SetColour(EngineContext& ctx, std::string_view argument, const char* what, Apply apply) {
    const ColourArgument colour = ReadColourArgument(argument);
    // Checked before apply, so a refused colour leaves the surface as it was.
    if (colour.negative) {
        ctx.output.Append(std::string(what) +
                          " colour components cannot be negative: " + Quoted(argument) + ".");
        return;
    }
    apply(colour.value);
}

}  // namespace

void SetForeColour(EngineContext& ctx, std::string_view argument) {
    SetColour(ctx, argument, "Text", [&](ColourValue c) { ctx.output.SetForeColour(c); });
}

void SetBackColour(EngineContext& ctx, std::string_view argument) {
    SetColour(ctx, argument, "Background", [&](ColourValue c) { ctx.output.SetBackColour(c); });
}

void CopyFile(EngineContext& ctx, std::string_view argument) {
    const std::string source = FirstArgument(argument);
    const std::string destination = SecondArgument(argument);
    // The source is asked for first, so an empty argument brings one box and not two.
    if (source.empty()) {
        ctx.boxes.MsgBox("No source file entry!", box::kOk + box::kCritical, "Syntex Error.");
        return;
    }
    if (destination.empty()) {
        ctx.boxes.MsgBox("No destination file entry!", box::kOk + box::kCritical, "Syntex Error.");
        return;
    }
    std::string error;
    if (!ctx.system.CopyFile(ResolvePath(ctx, source), ResolvePath(ctx, destination), &error)) {
        ctx.output.Append("Could not copy " + Quoted(source) + " to " + Quoted(destination) + ": " +
                          error + ".");
    }
}

void DeleteFiles(EngineContext& ctx, std::string_view argument) {
    // The whole argument is one pattern; a comma does not divide it as it does for CopyFile.
    const DeleteResult result = ctx.system.DeleteFiles(ResolvePath(ctx, argument));
    if (!result.error.empty()) {
        ctx.output.Append("Could not delete " + Quoted(argument) + ": " + result.error + ".");
    } else if (result.matched == 0) {
        ctx.output.Append("No file to delete matches " + Quoted(argument) + ".");
    } else if (result.failures.size() == 1) {
        ctx.output.Append("Could not delete " + result.failures.front() + ".");
    } else if (!result.failures.empty()) {
        // With five matches of which two failed, this says 2 files and names the first. When all
        // went well nothing is written.
        ctx.output.Append("Could not delete " + std::to_string(result.failures.size()) +
                          " files matching " + Quoted(argument) + ", first " +
                          result.failures.front() + ".");
    }
}

}  // namespace corvelle
