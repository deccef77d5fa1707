// Every picker and dialog of the program opened and closed again and again, in one program on the
// real platform, as a user does through a long session: what the process holds stays level.
// Qt's thread pools, which grow on demand up to a bound, are counted apart.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "app/program.h"
#include "editor/form1.h"
#include "editor/media_check_command.h"
#include "editor/media_check_window.h"
#include "platform/qt_platform.h"
#include "platform/seam/message_boxes.h"
#include "platform/sound/gst_device.h"
#include "platform/sound/qt_media_probes.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/process_usage.h"
#include "tests/support/sanitizer.h"
#include "tests/support/test_pictures.h"

namespace corvelle::testing {
namespace {

constexpr int kWarmUp = 30;
constexpr int kFloorRounds = 10;
constexpr int kLeastRounds = 80;
// Check Media's probes fill GStreamer's and the synthesiser's caches over the first few dozen
// rounds, and still add some kilobytes a round after that; a dialog or picker kept each round
// is far beyond either.
constexpr std::int64_t kMemoryAllowanceKb = 1536;
constexpr std::int64_t kMemoryPerRoundKb = 12;
constexpr int kWaitMs = 30000;

// CORVELLE_SOAK_ROUNDS runs a longer soak by hand; the figures of rounds 5, 100 and 300 are
// printed when it reaches them.
int Rounds() {
    const char* asked = std::getenv("CORVELLE_SOAK_ROUNDS");
    const int rounds = asked != nullptr ? std::atoi(asked) : 0;
    return std::max(rounds, kLeastRounds);
}

// The visible top-level window of that object name, or the modal dialog in front when the name
// is empty.
QWidget* Shown(const char* name) {
    if (*name == '\0') return QApplication::activeModalWidget();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name) && window->isVisible()) return window;
    }
    return nullptr;
}

// Closes a window as a user would: a message box by its button, a dialog by Cancel, a picker by
// Escape.
void Dismiss(QWidget* window) {
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        box->buttons().front()->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->reject();
    } else {
        QTest::keyClick(window, Qt::Key_Escape);
    }
}

class DialogSoak : public ::testing::Test {
protected:
    void SetUp() override {
        CORVELLE_SKIP_UNDER_ADDRESS_SANITIZER();
        SavePicture(QuadrantImage({800, 600}), QString::fromStdString(media.Folder() + "/a.png"),
                    "PNG");
        media.Wav("chime.wav", 0.15);
        media.Midi("tune.mid", 0.15);
        device.SetCdDevice(cdImage);
        AttachQtPlatform(platform, program);
        ASSERT_TRUE(program.Start());
        program.document.documentPath = media.Folder() + "/show.qvx";
    }

    // What Check Media looks at: a picture, both kinds of sound, a CD track, a font and a
    // program. Saved, so that Open asks nothing first.
    void SetScript() {
        program.form1->SetEditorText(
            "PICTURE.a.png\r\nPLAYWAVE.chime.wav\r\nWAITEOS.\r\nPLAYMIDI.tune.mid\r\n"
            "CDTRACK.2\r\nFONT.DejaVu Sans\r\nRUN.sh");
        program.document.documentSaved = true;
    }

