/*
 * Runs media checks from a shown editor window and compares the resulting rows, summary text,
 * caret position and tooltips with what the script in the editor should give. The tests put a
 * script into the editor, start a check by a direct call, a key or the context menu, and then run
 * the event loop until the Finished signal has been counted. Probing goes through an object that
 * can hang on one file name, which holds a check at a known point while progress and cancelling
 * are examined. The last two tests measure load instead: queued calls for 100,000 references, and
 * memory, threads and open files over 200 checks.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <fstream>
#include <thread>

#include "editor/form1.h"
#include "editor/media_check_command.h"
#include "editor/media_check_window.h"
#include "platform/sound/gst_device.h"
#include "platform/sound/qt_media_probes.h"
#include "platform/twips.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/sanitizer.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_pictures.h"
#include "tests/support/test_program.h"
#include "tests/support/window_wait.h"

namespace corvelle::testing {
namespace {

// The real probes, but a file named "stuck" is looked at until the test lets it go.
class StuckProbes : public QtMediaProbes {
public:
    using QtMediaProbes::QtMediaProbes;
    // Blocks the calling thread in a sleep loop, so it has to be called off the GUI thread: the
    // tests go on running the event loop while it hangs. Other names go straight to the real
    // probe, and so does the stuck one after its release.
    FileFacts ProbeFile(const std::string& path) override {
        if (path.ends_with("stuck.wav")) {
            asked = true;
            while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return QtMediaProbes::ProbeFile(path);
    }
    // Set on the probing thread and polled by the test, hence atomic. It tells that the check has
    // really reached the hanging file, not merely that it was started.
    std::atomic<bool> asked = false;
    // Once true it stays true, so later probes of the stuck file would not hang either.
    std::atomic<bool> released = false;
};

// Holds one running program with its editor window, the folder of media files and a count of
// finished checks. A test sets the script, starts the check and then calls WaitForFinish.
class MediaCheckGui : public ::testing::Test {
protected:
    // The window is exposed and made active first, since the tests send it keys and compare window
    // positions. EXPECT stands here because the fatal ASSERT macros cannot be used in a
    // constructor.
    MediaCheckGui() {
        form1.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form1, testing::kWindowWaitMs));
        QApplication::setActiveWindow(&form1);
        probes = std::make_shared<StuckProbes>(QtMediaProbes::Settings{
            GstMultimediaDevice::kDefaultSoundfont, media.Folder() + "/no-disc.cue",
            LogicalDpi(form1.screen()), std::chrono::seconds(5)});
        program.mediaProbes = probes;
        QObject::connect(command, &MediaCheckCommand::Finished, [this] { ++finished; });
        // Relative names resolve against the document's folder.
        program.program.document.documentPath = media.Folder() + "/show.qvx";
    }
    // A probe may still be sleeping when a cancelled test ends. The destructor's body runs before
    // the members are destroyed, so the loop in ProbeFile is let go before the program is torn
    // down.
    ~MediaCheckGui() override { probes->released = true; }

    // Lets the event loop run until the check has finished, or the time is up.
    bool WaitForFinish(int milliseconds = 20000) {
        bool late = false;
        // Its own timer, gone with this call: a single shot armed here would fire into a later
        // call's wait.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] { late = true; });
        limit.start(milliseconds);
        // The count is compared with its value on entry, so a Finished that came before this call
        // does not end the wait. Start has to return before the check finishes, or the wait would
        // run to its limit.
        const int before = finished;
        while (finished == before && !late) {
            // Sleeps until some event arrives. The limit timer is such an event, so the loop wakes
            // and ends even if the check never reports back.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return finished != before;
    }

    // Fetches the model anew on each call, so it reads whatever the list shows at that moment, and
    // gives the cell's display text. Rows count from 0 here, while the script lines shown in the
    // cells count from 1.
    QString Cell(int row, int column) {
        QAbstractItemModel* model = command->Window()->List()->model();
        return model->index(row, column).data().toString();
    }

    MediaFixtures media;
    // The order of the members matters: form1 is taken from program and command from form1, so
    // both must come after it. Members are destroyed in reverse, so program goes before media.
    TestProgram program;
    Form1& form1 = program.form1();
    std::shared_ptr<StuckProbes> probes;
    MediaCheckCommand* command = &form1.MediaCheck();
    int finished = 0;
};

TEST_F(MediaCheckGui, TheWindowOpensBesideTheEditorAndStaysWhereItIsPut) {
    form1.SetEditorText("PLAYWAVE.gone.wav");
    command->Start();
    ASSERT_TRUE(WaitForFinish());
    MediaCheckWindow* window = command->Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, testing::kWindowWaitMs));
    EXPECT_FALSE(window->frameGeometry().intersects(form1.frameGeometry()))
        << "the lines it names stay in view";
    EXPECT_TRUE(form1.screen()->availableGeometry().contains(window->frameGeometry()));

    // The offset makes the position differ from the one the window was given at first. If the
    // second check placed the window again, the comparison below would fail.
    const QPoint moved = window->pos() + QPoint(10, 20);
    window->move(moved);
    command->Start();
    ASSERT_TRUE(WaitForFinish());
    EXPECT_EQ(window->pos(), moved);
}

TEST_F(MediaCheckGui, RowsShowEachLinesVerdictAndDoubleClickMovesTheCaret) {
    media.Wav("chime.wav", 0.5);
    ASSERT_TRUE(SavePicture(QuadrantImage({320, 240}),
                            QString::fromStdString(media.Folder() + "/slide.png"), "PNG"));
    form1.SetEditorText(
        "TITLE.Show\r\nPLAYWAVE.chime.wav\r\n; a comment\r\nPICTURE.slide.png\r\n"
        "Y.PLAYWAVE.gone.wav\r\nFONT.DejaVu Sans\r\nCDTRACK.2\r\nDEL.*.tmp");
    command->Start();
    ASSERT_TRUE(WaitForFinish());

    MediaCheckWindow* window = command->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Media Check");
    QTableView* list = window->List();
    ASSERT_EQ(list->model()->rowCount(), 6);
    const struct {
        const char* line;
        const char* command;
        const char* verdict;
    } rows[] = {
        {"2", "PLAYWAVE.chime.wav", "ok"},     {"4", "PICTURE.slide.png", "ok"},
        {"5", "Y.PLAYWAVE.gone.wav", "error"}, {"6", "FONT.DejaVu Sans", "ok"},
        {"7", "CDTRACK.2", "warning"},         {"8", "DEL.*.tmp", "warning"},
    };
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(Cell(row, MediaCheckWindow::kLineColumn), rows[row].line);
        EXPECT_EQ(Cell(row, MediaCheckWindow::kCommandColumn), rows[row].command);
        EXPECT_EQ(Cell(row, MediaCheckWindow::kVerdictColumn), rows[row].verdict);
    }
    EXPECT_EQ(Cell(0, MediaCheckWindow::kDetailColumn), "Wave sound, plays for 0.5 s.");
    EXPECT_EQ(Cell(1, MediaCheckWindow::kDetailColumn),
              QString::fromUtf8("320 × 240 pixels, shown at its own size."));
    EXPECT_EQ(window->Summary()->text(),
              "3 problems in 6 references. Show length about 0:00, no waits for the user");
    EXPECT_FALSE(window->Progress()->isVisible());
    QTest::qWait(100);
    SaveScreenshot("media-check.png");

    // Double-click on the PICTURE row: the caret goes to line 4.
    const QRect pictureRow = list->visualRect(list->model()->index(1, 1));
    // A double-click is a click and then a second press within the double-click time.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pictureRow.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, pictureRow.center());
    int line = -1, index = -1;
    form1.Text1()->getCursorPosition(&line, &index);
    EXPECT_EQ(form1.Text1()->CaretScriptLine(), 4);
    EXPECT_EQ(index, 0);

    // Enter on the row of line 7, reached by keyboard.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    for (int i = 0; i < 4; ++i) QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(form1.Text1()->CaretScriptLine(), 7);

    // Screen readers see the list as a table of rows.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Table);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Media references");
}

TEST_F(MediaCheckGui, ASlowCheckShowsProgressStaysResponsiveAndEscapeCancelsIt) {
    media.Wav("chime.wav", 0.2);
    form1.SetEditorText("PLAYWAVE.chime.wav\r\nPLAYWAVE.stuck.wav\r\nFONT.DejaVu Sans");
    command->Start();
    QElapsedTimer sinceStart;
    sinceStart.start();
    bool progressShown = false;
    bool editable = false;
    // Once the first sound is done and the second hangs, past the half second.
    QTimer poll;
    // Runs inside WaitForFinish's event loop, every 50 ms until the conditions hold together. If
    // they never do, no Escape is sent and the wait fails at its ten-second limit.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        MediaCheckWindow* window = command->Window();
        if (!probes->asked || sinceStart.elapsed() < 700 ||
            window->Summary()->text() != "Checking 1 of 3 references...") {
            return;
        }
        poll.stop();
        progressShown = window->Progress()->isVisible();
        // The editor takes keys while the probe hangs.
        QTest::keyClick(form1.Text1(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(form1.Text1(), "x");
        editable = form1.EditorText().ends_with("Sansx");
        // Nothing has set released at this point, so Finished must arrive while the probe is still
        // hanging: cancelling may not wait for it.
        QTest::keyClick(window->List(), Qt::Key_Escape);
    });
    poll.start(50);
    ASSERT_TRUE(WaitForFinish(10000));
    EXPECT_TRUE(probes->asked);
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(editable);
    MediaCheckWindow* window = command->Window();
    EXPECT_FALSE(command->Checking());
    EXPECT_FALSE(window->Progress()->isVisible());
    // Just the row of chime.wav is there. The stuck file never gave a verdict, and the font after
    // it must not be added once the check is cancelled.
    EXPECT_EQ(window->List()->model()->rowCount(), 1);
    EXPECT_EQ(window->Summary()->text(),
              "Cancelled after 1 of 3 references: No problems in 1 reference");
    // Still open, with what was found so far; Escape now closes it.
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window->List(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MediaCheckGui, ClosingTheWindowCancelsTheCheck) {
    form1.SetEditorText("PLAYWAVE.stuck.wav\r\nFONT.DejaVu Sans");
    command->Start();
    // Fires during the wait below. The stuck file is the first reference, so the check cannot have
    // completed by then and the list must stay empty. The window object has to survive its
    // closing, as it is read again afterwards.
    QTimer::singleShot(100, [&] { command->Window()->close(); });
    ASSERT_TRUE(WaitForFinish(10000));
    EXPECT_FALSE(command->Checking());
    EXPECT_EQ(command->Window()->List()->model()->rowCount(), 0);
}

TEST_F(MediaCheckGui, ShiftF4AndTheContextMenuStartACheck) {
    form1.SetEditorText("FONT.DejaVu Sans");
    QTest::keyClick(form1.Text1(), Qt::Key_F4, Qt::ShiftModifier);
    ASSERT_TRUE(WaitForFinish());
    EXPECT_EQ(command->Window()->Summary()->text(),
              "No problems in 1 reference. Show length about 0:00, no waits for the user");
    command->Window()->close();

    form1.SetEditorText("FONT.DejaVu Sans\r\nFONT.No Such Face");
    QAction* entry = nullptr;
    // Armed before the context menu event is sent, because a menu that runs its own event loop
    // would keep sendEvent from returning until it is closed. The callback finds the entry and
    // closes the menu from inside that loop.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) {
                if (action->text() == "Check Media") entry = action;
            }
            menu->close();
        }
    });
    CodeEditor* text1 = form1.Text1();
    const QPoint point = text1->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, text1->viewport()->mapToGlobal(point));
    QApplication::sendEvent(text1->viewport(), &event);
    // Gives the timer above its turn if the menu opened without blocking.
    QTest::qWait(50);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->shortcut(), QKeySequence("Shift+F4"));
    // The action is used after its menu has closed, so it must outlive the menu's showing.
    entry->trigger();
    ASSERT_TRUE(WaitForFinish());
    EXPECT_EQ(command->Window()->Summary()->text(),
              "1 problem in 2 references. Show length about 0:00, no waits for the user");
    // Not an item of the menu bar.
    for (QAction* item : form1.menuBar()->findChildren<QAction*>()) {
        EXPECT_NE(item->text(), "Check Media") << item->objectName().toStdString();
    }
}

TEST_F(MediaCheckGui, WaitingLinesShowWhenEachLineStartsAndCanBeLeftOut) {
    media.Wav("second.wav", 1.0);
    form1.SetEditorText(
        "TIMER.3\r\nPLAYWAVE.second.wav\r\nWAITEOS.\r\nTIMER.2\r\nECHO.here\r\n"
        "PICTURE.gone.png\r\nPAUSE.\r\nFONT.DejaVu Sans");
    command->Start();
    ASSERT_TRUE(WaitForFinish());
    MediaCheckWindow* window = command->Window();
    const struct {
        const char* line;
        const char* verdict;
        const char* start;
    } rows[] = {
        {"1", "", "0:00"},
        {"2", "ok", "0:03"},
        {"3", "", "0:03"},
        {"4", "", "0:04"},
        {"6", "error", "0:06"},
        {"7", "", "0:06"},
        {"8", "ok", "+ 0:00 after the 1st wait for the user"},
    };
    ASSERT_EQ(window->List()->model()->rowCount(), 7);
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(row, MediaCheckWindow::kLineColumn), rows[row].line);
        EXPECT_EQ(Cell(row, MediaCheckWindow::kVerdictColumn), rows[row].verdict);
        EXPECT_EQ(Cell(row, MediaCheckWindow::kStartColumn), rows[row].start);
    }
    EXPECT_EQ(Cell(2, MediaCheckWindow::kDetailColumn),
              "Waits 1.0 s for the end of the sound of line 2.");
    EXPECT_EQ(window->List()->model()->headerData(MediaCheckWindow::kStartColumn, Qt::Horizontal),
              "Starts at");
    EXPECT_EQ(window->Summary()->text(),
              "1 problem in 3 references. Show length about 0:06, plus 1 wait for the user");
    SaveScreenshot("media-check-timeline.png");

    // Left out, the list holds the references alone, and Enter still finds their lines.
    ASSERT_EQ(window->ShowWaiting()->text(), "Show waiting lines");
    window->ShowWaiting()->click();
    ASSERT_EQ(window->List()->model()->rowCount(), 3);
    EXPECT_EQ(Cell(1, MediaCheckWindow::kLineColumn), "6");
    window->List()->setFocus();
    window->List()->setCurrentIndex(window->List()->model()->index(1, 0));
    QTest::keyClick(window->List(), Qt::Key_Return);
    EXPECT_EQ(form1.Text1()->CaretScriptLine(), 6);
    window->ShowWaiting()->click();
    EXPECT_EQ(window->List()->model()->rowCount(), 7);

    // The tip on a line's number tells its start, the lines without a row too, until the text
    // changes.
    CodeEditor* text1 = form1.Text1();
    auto numberTip = [&](int widgetLine) {
        return text1->ToolTipAt(QPoint(2, text1->LineTop(widgetLine) + text1->LineHeight() / 2));
    };
    EXPECT_EQ(numberTip(3), "Starts at 0:04");
    EXPECT_EQ(numberTip(4), "Starts at 0:06");  // ECHO: when the next row starts
    EXPECT_EQ(numberTip(7), "Starts at + 0:00 after the 1st wait for the user");
    EXPECT_FALSE(text1->ToolTipAt(QPoint(text1->TextLeft() + 4, text1->LineTop(3) + 2))
                     .contains("Starts at"));
    // The space is typed into a different line from the one asked about next: an edit elsewhere
    // must clear the tip as well.
    text1->GoToLine(5);
    QTest::keyClicks(text1, " ");
    EXPECT_EQ(numberTip(3), "");
}

// Counts the calls queued for an object.
class QueuedCalls : public QObject {
public:
    explicit QueuedCalls(QObject* watched) { watched->installEventFilter(this); }
    // Qt delivers queued signals and queued invocations to an object as MetaCall events, so
    // counting these counts the handovers. Returning false lets each event go on to the watched
    // object.
    bool eventFilter(QObject*, QEvent* event) override {
        calls += event->type() == QEvent::MetaCall ? 1 : 0;
        return false;
    }
    int calls = 0;
};

TEST_F(MediaCheckGui, AHugeCheckReachesTheWindowInFewEvents) {
    ASSERT_TRUE(SavePicture(QuadrantImage({320, 240}),
                            QString::fromStdString(media.Folder() + "/slide.png"), "PNG"));
    std::string script;
    // The same picture is named 100,000 times, with an ECHO line after each that adds no row.
    for (int i = 0; i < 100000; ++i) script += "PICTURE.slide.png\r\nECHO.x\r\n";
    form1.SetEditorText(script);
    QueuedCalls queued(command);
    command->Start();
    ASSERT_TRUE(WaitForFinish(60000));
    EXPECT_EQ(command->Window()->List()->model()->rowCount(), 100000);
    EXPECT_TRUE(
        command->Window()->Summary()->text().startsWith("No problems in 100000 references"));
    // Answered from memory, all but the first come at once: handed over in a few slices.
    EXPECT_LT(queued.calls, 1000);
}

// What the process holds now: resident bytes, threads and open files.
struct Holdings {
    std::int64_t resident = 0;
    int threads = 0;
    int files = 0;
};

// Reads Linux's /proc, so the numbers cover the whole process, not just the check. A value that
// cannot be read stays 0.
Holdings HeldNow() {
    Holdings held;
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    statm >> size >> held.resident;
    // The second field of statm counts pages, not bytes: with pages of 4096 bytes, 25,600 pages
    // make 100 MB.
    held.resident *= ::sysconf(_SC_PAGESIZE);
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // "Threads:" is 8 characters long, and stoi skips the white space before the number.
        if (line.starts_with("Threads:")) held.threads = std::stoi(line.substr(8));
    }
    // The two streams above are still open and are counted too. They add the same amount at each
    // call, so the difference between two readings is not affected.
    held.files = static_cast<int>(
        QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    return held;
}

TEST_F(MediaCheckGui, MemoryThreadsAndFilesHoldStillOverTwoHundredChecks) {
    // AddressSanitizer keeps freed blocks back for a while, so resident memory would grow even
    // without a leak.
    CORVELLE_SKIP_UNDER_ADDRESS_SANITIZER();
    std::string script;
    for (int i = 0; i < 4; ++i) {
        media.Midi("tune" + std::to_string(i) + ".mid", 1.0 + i);
        script += "PLAYMIDI.tune" + std::to_string(i) + ".mid\r\n";
    }
    for (int i = 0; i < 3; ++i) {
        media.Wav("sound" + std::to_string(i) + ".wav", 0.5 + i);
        script += "PLAYWAVE.sound" + std::to_string(i) + ".wav\r\n";
    }
    for (int i = 0; i < 3; ++i) {
        const std::string name = "slide" + std::to_string(i) + ".png";
        ASSERT_TRUE(SavePicture(QuadrantImage({800 + 100 * i, 600}),
                                QString::fromStdString(media.Folder() + "/" + name), "PNG"));
        script += "PICTURE." + name + "\r\n";
    }
    form1.SetEditorText(script);
    // New probes for every check, as the program makes them.
    program.mediaProbes = nullptr;
    Holdings at20;
    for (int check = 1; check <= 200; ++check) {
        command->Start();
        ASSERT_TRUE(WaitForFinish()) << "check " << check;
        ASSERT_TRUE(
            command->Window()->Summary()->text().startsWith("No problems in 10 references"));
        // The baseline is taken after 20 checks rather than at the start, so that what is loaded
        // once and kept does not count as growth.
        if (check == 20) at20 = HeldNow();
        if (check == 5 || check == 20 || check == 100 || check == 200) {
            const Holdings now = HeldNow();
            std::printf("after %d checks: %.1f MB resident, %d threads, %d open files\n", check,
                        now.resident / 1048576.0, now.threads, now.files);
        }
    }
    const Holdings at200 = HeldNow();
    // The limit is 10 MB, or 10,485,760 bytes, over 180 checks, about 58 KB for each. A steady
    // leak of 60 KB a check would add up to 11,059,200 bytes and fail.
    EXPECT_LT(at200.resident - at20.resident, std::int64_t{10} << 20);
    // Fewer threads or files than at the baseline are fine, as idle ones may have gone; a single
    // one more fails.
    EXPECT_LE(at200.threads, at20.threads);
    EXPECT_LE(at200.files, at20.files);
}

}  // namespace
}  // namespace corvelle::testing
