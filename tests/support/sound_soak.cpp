/*
 * Sets up a short show with its picture and sounds in a temporary media folder, then drives it
 * through the main window or the Immediate window. The constructor writes the media and loads the
 * script once, so that each round repeats the same work.
 */
#include "tests/support/sound_soak.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "editor/form1.h"
#include "platform/seam/message_boxes.h"
#include "tests/support/real_device_engine.h"
#include "tests/support/test_pictures.h"
#include "windows/immediate_window.h"

namespace corvelle::testing {

SoundSoak::SoundSoak() {
    SavePicture(QuadrantImage({800, 600}), QString::fromStdString(media.Folder() + "/show.png"),
                "PNG");
    media.Wav("chime.wav", 0.15);
    media.Midi("tune.mid", 0.15);
    device.SetCdDevice(media.CdImage("disc", {15, 15}));
    program.program.document.documentPath = media.Folder() + "/show.qvx";
    program.form1().SetEditorText(
        "PICTURE.show.png\r\nPLAYWAVE.chime.wav\r\nWAITEOS.\r\nPLAYMIDI.tune.mid\r\nWAITEOS.");
    program.form1().show();
}

void SoundSoak::RunShow() {
    // Assigned afresh, not appended, so answers do not pile up over many runs.
    program.fake.boxes.answers = {box::kAnswerNo};  // no check before running
    program.form1().Run();
}

void SoundSoak::TypeSounds() {
    Type("PLAYWAVE.chime.wav", 300);
    // The short wait lets the next line arrive 50 ms after this one. With the other waits, a round
    // takes at least 300 + 50 + 100 + 100 = 550 ms.
    Type("PLAYMIDI.tune.mid", 50);
    Type("CDTRACK.2", 100);
    Type("STOPPLAY.", 100);
}

void SoundSoak::Type(const std::string& line, int thenMs) {
    // The window is opened on first use and then reused, so later rounds do not trigger the menu
    // action while it exists.
    if (program.program.immediate->Window() == nullptr) {
        program.form1().Action("mnuimmediate")->trigger();
    }
    QLineEdit* text = program.program.immediate->Window()->Text1();
    text->setText(QString::fromStdString(line));
    QTest::keyClick(text, Qt::Key_Return);
    if (thenMs > 0) ProcessEventsFor(thenMs);
}

}  // namespace corvelle::testing
