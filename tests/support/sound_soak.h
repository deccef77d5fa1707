#pragma once
#include <string>

#include "platform/sound/gst_device.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/process_usage.h"
#include "tests/support/test_program.h"

namespace corvelle::testing {

// The real program on the real GStreamer device and its default sink, with a show that pictures
// and plays: PICTURE, PLAYWAVE, WAITEOS, PLAYMIDI, WAITEOS. For soaks that run it again and
// again, as a kiosk does all day, and that type sounds into the Immediate window.
class SoundSoak {
public:
    SoundSoak();
    SoundSoak(const SoundSoak&) = delete;
    SoundSoak& operator=(const SoundSoak&) = delete;

    // One run of the show, as F5 with no check before running.
    void RunShow();
    // One round in the Immediate window: a wave played to its end, a MIDI file replaced while it
    // plays by a CD track, which STOPPLAY stops.
    void TypeSounds();

    MediaFixtures media;
    GstMultimediaDevice device;
    TestProgram program{"", &device};

private:
    void Type(const std::string& line, int thenMs);
};

}  // namespace corvelle::testing
