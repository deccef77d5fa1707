#pragma once
#include <cstddef>
#include <span>
#include <string_view>

namespace corvelle {

// What the syntax check looks at behind a command word.
enum class ArgumentCheck { kNone, kTrackNumber, kSourceAndDestination, kFileName };

// What the media check looks for on a line of the command. The kinds from kTimer on name no
// media but move the show's clock: they wait, or stop the sound a later wait would wait for.
enum class MediaKind {
    kNone,
    kWave,
    kMidi,
    kPicture,
    kProgram,
    kCopy,
    kDelete,
    kCdTrack,
    kFont,
    kTimer,
    kPause,
    kQuestion,
    kWaitEos,
    kStopPlay,
};

// The language's command words, in the order they are tested, and everything the program knows
// of each. HIDES: the command first hides the picture window so that the output window or a
// question can be seen. HANDLER is called with the rest of the line behind the word, as written.
// HELP and EXAMPLE are shown when the pointer rests on the word; the example passes the check.
// SHAPE is what the argument holds, as the editor shows it while the caret is in it; empty for a
// command that takes none.
// X(Name, word, argument check, hides the picture window, media, handler, help, example, shape)
#define CORVELLE_COLOUR_SHAPE "rrr.ggg.bbb  (red, green, blue: 000\u2013255)"
#define CORVELLE_COMMANDS(X)                                                                       \
    X(Echo, "ECHO.", kNone, true, kNone, Echo, "Adds the text to the output window's list.",       \
      "ECHO.Hello world", "text")                                                                  \
    X(Run, "RUN.", kNone, true, kProgram, RunProgram,                                              \
      "Starts a program with its arguments and goes on without waiting.", "RUN.gedit notes.txt",   \
      "program arguments")                                                                         \
    X(Title, "TITLE.", kNone, true, kNone, SetTitle, "Sets the output window's title.",            \
      "TITLE.My show", "title")                                                                    \
    X(Status, "STATUS.", kNone, true, kNone, SetStatus,                                            \
      "Sets the text of the output window's status bar.", "STATUS.Loading...", "text")             \
    X(Beep, "BEEP.", kNone, false, kNone, Beep, "Sounds the standard beep.", "BEEP.", "")          \
    X(Exit, "EXIT.", kNone, true, kNone, ExitProgram,                                              \
      "Closes the editor, asking to save changes first.", "EXIT.", "")                             \
    X(Cls, "CLS.", kNone, true, kNone, ClearOutput, "Clears the output window's list.", "CLS.",    \
      "")                                                                                          \
    X(Timer, "TIMER.", kNone, false, kTimer, Timer,                                                \
      "Waits that many seconds, or until a click or key in the output window.", "TIMER.3",         \
      "seconds")                                                                                   \
    X(Pause, "PAUSE.", kNone, false, kPause, Pause,                                                \
      "Shows \"Press any key to continue...\" and waits for a key or click.", "PAUSE.", "")        \
    X(Size, "SIZE.", kNone, true, kNone, SetFontSize,                                              \
      "Sets the output list's font size in points.", "SIZE.14", "points")                          \
    X(Font, "FONT.", kNone, true, kFont, SetFontName, "Sets the output list's font.",              \
      "FONT.DejaVu Sans", "font name")                                                             \
    X(FColour, "FCOLOUR.", kNone, true, kNone, SetForeColour,                                      \
      "Sets the output text colour: red.green.blue, three digits each.", "FCOLOUR.255.255.000",    \
      CORVELLE_COLOUR_SHAPE)                                                                       \
    X(BColour, "BCOLOUR.", kNone, true, kNone, SetBackColour,                                      \
      "Sets the output background colour: red.green.blue, three digits each.",                     \
      "BCOLOUR.000.000.128", CORVELLE_COLOUR_SHAPE)                                                \
    X(Picture, "PICTURE.", kNone, false, kPicture, Picture,                                        \
      "Shows a picture on the full screen, fitted to the screen.", "PICTURE.photos/beach.jpg",     \
      "picture file")                                                                              \
    X(PbColour, "PBCOLOUR.", kNone, false, kNone, PbColour,                                        \
      "Sets the picture window's background colour: red.green.blue.", "PBCOLOUR.000.000.000",      \
      CORVELLE_COLOUR_SHAPE)                                                                       \
    X(Question, "QUESTION.", kNone, true, kQuestion, Question,                                     \
      "Asks a Yes/No question; later Y. and N. lines follow the answer.",                          \
      "QUESTION.Play the tune?", "question")                                                       \
    X(Show, "SHOW.", kNone, true, kNone, ShowOutput, "Shows the output window.", "SHOW.", "")      \
    X(Hide, "HIDE.", kNone, true, kNone, HideOutput, "Hides the output window.", "HIDE.", "")      \
    X(ShowIfn, "SHOWIFN.", kNone, false, kNone, ShowIfn,                                           \
      "Shows the picture's file name on the picture window.", "SHOWIFN.", "")                      \
    X(HideIfn, "HIDEIFN.", kNone, false, kNone, HideIfn, "Hides the picture's file name.",         \
      "HIDEIFN.", "")                                                                              \
    X(PlayWave, "PLAYWAVE.", kNone, false, kWave, PlayWave,                                        \
      "Plays a wave file in the background.", "PLAYWAVE.sounds/chime.wav", "wave file")            \
    X(CdTrack, "CDTRACK.", kTrackNumber, false, kCdTrack, CdTrack,                                 \
      "Plays an audio CD from that track on; the track must not be 0.", "CDTRACK.3", "track")      \
    X(StopPlay, "STOPPLAY.", kNone, false, kStopPlay, StopPlay, "Stops playing.", "STOPPLAY.", "") \
    X(PlayMidi, "PLAYMIDI.", kNone, false, kMidi, PlayMidi,                                        \
      "Plays a MIDI file in the background.", "PLAYMIDI.music/tune.mid", "MIDI file")              \
    X(WaitEos, "WAITEOS.", kNone, false, kWaitEos, WaitEos,                                        \
      "Waits until the sound has played to its end.", "WAITEOS.", "")                              \
    X(Copy, "COPY.", kSourceAndDestination, false, kCopy, CopyFile,                                \
      "Copies a file: source,destination.", "COPY.report.txt,backup/report.txt",                   \
      "source,destination")                                                                        \
    X(Del, "DEL.", kFileName, false, kDelete, DeleteFiles,                                         \
      "Deletes the files that the name matches; * and ? are wildcards.", "DEL.*.tmp",              \
      "file name  (* and ? are wildcards)")

enum class CommandId {
#define CORVELLE_COMMAND_ID(name, word, check, hides, media, handler, help, example, shape) name,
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
    MediaKind media;
    CommandHandler handler;
    std::string_view help;
    std::string_view example;
    std::string_view shape;  // UTF-8
};

// Every row of the table, in the order the words are tested.
std::span<const CommandEntry> CommandTable();

// The command whose word stands, in any letter case, at position start of line; nullptr when
// none does.
const CommandEntry* MatchCommand(std::string_view line, std::size_t start);

// Length of the answer prefix ("Y." or "N.", any case) at the start of the line: 2 or 0.
std::size_t PrefixLength(std::string_view line);

}  // namespace corvelle
