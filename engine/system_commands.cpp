/*
 * Carries out the commands that start programs, copy and delete files, beep and close the main
 * window. File names go through ResolvePath before the system sees them. A failure is told to the
 * user side through ReportFailure or a message box and not returned, so a caller cannot tell from
 * the call whether the command worked.
 */
#include "engine/system_commands.h"

#include "engine/argument_errors.h"
#include "engine/argument_readers.h"
#include "engine/paths.h"

namespace corvelle {

// The argument is handed over whole and unresolved; only the script's folder goes with it.
void RunProgram(EngineContext& ctx, std::string_view argument) {
    if (!ctx.system.StartProcess(std::string(argument), ScriptFolder(ctx))) {
        ReportFailure(ctx, "Error file not found.");
    }
}

void CopyFile(EngineContext& ctx, std::string_view argument) {
    const std::string source = FirstArgument(argument);
    const std::string destination = SecondArgument(argument);
    if (source.empty()) {
        ctx.boxes.MsgBox("No source file entry!", box::kOk + box::kCritical, "Syntex Error.");
        return;
    }
    // Both names are checked before the system is called, so an incomplete line copies nothing.
    if (destination.empty()) {
        ctx.boxes.MsgBox("No destination file entry!", box::kOk + box::kCritical, "Syntex Error.");
        return;
    }
    std::string error;
    if (!ctx.system.CopyFile(ResolvePath(ctx, source), ResolvePath(ctx, destination), &error)) {
        ReportFailure(ctx, "Could not copy " + Quoted(source) + " to " + Quoted(destination) +
                               ": " + error + ".");
    }
}

void DeleteFiles(EngineContext& ctx, std::string_view argument) {
    const DeleteResult result = ctx.system.DeleteFiles(ResolvePath(ctx, argument));
    // An overall error comes first, since the count of matches is looked at only without one.
    if (!result.error.empty()) {
        ReportFailure(ctx, "Could not delete " + Quoted(argument) + ": " + result.error + ".");
    } else if (result.matched == 0) {
        ReportFailure(ctx, "No file to delete matches " + Quoted(argument) + ".");
    } else if (result.failures.size() == 1) {
        ReportFailure(ctx, "Could not delete " + result.failures.front() + ".");
    } else if (!result.failures.empty()) {
        // With 3 failures the message gives the number 3 and the text of the first, so one report
        // covers them all.
        ReportFailure(ctx, "Could not delete " + std::to_string(result.failures.size()) +
                               " files matching " + Quoted(argument) + ", first " +
                               result.failures.front() + ".");
    }
}

void Beep(EngineContext& ctx, std::string_view) {
    ctx.system.Beep();
}

void ExitProgram(EngineContext& ctx, std::string_view) {
    ctx.mainWindow.RequestClose();
}

}  // namespace corvelle
