#pragma once
#include <optional>
#include <string>

namespace corvelle {

// A time as a show's clock reads it: "m:ss", or "h:mm:ss" from an hour on.
std::string ClockText(long long seconds);

// When a line begins, nobody clicking or pressing a key early.
struct StartTime {
    double seconds = 0;      // from the start of the run, or from the end of the first user wait
    bool afterUser = false;  // counted from the end of the first wait for the user
    bool atLeast = false;    // a sound of unknown length was waited for on the way
    bool operator==(const StartTime&) const = default;
};

// "0:03", "+ 0:03 after the 1st wait for the user", "at least 0:03".
std::string StartText(const StartTime& start);
// The same as a field of a report: "0:03", "+0:03", ">=0:03".
std::string StartField(const StartTime& start);

// The length of a sound that plays, in seconds; this when it cannot be told.
inline constexpr double kUnknownLength = -1;

// What a WAITEOS waited for.
struct SoundWait {
    enum class What { kNothing, kSound, kUnknownLength } what = What::kNothing;
    double seconds = 0;  // of the sound that was still to play
    int soundLine = 0;   // the line that started the sound
};

// The clock of a run, moved on line by line as the run's waits would move it: whole seconds
// for a TIMER, what remains of the sound for a WAITEOS, nothing for a wait for the user, which
// only changes what later times are counted from.
class ShowTimeline {
public:
    StartTime Now() const;
    // A PLAYWAVE or PLAYMIDI: what played before stops; length is nullopt when nothing plays.
    void PlaySound(std::optional<double> length, int lineNumber);
    // STOPPLAY and CDTRACK: no sound is left for a WAITEOS to wait for.
    void StopSound() { sound_.reset(); }
    void Wait(double seconds);
    void WaitForUser();
    SoundWait WaitForSoundEnd();

    // The whole show, waits for the user counted as taking no time.
    double Total() const { return clock_; }
    int UserWaits() const { return userWaits_; }
    bool AtLeast() const { return atLeast_; }

private:
    struct Playing {
        double startedAt = 0;
        double length = 0;
        int lineNumber = 0;
    };

    double clock_ = 0;
    double userOrigin_ = 0;
    int userWaits_ = 0;
    bool atLeast_ = false;
    std::optional<Playing> sound_;
};

// How long the whole show runs, for the summary.
struct ShowLength {
    StartTime end;  // when the last line has run
    double seconds = 0;
    int userWaits = 0;
    bool atLeast = false;
    // Set when the lines for a Yes answer and those for a No take different times: the show's
    // length with only the one kind taken, and with only the other.
    std::optional<double> withYes;
    std::optional<double> withNo;
};

// "Show length about 0:06, plus 1 wait for the user", or "..., no waits for the user", with a
// note when a sound's length is unknown and when the answers make the show run differently.
std::string ShowLengthText(const ShowLength& length);

}  // namespace corvelle
