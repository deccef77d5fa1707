/*
 * Keeps a simulated clock for a show and puts its times into words. PlaySound stamps a sound with
 * the current clock, Wait moves the clock on, and WaitForSoundEnd adds only what is left of that
 * sound, so the calls must follow the order of the script's lines. The clock keeps fractions; they
 * are rounded only when a time becomes text.
 */
#include "engine/show_timeline.h"

#include <cmath>
#include <cstdio>

namespace corvelle {

namespace {

std::string TwoDigits(long long value) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%02lld", value);
    return digits;
}

// Lengths of sounds are fractions; the clock shows the nearest whole second.
long long WholeSeconds(double seconds) {
    return seconds > 0 ? std::llround(seconds) : 0;
}

std::string About(double seconds) {
    return "about " + ClockText(WholeSeconds(seconds));
}

}  // namespace

// 3725 seconds make 62 whole minutes, so the hour form applies: 62 / 60 is 1, 62 % 60 is 2, and
// the text is 1:02:05.
std::string ClockText(long long seconds) {
    if (seconds < 0) seconds = 0;
    const long long minutes = seconds / 60;
    if (minutes < 60) return std::to_string(minutes) + ":" + TwoDigits(seconds % 60);
    return std::to_string(minutes / 60) + ":" + TwoDigits(minutes % 60) + ":" +
           TwoDigits(seconds % 60);
}

std::string StartText(const StartTime& start) {
    std::string text = ClockText(WholeSeconds(start.seconds));
    if (start.afterUser) text = "+ " + text + " after the 1st wait for the user";
    return start.atLeast ? "at least " + text : text;
}

std::string StartField(const StartTime& start) {
    return std::string(start.atLeast ? ">=" : "") + (start.afterUser ? "+" : "") +
           ClockText(WholeSeconds(start.seconds));
}

StartTime ShowTimeline::Now() const {
    return {clock_ - userOrigin_, userWaits_ > 0, atLeast_};
}

void ShowTimeline::PlaySound(std::optional<double> length, int lineNumber) {
    sound_.reset();
    if (length) sound_ = Playing{clock_, *length, lineNumber};
}

void ShowTimeline::Wait(double seconds) {
    if (seconds > 0) clock_ += seconds;
}

void ShowTimeline::WaitForUser() {
    // Only the first wait sets the origin; later ones are just counted, so times go on being
    // measured from the first.
    if (userWaits_++ == 0) userOrigin_ = clock_;
}

SoundWait ShowTimeline::WaitForSoundEnd() {
    if (!sound_) return {};
    const Playing sound = *sound_;
    // However it ends, no sound plays afterwards.
    sound_.reset();
    if (sound.length < 0) {
        // Nothing clears this flag again, so every later start also reads as "at least"; the clock
        // itself stays put.
        atLeast_ = true;
        return {SoundWait::What::kUnknownLength, 0, sound.lineNumber};
    }
    // A 5-second sound started at 10 has 3 seconds left at 12; at 20 it is over, and max keeps the
    // clock from going back.
    const double remaining = std::max(0.0, sound.startedAt + sound.length - clock_);
    clock_ += remaining;
    return {SoundWait::What::kSound, remaining, sound.lineNumber};
}

std::string ShowLengthText(const ShowLength& length) {
    std::string text = "Show length " + About(length.seconds);
    if (length.userWaits == 0) {
        text += ", no waits for the user";
    } else {
        text += ", plus " + std::to_string(length.userWaits) +
                (length.userWaits == 1 ? " wait" : " waits") + " for the user";
    }
    if (length.atLeast) text += "; a sound of unknown length makes it longer";
    if (length.withYes && length.withNo) {
        text += "; with Yes answers " + About(*length.withYes) + ", with No answers " +
                About(*length.withNo);
    }
    return text;
}

}  // namespace corvelle
