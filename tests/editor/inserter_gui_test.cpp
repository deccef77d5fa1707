#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "editor/editor_text.h"
#include "editor/form1.h"
#include "editor/insert_wiring.h"
#include "editor/selector_window.h"
#include "editor/seltrack_window.h"
#include "platform/sound/gst_device.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_program.h"
#include "tests/support/window_wait.h"

namespace corvelle::testing {
namespace {

// The real main window with its Events menu, the real picker windows and the real event loop.
class InserterGuiTest : public ::testing::Test {
protected:
    InserterGuiTest() {
        windows.form1().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&windows.form1(), testing::kWindowWaitMs));
        windows.form1().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&windows.form1(), testing::kWindowWaitMs));
    }
    CodeEditor& Text1() { return *windows.form1().Text1(); }
    void SetText(const std::string& bytes, int caretLine, int caretColumn) {
        windows.form1().SetEditorText(bytes);
        Text1().setCursorPosition(caretLine, caretColumn);
        windows.program.document.documentSaved = true;
    }
    // A key press as the user makes it: once the main window has the keyboard again, which a
    // window manager gives back in its own time after a picker closes.
    // (QWindow::isActive already holds while a picker, its transient child, has the keyboard;
    // the shortcut needs the widget's window active.)
    void PressCtrlE() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return windows.form1().isActiveWindow(); },
                                    testing::kWindowWaitMs));
        QTest::keyClick(&Text1(), Qt::Key_E, Qt::ControlModifier);
    }
    int CaretLine() {
        int line = 0, index = 0;
        Text1().getCursorPosition(&line, &index);
        return line;
    }
    int CaretColumn() {
        int line = 0, index = 0;
        Text1().getCursorPosition(&line, &index);
        return index;
    }
    SelectorWindow& Selector() { return windows.form1().Inserter().Pickers().Selector(); }
    // Runs answer from inside the inserter's wait, once the picker is up and has the keyboard,
    // as a user would see it (a window manager activates it in its own time).
    // A window manager does not always hand the keyboard to a picker opened again at once (seen
    // under openbox on a loaded machine); after a while the picker asks for it, as a user would
    // click it, and a picker that never gets it fails the test instead of hanging it.
    void WhilePickerOpen(std::function<void()> answer) {
        auto* poll = new QTimer(&windows.form1());
        poll->setInterval(10);
        struct Shown {
            QElapsedTimer since;
            bool asked = false;
        };
        auto shown = std::make_shared<Shown>();
        QObject::connect(poll, &QTimer::timeout, [this, poll, answer, shown] {
            if (!windows.form1().Inserter().Pickers().SelectorVisible()) return;
            if (!shown->since.isValid()) shown->since.start();
            if (!Selector().isActiveWindow()) {
                if (!shown->asked && shown->since.elapsed() > 5000) {
                    shown->asked = true;
                    Selector().activateWindow();
                }
                if (shown->since.elapsed() < testing::kWindowWaitMs) return;
                ADD_FAILURE() << "the picker never got the keyboard";
                Click("Command2");
                poll->stop();
                poll->deleteLater();
                return;
            }
            poll->stop();
            poll->deleteLater();
            answered = true;
            answer();
        });
        poll->start();
    }
    void Click(const char* button) {
        QTest::mouseClick(Selector().findChild<QPushButton*>(button), Qt::LeftButton);
    }

    // The main window has a fixed width, so a longer message would be cut off.
    void ExpectMessageFits() {
        const QStatusBar& bar = *windows.form1().statusBar();
        EXPECT_LE(bar.fontMetrics().horizontalAdvance(bar.currentMessage()), bar.width() - 12)
            << bar.currentMessage().toStdString();
    }

    TestProgram windows;
    bool answered = false;
};

TEST_F(InserterGuiTest, ForeColourTypesTheMixedColourWithTheMainWindowDisabledMeanwhile) {
    SetText("title.x\r\n\r\ncls.", 1, 0);
    bool disabled = false;
    WhilePickerOpen([&] {
        disabled = !windows.form1().isEnabled();
        EXPECT_EQ(Selector().windowTitle(), "Colour Selector");
        Selector().findChild<QScrollBar*>("HScroll1")->setValue(5);
        Selector().findChild<QScrollBar*>("HScroll2")->setValue(42);
        Selector().findChild<QScrollBar*>("HScroll3")->setValue(255);
        Click("Command1");
    });
    windows.form1().Action("mnu9")->trigger();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(windows.form1().isEnabled());
    EXPECT_EQ(windows.form1().EditorText(), "title.x\r\nfcolour.005.042.255\r\n\r\ncls.");
    EXPECT_EQ(CaretLine(), 2);
    EXPECT_FALSE(windows.program.document.documentSaved) << "an ordinary edit";
    Text1().undo();
    EXPECT_EQ(windows.form1().EditorText(), "title.x\r\n\r\ncls.") << "one undo step";
}