    // Does what open does, dismisses the window named once it shows, and waits until it has
    // gone; modal windows are dismissed from inside open. False when it never showed.
    bool OpenAndDismiss(const char* name, const std::function<void()>& open) {
        bool seen = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* window = Shown(name);
            if (seen || window == nullptr) return;
            seen = true;
            Dismiss(window);
        });
        poll.start();
        open();
        return QTest::qWaitFor([&] { return seen && Shown(name) == nullptr; }, kWaitMs);
    }

    void Trigger(const char* action) { program.form1->Action(action)->trigger(); }

    // One round: every picker, dialog and box once.
    void Round() {
        SetScript();
        // The pickers of the Events menu: colours, timer, size, font and CD track.
        for (const char* action : {"mnu20", "mnu9", "mnu10", "mnu4", "mnu11", "mnu12"}) {
            EXPECT_TRUE(OpenAndDismiss("selector", [&] { Trigger(action); })) << action;
        }
        EXPECT_TRUE(OpenAndDismiss("seltrackFRM", [&] { Trigger("mnucdtrack"); }));
        // The file dialogs: Open, Save As, and the inserter's, which list pictures and programs.
        for (const char* action : {"mnuopen", "mnusaveas", "mnu13", "mnu3", "mnuplaywave"}) {
            EXPECT_TRUE(OpenAndDismiss("", [&] { Trigger(action); })) << action;
        }
        // Input boxes, message boxes, About and Preferences.
        EXPECT_TRUE(OpenAndDismiss("", [&] { Trigger("mnu1"); })) << "Echo's input box";
        EXPECT_TRUE(OpenAndDismiss("", [&] { Trigger("mnuabout"); })) << "About";
        EXPECT_TRUE(OpenAndDismiss(
            "", [&] { platform.dialogs.MsgBox("Go on?", box::kYesNo + box::kQuestion, "Soak"); }));
        EXPECT_TRUE(OpenAndDismiss("PrefFRM", [&] { Trigger("mnufpref"); }));
        // The find bar under the editor, for finding and for replacing.
        auto* bar = program.form1->findChild<QWidget*>("FindBar");
        ASSERT_NE(bar, nullptr);
        for (const char* action : {"actFind", "actReplace"}) {
            program.form1->findChild<QAction*>(action)->trigger();
            EXPECT_TRUE(bar->isVisible()) << action;
            QTest::mouseClick(bar->findChild<QWidget*>("Close"), Qt::LeftButton);
            EXPECT_FALSE(bar->isVisible()) << action;
        }
        // Check Media, to its end.
        MediaCheckCommand& check = program.form1->MediaCheck();
        check.Start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !check.Checking(); }, kWaitMs));
        EXPECT_TRUE(OpenAndDismiss("MediaCheck", [] {}));
    }

    // The real platform, with the sound device and probes of the sound module made here, so
    // that they play and probe a disc image.
    MediaFixtures media;
    const std::string cdImage = media.CdImage("disc", {15, 15});
    GstMultimediaDevice device;
    QtPlatform platform;
    Program program{
        PlatformBundle{platform.dialogs, platform.dialogs, platform.system, device,
                       platform.printer,
                       [this] {
                           return std::make_shared<QtMediaProbes>(QtMediaProbes::Settings{
                               GstMultimediaDevice::kDefaultSoundfont, cdImage, 96.0});
                       }},
        ""};
};

// The least a window of ten rounds saw of each measure: threads and streaming threads that
// GLib's and Qt's pools keep for a while and let expire do not move it, and a leak raises it.
struct Floor {
    int threads = INT32_MAX;
    int fileDescriptors = INT32_MAX;
    std::int64_t residentKb = INT64_MAX;

    void Add(const ProcessUsage& usage) {
        threads = std::min(threads, usage.OwnThreads());
        fileDescriptors = std::min(fileDescriptors, usage.OwnFileDescriptors());
        residentKb = std::min(residentKb, usage.residentKb);
    }
    std::string Describe() const {
        return std::to_string(threads) + " threads, " + std::to_string(fileDescriptors) +
               " descriptors, " + std::to_string(residentKb) + " kB";
    }
};

// Within the allowance: no more threads or descriptors than before, and memory grown by no more
// than a few kilobytes a round.
bool Level(const Floor& after, const Floor& before, std::int64_t allowanceKb) {
    return after.threads <= before.threads && after.fileDescriptors <= before.fileDescriptors &&
           after.residentKb - before.residentKb <= allowanceKb;
}

// After the first rounds have filled the caches of first use, the floors of the last ten rounds
// are level with those of the ten rounds after warming up.
TEST_F(DialogSoak, OpeningAndClosingEveryPickerAndDialogHoldsThreadsDescriptorsAndMemoryLevel) {
    const int rounds = Rounds();
    Floor warm, last;
    for (int i = 1; i <= rounds && !HasFailure(); ++i) {
        Round();
        const ProcessUsage now = ProcessUsage::Now();
        if (i == 5 || i == 100 || i == 300 || i == rounds) {
            std::cout << "round " << i << ": " << now.Describe() << std::endl;
        }
        if (i > kWarmUp && i <= kWarmUp + kFloorRounds) warm.Add(now);
        if (i > rounds - kFloorRounds) last.Add(now);
    }
    ASSERT_FALSE(HasFailure());
    const std::int64_t allowanceKb =
        std::max(kMemoryAllowanceKb, kMemoryPerRoundKb * (rounds - kWarmUp - kFloorRounds));
    if (Level(last, warm, allowanceKb)) return;
    // On a loaded machine the pools keep more threads for longer and a cache of first use can
    // fill late, in one step; a leak goes on growing. So as many rounds again must then add
    // nothing beyond the allowance.
    std::cout << last.Describe() << " after " << warm.Describe() << "; " << rounds - kWarmUp
              << " rounds more" << std::endl;
    Floor later;
    for (int i = 1; i <= rounds - kWarmUp && !HasFailure(); ++i) {
        Round();
        if (i > rounds - kWarmUp - kFloorRounds) later.Add(ProcessUsage::Now());
    }
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(Level(later, last, allowanceKb))
        << later.Describe() << " after " << last.Describe() << " after " << warm.Describe();
}

}  // namespace
}  // namespace corvelle::testing
