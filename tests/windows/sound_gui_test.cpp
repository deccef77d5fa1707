// A run in the real windows playing through the real device: the wait for the end of a sound,
// and Escape pressed in the output list while it waits.
#include <gtest/gtest.h>

#include <QTest>
#include <optional>

#include "engine/sound_commands.h"
#include "platform/sound/gst_device.h"
#include "tests/support/capture_sink.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/real_device_engine.h"
#include "tests/support/test_program.h"

namespace corvelle::testing {
namespace {

constexpr std::int64_t kRate = MediaFixtures::kWavRate;

class SoundGui : public ::testing::Test {
protected:
    SoundGui() {
        // A loaded or sanitized build can take seconds to preroll; no test here is about the limit.
        device.SetOpenTimeout(std::chrono::seconds(60));
        device.SetAudioSink([this] { return sinks.Watch(MakeCaptureSink(&capture)); });
        windows.program.document.documentPath = media.Folder() + "/tour.qvx";
        windows.fake.boxes.answers = {box::kAnswerNo};  // no check before running
        // The line after WAITEOS asks a question: the fake box shows when it ran.
        windows.fake.boxes.whileBoxShown = [this] {
            framesAtQuestion = capture.Frames();
            if (sinks.Count() > 0) sinkAtQuestion = sinks.State(sinks.Count() - 1);
        };
    }

    std::vector<std::string> Questions() const { return windows.fake.log.Filter({"msgbox 36"}); }

    MediaFixtures media;
    SampleCapture capture;
    SinkWatch sinks;
    GstMultimediaDevice device;
    TestProgram windows{"", &device};
    std::int64_t framesAtQuestion = -1;
    std::optional<GstState> sinkAtQuestion;
};

TEST_F(SoundGui, TheRunGoesOnWhenTheSoundHasPlayedToItsEnd) {
    media.Wav("chime.wav", 0.5);
    windows.fake.boxes.answers.push_back(box::kAnswerYes);
    windows.form1().SetEditorText(
        "ECHO.listen\r\nPLAYWAVE.chime.wav\r\nWAITEOS.\r\nQUESTION.More?");
    windows.form1().show();
    windows.form1().Run();
    EXPECT_EQ(Questions().size(), 1u);
    EXPECT_EQ(framesAtQuestion, kRate / 2);
    // While the question waits, the ended sound holds no audio output.
    ASSERT_TRUE(sinkAtQuestion.has_value());
    EXPECT_LE(*sinkAtQuestion, GST_STATE_READY);
    EXPECT_TRUE(windows.run().soundDone);
    EXPECT_EQ(windows.form1().StatusText(), "~");
}

TEST_F(SoundGui, EscapeInTheOutputListStopsTheSoundAndTheRun) {
    media.Wav("long.wav", 2.0);
    windows.form1().SetEditorText("ECHO.listen\r\nPLAYWAVE.long.wav\r\nWAITEOS.\r\nQUESTION.More?");
    windows.form1().show();
    std::int64_t framesAtEscape = -1;
    int itemsAtEscape = -1;
    WhenIdle(
        [&] {
            OutputList* list = windows.program.output->Window()->List1();
            itemsAtEscape = list->Items().rowCount();
            framesAtEscape = capture.Frames();
            QTest::keyClick(list, Qt::Key_Escape);
        },
        300);
    windows.form1().Run();

    EXPECT_EQ(itemsAtEscape, 1);  // "listen", shown while the sound played
    EXPECT_GT(framesAtEscape, 0);
    EXPECT_LT(framesAtEscape, kRate);
    EXPECT_TRUE(Questions().empty());  // the line after WAITEOS never ran
    EXPECT_EQ(windows.run().failStatus, "FAIL");
    EXPECT_FALSE(windows.run().soundPlaying);
    EXPECT_FALSE(windows.program.output->Window()->isVisible());
    const std::int64_t framesAfterRun = capture.Frames();
    ProcessEventsFor(300);
    EXPECT_EQ(capture.Frames(), framesAfterRun);  // the device is stopped and closed
    EXPECT_LT(framesAfterRun, kRate);
}

}  // namespace
}  // namespace corvelle::testing