TEST_F(InserterGuiTest, TimerTypesTheSliderValueAndOnlyForeColourDisablesTheWindow) {
    SetText("", 0, 0);
    WhilePickerOpen([&] {
        EXPECT_TRUE(windows.form1().isEnabled());
        EXPECT_EQ(Selector().windowTitle(), "Select timer length...");
        auto* slider = Selector().findChild<QSlider*>("Slider1");
        QTest::keyClick(slider, Qt::Key_PageUp);
        QTest::keyClick(slider, Qt::Key_PageUp);
        QTest::keyClick(slider, Qt::Key_PageUp);
        QTest::keyClick(slider, Qt::Key_Right);
        Click("Command4");
    });
    windows.form1().Action("mnu4")->trigger();
    EXPECT_TRUE(answered);
    EXPECT_EQ(windows.form1().EditorText(), "timer.7\r\n");

    // Cancelled: nothing typed, the caret at the end of its line.
    SetText("echo.a\r\nbeep.", 0, 2);
    WhilePickerOpen([&] { Click("Command3"); });
    windows.form1().Action("mnu4")->trigger();
    EXPECT_EQ(windows.form1().EditorText(), "echo.a\r\nbeep.");
    EXPECT_EQ(CaretColumn(), 6);
}

// Keyboard-only: the keys go where a keyboard user's would, to the picker's focus.
TEST_F(InserterGuiTest, EveryPickerWorksFromTheKeyboardAlone) {
#ifdef CORVELLE_TEST_WINDOW_MANAGER
    // Under openbox a picker opened right after another now and then never becomes the active
    // window as Qt sees it (about one run in twenty on a loaded machine), even when asked to.
    // This table of quick reopenings therefore runs without a manager; under one, the desktop
    // tests drive each picker with real keys.
    GTEST_SKIP() << "a picker reopened at once is not always activated under openbox";
#endif
    ASSERT_GE(Selector().Fonts().size(), 2) << "the test machine has fonts";
    struct Case {
        const char* menu;
        const char* firstFocus;
        std::vector<Qt::Key> keys;
        std::string typed;
    };
    const std::string secondFont = Selector().Fonts()[1].toStdString();
    const std::vector<Case> cases = {
        {"mnu20",
         "HScroll1",
         {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Tab,
          Qt::Key_PageUp, Qt::Key_Right, Qt::Key_Tab, Qt::Key_End, Qt::Key_Return},
         "pbcolour.005.021.255\r\n"},
        {"mnu4", "Slider1", {Qt::Key_PageUp, Qt::Key_Right, Qt::Key_Enter}, "timer.3\r\n"},
        {"mnu11", "Slider2", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}, "size.8\r\n"},
        {"mnu12",
         "VScroll1",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
         "font." + secondFont + "\r\n"},
        // Escape, and Enter on a focused Cancel, insert nothing.
        {"mnu4", "Slider1", {Qt::Key_Right, Qt::Key_Escape}, ""},
        {"mnu20",
         "HScroll1",
         {Qt::Key_Right, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return},
         ""},
        // Enter on a focused Ok is Ok; the loaded picker kept 8 from before.
        {"mnu11", "Slider2", {Qt::Key_Right, Qt::Key_Tab, Qt::Key_Return}, "size.9\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " " + c.typed);
        SetText("", 0, 0);
        std::string focused;
        WhilePickerOpen([&] {
            focused = Selector().focusWidget()
                          ? Selector().focusWidget()->objectName().toStdString()
                          : "";
            for (Qt::Key key : c.keys) {
                if (!Selector().isVisible()) break;
                QTest::keyClick(Selector().focusWidget(), key);
            }
            // Whatever the keys did, the picker must have been answered by now.
            if (Selector().isVisible()) {
                ADD_FAILURE() << "the keys left the picker open";
                Click("Command2");
            }
        });
        windows.form1().Action(c.menu)->trigger();
        EXPECT_TRUE(answered);
        EXPECT_EQ(focused, c.firstFocus) << "the main control has the focus on opening";
        EXPECT_EQ(windows.form1().EditorText(), c.typed);
    }
}

