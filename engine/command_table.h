#pragma once
#include <cstddef>
#include <span>
#include <string_view>

namespace corvelle {

// What the syntax check looks at behind a command word.
enum class ArgumentCheck { kNone, kTrackNumber, kSourceAndDestination, kFileName };

// The language's command words, in the order they are tested. HIDES: the command first hides
// the picture window so that the output window or a question can be seen.
// X(Name, word, argument check, hides the picture window)
#define CORVELLE_COMMANDS(X)                       \
    X(Echo, "ECHO.", kNone, true)                  \
    X(Run, "RUN.", kNone, true)                    \
    X(Title, "TITLE.", kNone, true)                \
    X(Status, "STATUS.", kNone, true)              \
    X(Beep, "BEEP.", kNone, false)                 \
    X(Exit, "EXIT.", kNone, true)                  \
    X(Cls, "CLS.", kNone, true)                    \
    X(Timer, "TIMER.", kNone, false)               \
    X(Pause, "PAUSE.", kNone, false)               \
    X(Size, "SIZE.", kNone, true)                  \
    X(Font, "FONT.", kNone, true)                  \
    X(FColour, "FCOLOUR.", kNone, true)            \
    X(BColour, "BCOLOUR.", kNone, true)            \
    X(Picture, "PICTURE.", kNone, false)           \
    X(PbColour, "PBCOLOUR.", kNone, false)         \
    X(Question, "QUESTION.", kNone, true)          \
    X(Show, "SHOW.", kNone, true)                  \
    X(Hide, "HIDE.", kNone, true)                  \
    X(ShowIfn, "SHOWIFN.", kNone, false)           \
    X(HideIfn, "HIDEIFN.", kNone, false)           \
    X(PlayWave, "PLAYWAVE.", kNone, false)         \
    X(CdTrack, "CDTRACK.", kTrackNumber, false)    \
    X(StopPlay, "STOPPLAY.", kNone, false)         \
    X(PlayMidi, "PLAYMIDI.", kNone, false)         \
    X(WaitEos, "WAITEOS.", kNone, false)           \
    X(Copy, "COPY.", kSourceAndDestination, false) \
    X(Del, "DEL.", kFileName, false)

enum class CommandId {
#define CORVELLE_COMMAND_ID(name, word, check, hides) name,
    CORVELLE_COMMANDS(CORVELLE_COMMAND_ID)
#undef CORVELLE_COMMAND_ID
};

struct CommandEntry {
    CommandId id;
    std::string_view word;  // upper case, with its full stop
    ArgumentCheck check;
    bool hidesPicture;
};

// Every row of the table, in the order the words are tested.
std::span<const CommandEntry> CommandTable();

// The command whose word stands, in any letter case, at position start of line; nullptr when
// none does.
const CommandEntry* MatchCommand(std::string_view line, std::size_t start);

// Length of the answer prefix ("Y." or "N.", any case) at the start of the line: 2 or 0.
std::size_t PrefixLength(std::string_view line);

// True when the prefix of the line lets the line through for the given last answer.
bool PrefixMatchesAnswer(std::string_view line, int lastAnswer);

}  // namespace corvelle
