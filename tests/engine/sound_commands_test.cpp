/*
 * Checks the sound commands by the exact order of device commands, events and output lines they
 * leave in a fake platform's log. Some tests call a command or event handler directly and read the
 * soundPlaying and soundDone flags; others run a whole script. Completion events must be queued
 * before Run, because a wait takes them from the queue while the script is running.
 */
#include "engine/sound_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run_driver.h"
#include "engine/wait_commands.h"
#include "tests/support/fake_platform.h"

namespace corvelle {
namespace {

using testing::FakePlatform;
using Lines = std::vector<std::string>;

// What reached the device, the waits and the output list.
Lines Sound(const FakePlatform& p) {
    return p.log.Filter({"mci.", "event ", "output.append"});
}

// Items appended to the output list (the end of the run empties the list itself).
Lines Appended(const FakePlatform& p) {
    return p.log.Filter({"output.append"});
}

Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A stop and close pair comes before each open, even for the first sound, and comes once more when
// a run ends.
const Lines kStopClose = {"mci.command stop", "mci.command close"};

Lines OpenAndPlay(const std::string& type, const std::string& file) {
    return Concat(kStopClose, {"mci.devicetype \"" + type + "\"", "mci.filename \"" + file + "\"",
                               "mci.command open", "mci.command play"});
}

Lines CdSequence(int nexts) {
    Lines lines =
        Concat(kStopClose, {"mci.devicetype \"CDAudio\"", "mci.filename \"\"", "mci.command open"});
    // Each step forward is a separate command sent between open and play, so CDTRACK.3 gives two
    // of them and a count of zero adds none.
    lines.insert(lines.end(), static_cast<std::size_t>(nexts), "mci.command next");
    lines.push_back("mci.command play");
    return lines;
}

// The argument minus one is rounded to the nearest whole number, with halves going to the even
// one: 2.5 gives 1.5 and so 2, 3.5 gives 2.5 and also 2, 4.5 gives 3.5 and so 4. Results below
// zero give 0, and spaces inside a number are skipped, so " 1 0" reads as 10 and gives 9.
TEST(CdTrack, NextCountFollowsTheLeadingNumberMinusOneHalvesToEven) {
    const struct {
        const char* argument;
        int nexts;
    } cases[] = {
        {"1", 0},    {"0", 0},   {"", 0},     {"word", 0},      {"-4", 0},       {"2", 1},
        {"3", 2},    {"2.5", 2}, {"3.5", 2},  {"4.5", 4},       {"1.6", 1},      {"5 songs", 4},
        {" 1 0", 9}, {"&H3", 2}, {"1e2", 99}, {"32768", 32767}, {"1e30", 32767},  // beyond a 16-bit
                                                                                  // count: as many
                                                                                  // as the count
                                                                                  // can hold
    };
    for (const auto& c : cases) {
        FakePlatform p;
        CdTrack(p.ctx, c.argument);
        EXPECT_EQ(Sound(p), CdSequence(c.nexts)) << "CDTRACK." << c.argument;
        // A disc does not count as a playing sound, which is why WAITEOS does not wait after
        // CDTRACK.
        EXPECT_FALSE(p.run.soundPlaying);
    }
}

// How soundPlaying and soundDone follow each command and event.
TEST(SoundState, FollowsCommandsAndEvents) {
    using Step = std::function<void(FakePlatform&)>;
    // Every case starts from a playing wave, so a step that clears soundPlaying can be told from
    // one that leaves it alone.
    const Step play = [](FakePlatform& p) { PlayWave(p.ctx, "a.wav"); };
    // Completions 1 and 8 both end the sound and set soundDone, while 2 and 4 change nothing.
    // Stopping, Escape and the end of a run clear soundPlaying without setting soundDone, because
    // the sound did not finish by itself.
    const struct {
        const char* what;
        Step step;
        bool playing, done;
    } cases[] = {
        {"PLAYWAVE", play, true, false},
        {"PLAYMIDI", [](FakePlatform& p) { PlayMidi(p.ctx, "a.mid"); }, true, false},
        {"CDTRACK", [](FakePlatform& p) { CdTrack(p.ctx, "2"); }, false, false},
        {"STOPPLAY", [](FakePlatform& p) { StopPlay(p.ctx, {}); }, false, false},
        {"completion 1", [](FakePlatform& p) { OnPlayCompleted(p.ctx, 1); }, false, true},
        {"completion 2", [](FakePlatform& p) { OnPlayCompleted(p.ctx, 2); }, true, false},
        {"completion 4", [](FakePlatform& p) { OnPlayCompleted(p.ctx, 4); }, true, false},
        {"completion 8", [](FakePlatform& p) { OnPlayCompleted(p.ctx, 8); }, false, true},
        {"Escape", [](FakePlatform& p) { OnKeyPress(p.ctx, 27); }, false, false},
        {"another key", [](FakePlatform& p) { OnKeyPress(p.ctx, 'a'); }, true, false},
        {"end of run", [](FakePlatform& p) { FinishRun(p.ctx); }, false, false},
        {"aborted run", [](FakePlatform& p) { AbortRun(p.ctx); }, false, false},
    };
    for (const auto& c : cases) {
        FakePlatform p;
        play(p);
        c.step(p);
        EXPECT_EQ(p.run.soundPlaying, c.playing) << c.what;
        EXPECT_EQ(p.run.soundDone, c.done) << c.what;
    }
}

TEST(WaitEos, WaitsThroughOtherEventsForTheSuccessfulCompletion) {
    FakePlatform p;
    // Had notify 2 or 4 ended the wait, the later events would be missing from the log before
    // "after".
    p.Queue("tick click key 65 notify 2 notify 4 notify 1");
    p.Run("PLAYWAVE.a.wav\r\nWAITEOS.\r\nECHO.after");
    EXPECT_EQ(Sound(p),
              Concat(OpenAndPlay("WaveAudio", "/doc/a.wav"),
                     Concat({"event tick", "event click", "event key 65", "event notify 2",
                             "event notify 4", "event notify 1", "output.append \"after\""},
                            kStopClose)));
    EXPECT_TRUE(p.run.soundDone);
}

// The fake fails a wait that processes events with none queued, so each of these returning
// shows that WAITEOS did not wait.
TEST(WaitEos, ReturnsAtOnceWhenNothingPlays) {
    const char* scripts[] = {
        "WAITEOS.\r\nECHO.after",
        "PLAYWAVE.a.wav\r\nSTOPPLAY.\r\nWAITEOS.\r\nECHO.after",
        "CDTRACK.3\r\nWAITEOS.\r\nECHO.after",
    };
    for (const char* script : scripts) {
        FakePlatform p;
        p.Run(script);
        EXPECT_EQ(Appended(p), Lines{"output.append \"after\""}) << script;
        EXPECT_TRUE(p.system.events.empty());
    }
}

TEST(WaitEos, ReturnsAtOnceWhenTheSoundEndedDuringAnEarlierWait) {
    FakePlatform p;
    // TIMER.1 takes both events: the completion clears soundPlaying, then the tick ends the timer.
    // WAITEOS finds nothing playing and an empty queue.
    p.Queue("notify 1 tick");
    p.Run("PLAYMIDI.a.mid\r\nTIMER.1\r\nWAITEOS.\r\nECHO.after");
    EXPECT_EQ(Appended(p), Lines{"output.append \"after\""});
    EXPECT_TRUE(p.system.events.empty());
}

TEST(WaitEos, WaitsForTheSecondOfTwoSounds) {
    FakePlatform p;
    // One completion is enough, as starting the second sound stops and closes the first, which is
    // then no longer waited for.
    p.Queue("notify 1");
    p.Run("PLAYWAVE.one.wav\r\nPLAYWAVE.two.wav\r\nWAITEOS.\r\nECHO.after");
    EXPECT_EQ(Sound(p), Concat(Concat(OpenAndPlay("WaveAudio", "/doc/one.wav"),
                                      OpenAndPlay("WaveAudio", "/doc/two.wav")),
                               Concat({"event notify 1", "output.append \"after\""}, kStopClose)));
}

TEST(WaitEos, AFailureWhilePlayingEndsTheWaitAndIsReported) {
    FakePlatform p;
    // Completion 8 ends the wait like a success but adds a message to the output list ahead of the
    // next line's text.
    p.Queue("notify 8");
    p.Run("PLAYWAVE.a.wav\r\nWAITEOS.\r\nECHO.after");
    const Lines items = Appended(p);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(items[0].find("could not be played"), std::string::npos);
    EXPECT_EQ(items[1], "output.append \"after\"");
}

TEST(WaitEos, EscapeStopsTheSoundAndInterruptsTheRun) {
    FakePlatform p;
    p.Queue("tick key 27");
    p.Run("PLAYWAVE.a.wav\r\nWAITEOS.\r\nECHO.after");
    // The stop and close appear twice: the Escape handler sends them at once, and the clean-up of
    // the interrupted run sends them again.
    EXPECT_EQ(Sound(p),
              Concat(OpenAndPlay("WaveAudio", "/doc/a.wav"),
                     Concat({"event tick", "event key 27"}, Concat(kStopClose, kStopClose))));
    EXPECT_FALSE(p.run.soundPlaying);
    EXPECT_EQ(p.run.failStatus, "FAIL");
    EXPECT_TRUE(Appended(p).empty());  // "after" never ran
}

TEST(SoundCommands, ASoundOnTheLastLineIsCutOffByTheEndOfTheRun) {
    FakePlatform p;
    p.Run("ECHO.before\r\nPLAYWAVE.a.wav");
    const Lines sound = Sound(p);
    ASSERT_GE(sound.size(), 2u);
    EXPECT_EQ(Lines(sound.end() - 3, sound.end()),
              (Lines{"mci.command play", "mci.command stop", "mci.command close"}));
    EXPECT_FALSE(p.run.soundPlaying);
}

TEST(SoundCommands, AFileThatCannotPlayIsReportedAndNotWaitedFor) {
    for (const char* command : {"PLAYWAVE.", "PLAYMIDI."}) {
        FakePlatform p;
        // The fake is given the full path that the device receives, while the message quotes the
        // name as the script wrote it.
        p.device.unplayable = {"/doc/gone.snd"};
        p.Run(std::string(command) + "gone.snd\r\nWAITEOS.\r\nECHO.after");
        EXPECT_EQ(Appended(p), (Lines{"output.append \"Could not play \\\"gone.snd\\\".\"",
                                      "output.append \"after\""}))
            << command;
        EXPECT_EQ(p.log.Filter({"mci.command open", "mci.command play"}),
                  Lines{"mci.command open failed"});
        EXPECT_FALSE(p.run.soundPlaying);
    }
}

TEST(SoundCommands, ACdThatCannotPlayIsNotReported) {
    FakePlatform p;
    p.device.unplayable = {""};
    p.Run("CDTRACK.2\r\nWAITEOS.");
    EXPECT_TRUE(Appended(p).empty());
    EXPECT_FALSE(p.run.soundPlaying);
}

}  // namespace
}  // namespace corvelle