TEST_F(InserterGuiTest, TabWalksThePickerControlsInOrderAndEachSaysWhatItSets) {
    std::vector<std::string> walked;
    WhilePickerOpen([&] {
        for (int i = 0; i < 6; ++i) {
            QWidget* focus = Selector().focusWidget();
            walked.push_back(focus ? focus->objectName().toStdString() : "");
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        for (QWidget* child : Selector().Frame(PickerFrame::kColour)->findChildren<QWidget*>()) {
            if (child->focusPolicy() & Qt::TabFocus) {
                EXPECT_FALSE(child->accessibleName().isEmpty())
                    << child->objectName().toStdString();
            }
        }
        EXPECT_EQ(Selector().findChild<QScrollBar*>("HScroll2")->accessibleName(),
                  "Green of the colour");
        QTest::keyClick(Selector().focusWidget(), Qt::Key_Escape);
    });
    windows.form1().Action("mnu20")->trigger();
    EXPECT_EQ(walked, (std::vector<std::string>{"HScroll1", "HScroll2", "HScroll3", "Command1",
                                                "Command2", "HScroll1"}));
    for (const char* name : {"Slider1", "Slider2", "VScroll1"}) {
        EXPECT_FALSE(Selector().findChild<QWidget*>(name)->accessibleName().isEmpty()) << name;
    }
}

TEST_F(InserterGuiTest, ClosingThePickerCountsAsCancel) {
    SetText("", 0, 0);
    WhilePickerOpen([&] {
        Selector().findChild<QSlider*>("Slider2")->setValue(20);
        Selector().close();
    });
    windows.form1().Action("mnu11")->trigger();
    EXPECT_TRUE(answered);
    EXPECT_EQ(windows.form1().EditorText(), "");
    // The next use starts from the starting values.
    WhilePickerOpen([&] { Click("Command5"); });
    windows.form1().Action("mnu11")->trigger();
    EXPECT_EQ(windows.form1().EditorText(), "size.6\r\n");
}

// A click on the main window while an insert waits must not bury the picker behind it: the
// window manager keeps a window above the one it is transient for.
TEST_F(InserterGuiTest, ThePickerStaysOwnedByTheMainWindowAlsoWhenLoadedAfresh) {
    SetText("", 0, 0);
    QWindow* owner = nullptr;
    WhilePickerOpen([&] {
        owner = Selector().windowHandle()->transientParent();
        Selector().close();
    });
    windows.form1().Action("mnu20")->trigger();
    EXPECT_TRUE(answered);
    EXPECT_EQ(owner, windows.form1().windowHandle());
    owner = nullptr;
    WhilePickerOpen([&] {
        owner = Selector().windowHandle()->transientParent();
        Click("Command2");
    });
    windows.form1().Action("mnu10")->trigger();
    EXPECT_EQ(owner, windows.form1().windowHandle()) << "the reloaded window";
}

TEST_F(InserterGuiTest, EchoTypesTheAnswerOnAnEmptyLineOrInsideOne) {
    SetText("", 0, 0);
    windows.fake.boxes.inputs.push_back({true, "Hello"});
    windows.form1().Action("mnu1")->trigger();
    EXPECT_EQ(windows.form1().EditorText(), "echo.Hello\r\n");
    EXPECT_EQ(CaretLine(), 1);
    EXPECT_EQ(windows.fake.log.Filter({"inputbox"}),
              std::vector<std::string>{
                  R"(inputbox "Tavrin 98" "Enter message to display in list..." "")"});

    SetText("abcdef", 0, 3);
    windows.fake.boxes.inputs.push_back({true, "Hello"});
    windows.form1().Action("mnu1")->trigger();
    EXPECT_EQ(windows.form1().EditorText(), "abcecho.Hello\r\ndef");
    EXPECT_EQ(CaretLine(), 1);
    EXPECT_EQ(CaretColumn(), 3) << "at the end of the moved rest";

    SetText("", 0, 0);
    windows.fake.boxes.inputs.push_back({});
    windows.form1().Action("mnu1")->trigger();
    EXPECT_EQ(windows.form1().EditorText(), "echo.\r\n") << "Cancel";
}

TEST_F(InserterGuiTest, CtrlEEditsTheColourOfTheCaretLine) {
    SetText("title.x\r\nY.FColour.005.042.255\r\ncls.", 1, 4);
    std::array<int, 3> shown{};
    WhilePickerOpen([&] {
        for (int i = 0; i < 3; ++i) {
            const std::string name = "HScroll" + std::to_string(i + 1);
            shown[i] = Selector().findChild<QScrollBar*>(name.c_str())->value();
        }
        Selector().findChild<QScrollBar*>("HScroll3")->setValue(128);
        Click("Command1");
    });
    PressCtrlE();
    EXPECT_TRUE(answered);
    EXPECT_EQ(shown, (std::array<int, 3>{5, 42, 255}));
    EXPECT_EQ(windows.form1().EditorText(), "title.x\r\nY.FColour.005.042.128\r\ncls.");
    Text1().undo();
    EXPECT_EQ(windows.form1().EditorText(), "title.x\r\nY.FColour.005.042.255\r\ncls.");

    // Any other line: nothing changes, and the status bar says why.
    SetText("beep.", 0, 0);
    PressCtrlE();
    EXPECT_EQ(windows.form1().EditorText(), "beep.");
    EXPECT_EQ(windows.form1().statusBar()->currentMessage().toStdString(),
              "Edit Command: nothing to pick or type on this line.");
    ExpectMessageFits();

    // The line edited while the picker was up: the new argument is not written.
    SetText("bcolour.001.002.003", 0, 0);
    WhilePickerOpen([&] {
        Text1().insertAt("x", 0, 0);
        Click("Command1");
    });
    PressCtrlE();
    EXPECT_EQ(windows.form1().EditorText(), "xbcolour.001.002.003");
    EXPECT_EQ(windows.form1().statusBar()->currentMessage().toStdString(),
              "Edit Command: the line changed meanwhile; not written.");
    ExpectMessageFits();
}

TEST_F(InserterGuiTest, EditCommandIsTheFirstEntryOfTheEditorsContextMenu) {
    QList<QAction*> entries;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            entries = menu->actions();
            EXPECT_EQ(entries.value(0)->text(), "Edit Command...");
            EXPECT_EQ(entries.value(0)->shortcut(), QKeySequence("Ctrl+E"));
            EXPECT_TRUE(entries.value(1)->isSeparator());
            menu->close();
        }
    });
    const QPoint point = Text1().viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point,
                            Text1().viewport()->mapToGlobal(point));
    QApplication::sendEvent(Text1().viewport(), &event);
    QTest::qWait(50);
    EXPECT_GT(entries.size(), 2) << "the menu came up, with Qt's own entries after ours";
}

