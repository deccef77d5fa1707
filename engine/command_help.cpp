/*
 * Holds the help text for the command words in a constant table and looks entries up by word.
 * CommandHelpTable gives a view of the whole table and HelpForWord a pointer into it; both stay
 * valid for the whole run, since the table and its string literals have static storage, and
 * callers need not free or copy anything.
 */
#include "engine/command_help.h"

#include <array>

namespace corvelle {

namespace {

// Words, summaries and examples repeat those of CORVELLE_COMMANDS, so a change there has to be
// made here too; a word without a row gets nullptr from HelpForWord. The colour examples keep
// their leading zeros because the fields are read at fixed offsets 0, 4 and 8: "000.000.128" is
// blue 128, but "0.0.128" has "128" at offset 4 and reads as green 128.
constexpr std::array kHelp = {
    CommandHelp{"ECHO.", "Adds the text to the output window's list.", "ECHO.Hello world"},
    CommandHelp{"RUN.", "Starts a program with its arguments and goes on without waiting.",
                "RUN.gedit notes.txt"},
    CommandHelp{"TITLE.", "Sets the output window's title.", "TITLE.My show"},
    CommandHelp{"STATUS.", "Sets the text of the output window's status bar.", "STATUS.Loading..."},
    CommandHelp{"BEEP.", "Sounds the standard beep.", "BEEP."},
    CommandHelp{"EXIT.", "Closes the editor, asking to save changes first.", "EXIT."},
    CommandHelp{"CLS.", "Clears the output window's list.", "CLS."},
    CommandHelp{"TIMER.", "Waits that many seconds, or until a click or key in the output window.",
                "TIMER.3"},
    CommandHelp{"PAUSE.", "Shows \"Press any key to continue...\" and waits for a key or click.",
                "PAUSE."},
    CommandHelp{"SIZE.", "Sets the output list's font size in points.", "SIZE.14"},
    CommandHelp{"FONT.", "Sets the output list's font.", "FONT.DejaVu Sans"},
    CommandHelp{"FCOLOUR.", "Sets the output text colour: red.green.blue, three digits each.",
                "FCOLOUR.255.255.000"},
    CommandHelp{"BCOLOUR.", "Sets the output background colour: red.green.blue, three digits each.",
                "BCOLOUR.000.000.128"},
    CommandHelp{"PICTURE.", "Shows a picture on the full screen, fitted to the screen.",
                "PICTURE.photos/beach.jpg"},
    CommandHelp{"PBCOLOUR.", "Sets the picture window's background colour: red.green.blue.",
                "PBCOLOUR.000.000.000"},
    CommandHelp{"QUESTION.", "Asks a Yes/No question; later Y. and N. lines follow the answer.",
                "QUESTION.Play the tune?"},
    CommandHelp{"SHOW.", "Shows the output window.", "SHOW."},
    CommandHelp{"HIDE.", "Hides the output window.", "HIDE."},
    CommandHelp{"SHOWIFN.", "Shows the picture's file name on the picture window.", "SHOWIFN."},
    CommandHelp{"HIDEIFN.", "Hides the picture's file name.", "HIDEIFN."},
    CommandHelp{"PLAYWAVE.", "Plays a wave file in the background.", "PLAYWAVE.sounds/chime.wav"},
    CommandHelp{"CDTRACK.", "Plays an audio CD from that track on; the track must not be 0.",
                "CDTRACK.3"},
    CommandHelp{"STOPPLAY.", "Stops playing.", "STOPPLAY."},
    CommandHelp{"PLAYMIDI.", "Plays a MIDI file in the background.", "PLAYMIDI.music/tune.mid"},
    CommandHelp{"WAITEOS.", "Waits until the sound has played to its end.", "WAITEOS."},
    CommandHelp{"COPY.", "Copies a file: source,destination.", "COPY.report.txt,backup/report.txt"},
    CommandHelp{"DEL.", "Deletes the files that the name matches; * and ? are wildcards.",
                "DEL.*.tmp"},
};

}  // namespace

std::span<const CommandHelp> CommandHelpTable() {
    return kHelp;
}

const CommandHelp* HelpForWord(std::string_view word) {
    // The comparison is exact, in letter case and full stop: "ECHO." is found, "echo." and "ECHO"
    // are not. Text taken from a script line has to be mapped to its table word first, as
    // MatchCommand does through the entry's word.
    for (const CommandHelp& help : kHelp) {
        if (help.word == word) return &help;
    }
    return nullptr;
}

}  // namespace corvelle
