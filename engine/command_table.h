#pragma once
#include <cstddef>
#include <span>
#include <string_view>

namespace corvelle {

// What the syntax check looks at behind a command word.
enum class ArgumentCheck { kNone, kTrackNumber, kSourceAndDestination, kFileName };

// The language's command words, in the order they are tested, and what carries each out.
// HIDES: the command first hides the picture window so that the output window or a question
// can be seen. HANDLER is called with the rest of the line behind the word, as written.
// X(Name, word, argument check, hides the picture window, handler)
#define CORVELLE_COMMANDS(X)                                 \
    X(Echo, "ECHO.", kNone, true, Echo)                      \
    X(Run, "RUN.", kNone, true, RunProgram)                  \
    X(Title, "TITLE.", kNone, true, SetTitle)                \
    X(Status, "STATUS.", kNone, true, SetStatus)             \
    X(Beep, "BEEP.", kNone, false, Beep)                     \
    X(Exit, "EXIT.", kNone, true, ExitProgram)               \
    X(Cls, "CLS.", kNone, true, ClearOutput)                 \
    X(Timer, "TIMER.", kNone, false, Timer)                  \
    X(Pause, "PAUSE.", kNone, false, Pause)                  \
    X(Size, "SIZE.", kNone, true, SetFontSize)               \
    X(Font, "FONT.", kNone, true, SetFontName)               \
    X(FColour, "FCOLOUR.", kNone, true, SetForeColour)       \
    X(BColour, "BCOLOUR.", kNone, true, SetBackColour)       \
    X(Picture, "PICTURE.", kNone, false, Picture)            \
    X(PbColour, "PBCOLOUR.", kNone, false, PbColour)         \
    X(Question, "QUESTION.", kNone, true, Question)          \
    X(Show, "SHOW.", kNone, true, ShowOutput)                \
    X(Hide, "HIDE.", kNone, true, HideOutput)                \
    X(ShowIfn, "SHOWIFN.", kNone, false, ShowIfn)            \
    X(HideIfn, "HIDEIFN.", kNone, false, HideIfn)            \
    X(PlayWave, "PLAYWAVE.", kNone, false, PlayWave)         \
    X(CdTrack, "CDTRACK.", kTrackNumber, false, CdTrack)     \
    X(StopPlay, "STOPPLAY.", kNone, false, StopPlay)         \
    X(PlayMidi, "PLAYMIDI.", kNone, false, PlayMidi)         \
    X(WaitEos, "WAITEOS.", kNone, false, WaitEos)            \
    X(Copy, "COPY.", kSourceAndDestination, false, CopyFile) \
    X(Del, "DEL.", kFileName, false, DeleteFiles)

enum class CommandId {
#define CORVELLE_COMMAND_ID(name, word, check, hides, handler) name,
    CORVELLE_COMMANDS(CORVELLE_COMMAND_ID)
#undef CORVELLE_COMMAND_ID
};

struct EngineContext;

// Carries out a command; argument is the rest of the line behind the command word.
using CommandHandler = void (*)(EngineContext& ctx, std::string_view argument);

struct CommandEntry {
    CommandId id;
    std::string_view word;  // upper case, with its full stop
    ArgumentCheck check;
    bool hidesPicture;
    CommandHandler handler;
};

// Every row of the table, in the order the words are tested.
std::span<const CommandEntry> CommandTable();

// The command whose word stands, in any letter case, at position start of line; nullptr when
// none does.
const CommandEntry* MatchCommand(std::string_view line, std::size_t start);

// Length of the answer prefix ("Y." or "N.", any case) at the start of the line: 2 or 0.
std::size_t PrefixLength(std::string_view line);

}  // namespace corvelle