TEST(InserterDiscGuiTest, TheTrackPickerSpansTheTracksOfTheDiscInTheDrive) {
    MediaFixtures media;
    GstMultimediaDevice device;
    device.SetCdDevice(media.CdImage("disc", {75, 75, 75}));
    TestProgram windows("", &device);
    windows.form1().show();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        TrackPickerWindow* picker = windows.form1().Inserter().Pickers().LoadedTrackPicker();
        ASSERT_NE(picker, nullptr);
        shown = picker->isVisible();
        EXPECT_EQ(picker->windowHandle()->transientParent(), windows.form1().windowHandle());
        EXPECT_EQ(picker->SelTrack()->maximum(), 2);
        EXPECT_TRUE(picker->SelTrack()->isEnabled());
        QTest::keyClick(picker->SelTrack(), Qt::Key_Right);
        EXPECT_EQ(picker->windowTitle(), "Track: 2");
        QTest::mouseClick(picker->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    windows.form1().Action("mnucdtrack")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(windows.form1().EditorText(), "cdtrack.2\r\n");

    // From the keyboard alone: the slider has the focus, Enter accepts, Escape cancels.
    for (Qt::Key last : {Qt::Key_Return, Qt::Key_Escape}) {
        windows.form1().SetEditorText("");
        std::string focused;
        QTimer::singleShot(0, [&] {
            TrackPickerWindow* picker = windows.form1().Inserter().Pickers().LoadedTrackPicker();
            ASSERT_NE(picker, nullptr);
            focused =
                picker->focusWidget() ? picker->focusWidget()->objectName().toStdString() : "";
            EXPECT_FALSE(picker->SelTrack()->accessibleName().isEmpty());
            QTest::keyClick(picker->focusWidget(), Qt::Key_End);
            QTest::keyClick(picker->focusWidget(), last);
        });
        windows.form1().Action("mnucdtrack")->trigger();
        EXPECT_EQ(focused, "SelTrack");
        EXPECT_EQ(windows.form1().EditorText(), last == Qt::Key_Return ? "cdtrack.3\r\n" : "");
    }

    // No disc: no picker, nothing typed.
    device.SetCdDevice(media.Folder() + "/no-such-disc.cue");
    windows.form1().SetEditorText("echo.a");
    windows.form1().Action("mnucdtrack")->trigger();
    EXPECT_EQ(windows.form1().EditorText(), "echo.a");
    EXPECT_FALSE(windows.form1().Inserter().Pickers().TrackPickerVisible());
}

TEST_F(InserterGuiTest, EveryEventsItemIsEnabled) {
    for (const InsertEntry& entry : InsertEntries()) {
        EXPECT_TRUE(windows.form1().Action(entry.menuName)->isEnabled()) << entry.menuName;
    }
}

}  // namespace
}  // namespace corvelle::testing
