#include "engine/line_executor.h"

#include "engine/command_table.h"
#include "engine/core_commands.h"
#include "engine/picture_commands.h"
#include "engine/run_driver.h"
#include "engine/sound_commands.h"
#include "engine/syntax_checker.h"
#include "engine/wait_commands.h"

namespace corvelle {

namespace {

void CheckCurrentLine(EngineContext& ctx) {
    ctx.run.failStatus = CheckLine(ctx.run, ctx.boxes);
    if (ctx.run.failStatus != kFail) return;
    ctx.boxes.MsgBox("Error in command line(" + std::to_string(ctx.run.lineNumber) + "):\r" +
                         ctx.run.currentLine,
                     box::kOk + box::kCritical, "CHECK FAILED");
    AbortRun(ctx);
}

void Carry(EngineContext& ctx, const CommandEntry& command, std::string_view line, std::size_t p) {
    const std::string_view argument = line.substr(p + command.word.size());
    if (command.hidesPicture) ctx.picture.Hide();
    switch (command.id) {
        case CommandId::Echo:
            ctx.output.Append(std::string(argument));
            break;
        case CommandId::Run:
            RunProgram(ctx, argument);
            break;
        case CommandId::Title:
            ctx.output.SetTitle(std::string(argument));
            break;
        case CommandId::Status:
            ctx.output.SetStatus(std::string(argument));
            break;
        case CommandId::Beep:
            ctx.system.Beep();
            break;
        case CommandId::Exit:
            ctx.mainWindow.RequestClose();
            break;
        case CommandId::Cls:
            ctx.output.Clear();
            break;
        case CommandId::Timer:
            Timer(ctx, argument);
            break;
        case CommandId::Pause:
            Pause(ctx);
            break;
        case CommandId::Size:
            SetFontSize(ctx, argument);
            break;
        case CommandId::Font:
            ctx.output.SetFontName(std::string(argument));
            break;
        case CommandId::FColour:
            SetForeColour(ctx, argument);
            break;
        case CommandId::BColour:
            SetBackColour(ctx, argument);
            break;
        case CommandId::Picture:
            Picture(ctx, argument);
            break;
        case CommandId::PbColour:
            PbColour(ctx, line, p);
            break;
        case CommandId::Question:
            Question(ctx, argument);
            break;
        case CommandId::Show:
            ctx.output.Show();
            break;
        case CommandId::Hide:
            ctx.output.Hide();
            break;
        case CommandId::ShowIfn:
            ShowIfn(ctx);
            break;
        case CommandId::HideIfn:
            HideIfn(ctx);
            break;
        case CommandId::PlayWave:
            PlayWave(ctx, argument);
            break;
        case CommandId::CdTrack:
            CdTrack(ctx, argument);
            break;
        case CommandId::StopPlay:
            StopPlay(ctx);
            break;
        case CommandId::PlayMidi:
            PlayMidi(ctx, argument);
            break;
        case CommandId::WaitEos:
            WaitEos(ctx);
            break;
        case CommandId::Copy:
            CopyFile(ctx, argument);
            break;
        case CommandId::Del:
            DeleteFiles(ctx, argument);
            break;
    }
}

void RunCurrentLine(EngineContext& ctx) {
    // Copied: a command may start a nested run that replaces currentLine.
    const std::string line = ctx.run.currentLine;
    if (!line.empty() && line[0] == ';') return;
    const std::size_t p = PrefixLength(line);
    if (p != 0 && !PrefixMatchesAnswer(line, ctx.run.lastAnswer)) return;
    const CommandEntry* command = MatchCommand(line, p);
    if (command == nullptr) {
        ctx.output.Append(std::string(kUnrecognisedLine));
        return;
    }
    Carry(ctx, *command, line, p);
}

}  // namespace

void ExecuteLine(EngineContext& ctx) {
    ctx.mainWindow.SetStatusText(ctx.run.currentLine);
    if (ctx.run.checkMode) {
        CheckCurrentLine(ctx);
    } else {
        RunCurrentLine(ctx);
    }
}

}  // namespace corvelle
