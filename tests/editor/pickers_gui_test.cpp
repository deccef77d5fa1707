/*
 * Drives the selector and the track picker through QtPickers with real mouse, key and window
 * events, and checks the answer they leave in one shared string. A test opens a frame under a
 * caption, moves that frame's control, presses its Ok or Cancel button and then reads the string,
 * where "-1" stands for no choice. The buttons only hide a window, so its controls keep their
 * positions for the next use, while closing it unloads it and the next use starts from the initial
 * positions. The tests need a display with a window manager, since they wait for exposure and
 * activation.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QTest>

#include "editor/qt_pickers.h"
#include "editor/selector_window.h"
#include "editor/seltrack_window.h"
#include "platform/font_families.h"
#include "platform/title_width.h"
#include "tests/support/fake_platform.h"
#include "tests/support/screenshots.h"
#include "tests/support/window_wait.h"

namespace corvelle::testing {
namespace {

// Looks a control up by its object name at any depth below the window. A wrong name or type is
// reported with the name; EXPECT is used because gtest's ASSERT macros cannot stand in a function
// that returns a value.
template <typename T>
T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The press and release are delivered before mouseClick returns, so a test can check the result
// string and the window's state on the very next line.
void Click(QWidget& window, const char* button) {
    QTest::mouseClick(Child<QPushButton>(window, button), Qt::LeftButton);
}

// The window centred as the main window centres itself: by its outer size.
QPoint CentredPosition(const QWidget& window) {
    // The whole screen is the measure, not the area left free by panels. QWidget::pos() is also
    // the outer corner, title bar included, so it can be compared with this point directly: an
    // outer width of 400 on a screen 1920 wide from x 0 gives x 760.
    const QRect screen = window.screen()->geometry();
    const QSize size = window.frameGeometry().size();
    return {screen.x() + (screen.width() - size.width()) / 2,
            screen.y() + (screen.height() - size.height()) / 2};
}

// gtest builds a new fixture for each test, so a test begins with an empty log, an empty result
// and no window carried over from another test.
class PickersGuiTest : public ::testing::Test {
protected:
    // Shows the frame and waits until the window is really on screen, because visibility checks
    // and mouse events mean little before that. The returned reference holds across Ok and Cancel,
    // but must not be used once the window has been closed, since the pickers let go of it then.
    SelectorWindow& Open(const char* caption, PickerFrame frame) {
        pickers.ShowSelector(caption, frame);
        SelectorWindow& window = pickers.Selector();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), caption);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, testing::kWindowWaitMs));
        return window;
    }
    // After Ok or Cancel: the window, its frame and its caption are put away.
    void ExpectPutAway(SelectorWindow& window, PickerFrame frame) {
        EXPECT_FALSE(pickers.SelectorVisible());
        // isVisibleTo asks whether the frame would show if the window did. Plain isVisible would
        // be false here for any child of a hidden window and so would not prove that the frame
        // itself was put away.
        EXPECT_FALSE(window.Frame(frame)->isVisibleTo(&window));
        EXPECT_EQ(window.windowTitle(), "");
    }

    // The order of these members matters: boxes is built from log, and pickers from pickerResult
    // and boxes, so each must be declared after what it uses. Destruction runs the other way
    // round, so pickers goes first.
    Transcript log;
    FakeBoxes boxes{log};
    // Both sides use this string: the pickers write their answer here, and tests put a value in
    // beforehand to see that it gets replaced.
    std::string pickerResult;
    QtPickers pickers{pickerResult, boxes};
};

TEST_F(PickersGuiTest, TheColourMixerWritesItsBarsAsColourText) {
    struct Case {
        int red, green, blue;
        const char* text;
    };
    // Three different values in the first case show up any mix-up of the bars, and 5 and 42 show
    // the padding to three digits. The other two cases are the ends of the range.
    for (const Case& c : {Case{5, 42, 255, "005.042.255"}, Case{0, 0, 0, "000.000.000"},
                          Case{255, 255, 255, "255.255.255"}}) {
        SCOPED_TRACE(c.text);
        SelectorWindow& window = Open("Colour Selector", PickerFrame::kColour);
        EXPECT_TRUE(window.Frame(PickerFrame::kColour)->isVisible());
        EXPECT_FALSE(window.Frame(PickerFrame::kTimerLength)->isVisible());
        Child<QScrollBar>(window, "HScroll1")->setValue(c.red);
        Child<QScrollBar>(window, "HScroll2")->setValue(c.green);
        Child<QScrollBar>(window, "HScroll3")->setValue(c.blue);
        // The frame's background is the preview, and each box follows its bar.
        EXPECT_EQ(window.Frame(PickerFrame::kColour)->palette().color(QPalette::Window),
                  QColor(c.red, c.green, c.blue));
        // The box shows the plain number, so 42 reads "42" here but "042" in the result.
        EXPECT_EQ(Child<QLabel>(window, "GreenValue")->text(), QString::number(c.green));
        Click(window, "Command1");
        EXPECT_EQ(pickerResult, c.text);
        ExpectPutAway(window, PickerFrame::kColour);
    }
}

// A title wider than the specified width grows the window while it shows; without one the
// window has its specified size again.
TEST_F(PickersGuiTest, TheWindowGrowsToShowItsWholeTitle) {
    SelectorWindow& window = pickers.Selector();
    // Taken before any caption is set, so this is the size to which the window has to return.
    const QSize specified = window.size();
    for (const char* caption : {"Select timer length...", "Select font size...",
                                "Select font type...", "Colour Selector"}) {
        SCOPED_TRACE(caption);
        // The same frame serves for each caption, so a change in width can only come from the
        // title.
        Open(caption, PickerFrame::kTimerLength);
        EXPECT_GE(window.width(), TitleWidth(caption));
        EXPECT_GE(window.width(), specified.width());
        EXPECT_EQ(window.height(), specified.height());
        Click(window, "Command3");
        // Checked while the window is hidden and before the next caption, so the width gained for
        // one title cannot carry over to another.
        EXPECT_EQ(window.size(), specified);
    }
    // A short title keeps the specified size.
    Open("Pick", PickerFrame::kTimerLength);
    EXPECT_EQ(window.size(), specified);
    Click(window, "Command3");
}

TEST_F(PickersGuiTest, TheColourBarsRunFrom0To255InStepsOf1And20) {
    SelectorWindow& window = pickers.Selector();
    for (const char* name : {"HScroll1", "HScroll2", "HScroll3"}) {
        auto* bar = Child<QScrollBar>(window, name);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 255);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->pageStep(), 20);
        EXPECT_EQ(bar->value(), 0);
    }
    // Black is the colour of three bars at 0. No bar has moved yet, so the preview must be right
    // from loading on and not only after a change.
    EXPECT_EQ(window.Frame(PickerFrame::kColour)->palette().color(QPalette::Window), Qt::black);
}

TEST_F(PickersGuiTest, TheTimerAndSizeSlidersWriteTheirValues) {
    SelectorWindow& window = Open("Select timer length...", PickerFrame::kTimerLength);
    auto* timer = Child<QSlider>(window, "Slider1");
    EXPECT_EQ(timer->minimum(), 0);
    EXPECT_EQ(timer->maximum(), 10);
    EXPECT_EQ(timer->pageStep(), 2);
    EXPECT_EQ(Child<QLabel>(window, "Label8")->text(), "0");
    // Ok is pressed without touching the slider: the start position is a valid answer, not a
    // missing choice.
    Click(window, "Command4");
    EXPECT_EQ(pickerResult, "0") << "Ok at the start";
    ExpectPutAway(window, PickerFrame::kTimerLength);

    // The window was only hidden, so the timer pointer from the first use still points to the live
    // slider.
    Open("Select timer length...", PickerFrame::kTimerLength);
    // From 0 the page key adds the large step of 2 and the arrow key adds 1, which gives the 3
    // expected below.
    QTest::keyClick(timer, Qt::Key_PageUp);  // the large step
    QTest::keyClick(timer, Qt::Key_Right);
    EXPECT_EQ(timer->value(), 3);
    EXPECT_EQ(Child<QLabel>(window, "Label8")->text(), "3");
    Click(window, "Command4");
    EXPECT_EQ(pickerResult, "3");

    Open("Select font size...", PickerFrame::kFontSize);
    auto* size = Child<QSlider>(window, "Slider2");
    EXPECT_EQ(size->minimum(), 6);
    EXPECT_EQ(size->maximum(), 24);
    auto* sample = Child<QLabel>(window, "Label16");
    // The label is only brought into step when the slider moves. The slider already stands at its
    // minimum of 6, and Ok reads the slider, not the label, hence "6" below.
    EXPECT_EQ(sample->text(), "0") << "the sample starts empty of meaning";
    Click(window, "Command5");
    EXPECT_EQ(pickerResult, "6") << "Ok at the start, although the sample still shows 0";

    Open("Select font size...", PickerFrame::kFontSize);
    // Moving the slider changes both the sample's text and its point size, so the number is shown
    // in the size it names.
    size->setValue(18);
    EXPECT_EQ(sample->text(), "18");
    EXPECT_EQ(sample->font().pointSize(), 18);
    Click(window, "Command5");
    EXPECT_EQ(pickerResult, "18");
}

TEST_F(PickersGuiTest, TheFontSpinWalksTheFontList) {
    SelectorWindow& window = Open("Select font type...", PickerFrame::kFontType);
    const QStringList& fonts = window.Fonts();
    ASSERT_GE(fonts.size(), 2) << "the test machine has fonts";
    auto* spin = Child<QScrollBar>(window, "VScroll1");
    auto* name = Child<QLabel>(window, "Label19");
    EXPECT_EQ(spin->value(), 0);
    // Position 0 means no font yet and position n means fonts[n - 1]. That is why the maximum is
    // the number of fonts and not one less; otherwise the last font could not be reached.
    EXPECT_EQ(spin->maximum(), fonts.size());
    EXPECT_EQ(name->text(), "");

    // Ok before a font is chosen asks for one and keeps the window open.
    Click(window, "Command8");
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{R"(msgbox 0 "Tavrin 98" "Please select a font.")"});
    EXPECT_TRUE(window.isVisible());

    spin->setValue(spin->maximum());
    EXPECT_EQ(name->text(), fonts.last());
    EXPECT_EQ(Child<QLabel>(window, "Label17")->font().family(), fonts.last());
    // Position 2 is the second font, fonts[1].
    spin->setValue(2);
    EXPECT_EQ(name->text(), fonts[1]);
    // Up on a vertical scroll bar lowers the value, so the click goes from 2 to 1. The point lies
    // 3 pixels below the top edge, in the middle of the bar's width.
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 3));  // the up arrow
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(name->text(), fonts.first());
    spin->setValue(0);  // down to no font: lands on the first
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(name->text(), fonts.first());

    Click(window, "Command8");
    EXPECT_EQ(pickerResult, fonts.first().toStdString());
    ExpectPutAway(window, PickerFrame::kFontType);

    // The lookup also works while the window is hidden. A match moves the spin to the font's
    // position, here 2 for fonts[1]; an unknown name returns false and leaves the spin where it
    // was.
    EXPECT_TRUE(pickers.SetFontName(fonts[1].toLower().toStdString())) << "any letter case";
    EXPECT_EQ(spin->value(), 2);
    EXPECT_FALSE(pickers.SetFontName("No Such Font Family"));
    EXPECT_EQ(spin->value(), 2);
}

// Qt lists a family made by several foundries once for each of them, as "Family [Foundry]". The
// picker has to fold those entries into one bare name that still selects the family.
TEST_F(PickersGuiTest, TheFontListNamesEachInstalledFamilyOnceAsFontAsksForIt) {
    SelectorWindow& window = Open("Select font type...", PickerFrame::kFontType);
    const QStringList& fonts = window.Fonts();
    QSet<QString> listed;
    for (const QString& font : fonts) {
        SCOPED_TRACE(font.toStdString());
        EXPECT_FALSE(font.endsWith(']')) << "a foundry in brackets";
        // Names are compared without regard to letter case, as SetFontName does. Two entries that
        // differ only in case could not be told apart by it.
        EXPECT_FALSE(listed.contains(font.toCaseFolded())) << "listed twice";
        listed.insert(font.toCaseFolded());
        EXPECT_TRUE(QFontDatabase::hasFamily(font));
        // The font that FONT asks for by this name is of this family.
        QFont asked;
        asked.setFamilies({font});
        // QFontInfo gives the family that was actually matched, not the one requested, so a silent
        // fallback to some other font fails here.
        EXPECT_EQ(WithoutFoundry(QFontInfo(asked).family()), font);
    }
    // No family is lost, also where several foundries make it (the URW fonts here).
    int madeByMore = 0;
    for (const QString& entry : QFontDatabase::families()) {
        if (entry.endsWith(']')) ++madeByMore;
        const QString family = WithoutFoundry(entry);
        // An entry whose bare name the font database does not know as a family is passed over,
        // because the picker could not offer a usable name for it.
        if (QFontDatabase::hasFamily(family)) {
            EXPECT_TRUE(listed.contains(family.toCaseFolded())) << family.toStdString();
        }
    }
    // Without at least one such family on the machine, the checks above would pass without having
    // tried the case of several foundries.
    EXPECT_GT(madeByMore, 0) << "the test machine lists a family of several foundries";
    // A line naming such a family finds it, and Ok writes the family alone.
    auto* spin = Child<QScrollBar>(window, "VScroll1");
    // ASSERT, because the next line turns the spin's position into an index: with no font found
    // the spin could still be at 0 and the index would be -1.
    ASSERT_TRUE(pickers.SetFontName("Nimbus Sans"));
    EXPECT_EQ(fonts[spin->value() - 1], "Nimbus Sans");
    Click(window, "Command8");
    EXPECT_EQ(pickerResult, "Nimbus Sans");
}

TEST_F(PickersGuiTest, CancelWritesMinusOneInEveryFrame) {
    struct Case {
        PickerFrame frame;
        const char* cancel;
    };
    for (const Case& c :
         {Case{PickerFrame::kColour, "Command2"}, Case{PickerFrame::kTimerLength, "Command3"},
          Case{PickerFrame::kFontSize, "Command6"}, Case{PickerFrame::kFontType, "Command7"}}) {
        SCOPED_TRACE(c.cancel);
        // A value left from an earlier use, so the "-1" below must have been written after this
        // point.
        pickerResult = std::string("7");
        SelectorWindow& window = Open("caption", c.frame);
        Click(window, c.cancel);
        EXPECT_EQ(pickerResult, "-1");
        ExpectPutAway(window, c.frame);
    }
}

TEST_F(PickersGuiTest, TheCloseBoxCountsAsCancelAndTheNextUseStartsAfresh) {
    SelectorWindow& window = Open("Select timer length...", PickerFrame::kTimerLength);
    Child<QSlider>(window, "Slider1")->setValue(7);
    // Set after opening, so that the "-1" checked below comes from closing the window.
    pickerResult = "7";
    window.close();
    EXPECT_EQ(pickerResult, "-1");
    EXPECT_FALSE(pickers.SelectorVisible());
    // Closing drops the window, where the buttons only hide it. From here on the reference called
    // window must not be used; the next Open makes a new one.
    EXPECT_EQ(pickers.LoadedSelector(), nullptr);
    SelectorWindow& again = Open("Select timer length...", PickerFrame::kTimerLength);
    // The old window stood at 7, so 0 shows that nothing was taken over from it.
    EXPECT_EQ(Child<QSlider>(again, "Slider1")->value(), 0);
    EXPECT_EQ(Child<QLabel>(again, "Label8")->text(), "0");

    // Hidden by its buttons, it keeps its positions from one use to the next.
    Child<QSlider>(again, "Slider1")->setValue(4);
    Click(again, "Command3");
    SelectorWindow& same = Open("Select timer length...", PickerFrame::kTimerLength);
    // The same address proves that Cancel kept the window loaded, which is also why its slider
    // still stands at 4.
    EXPECT_EQ(&same, &again);
    EXPECT_EQ(Child<QSlider>(same, "Slider1")->value(), 4);
}

TEST_F(PickersGuiTest, ActivationCentresTheSelectorAgainAndResetsTheResult) {
    SelectorWindow& window = Open("Colour Selector", PickerFrame::kColour);
    // The activation comes from the X server, after the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testing::kWindowWaitMs));
    EXPECT_EQ(window.pos(), CentredPosition(window));
    // Switching to another window and back, through the X server's focus as a user's click would.
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, testing::kWindowWaitMs));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, testing::kWindowWaitMs));
    // If the selector still had the focus, activating it below would change nothing and the rest
    // of the test would prove nothing.
    ASSERT_FALSE(window.isActiveWindow());
    // The position and the result are both spoilt while the selector is inactive, so only the
    // coming activation can put them right.
    window.move(10, 10);
    pickerResult = "005.042.255";
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testing::kWindowWaitMs));
    EXPECT_EQ(window.pos(), CentredPosition(window));
    EXPECT_EQ(pickerResult, "-1");
}

TEST_F(PickersGuiTest, TheTrackPickerWritesTheTrackNumber) {
    pickerResult = "3";
    // Loading creates the window, centres it and resets the result, but its slider and Ok button
    // stay disabled until PrepareTrackPicker has set the range.
    pickers.LoadTrackPicker();
    EXPECT_EQ(pickerResult, "-1") << "loading sets it";
    TrackPickerWindow& window = pickers.TrackPicker();
    EXPECT_FALSE(window.isVisible()) << "loaded, not shown";
    EXPECT_EQ(window.windowTitle(), "Track: 1");
    EXPECT_EQ(window.pos(), CentredPosition(window));
    QSlider* slider = window.SelTrack();
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(window, "Command1")->isEnabled());

    // A disc of one track: a slider with the single position 0.
    pickers.PrepareTrackPicker(0);
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(window, "Command1")->isEnabled());
    pickers.ShowTrackPicker();
    EXPECT_TRUE(pickers.TrackPickerVisible());
    EXPECT_EQ(slider->maximum(), 0);
    Click(window, "Command1");
    EXPECT_EQ(pickerResult, "1");
    EXPECT_FALSE(pickers.TrackPickerVisible());

    // The argument is the slider's last position, counted from 0, while title and result count
    // tracks from 1. With 11 there are twelve tracks; the page key moves from 0 to 5, shown as
    // "Track: 6", and position 3 is written as "4".
    pickers.PrepareTrackPicker(11);
    EXPECT_EQ(slider->pageStep(), 5);
    pickers.ShowTrackPicker();
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(window.windowTitle(), "Track: 6");
    slider->setValue(3);
    EXPECT_EQ(window.windowTitle(), "Track: 4");
    Click(window, "Command1");
    EXPECT_EQ(pickerResult, "4");

    // No new PrepareTrackPicker is needed, as Ok only hid the window.
    pickers.ShowTrackPicker();
    Click(window, "Command2");
    EXPECT_EQ(pickerResult, "-1");
    EXPECT_FALSE(pickers.TrackPickerVisible());

    pickers.ShowTrackPicker();
    pickerResult = "4";
    window.close();
    EXPECT_EQ(pickerResult, "-1");
    // Closing unloads this window too, so window and slider are no longer used; the checks below
    // fetch the new one, which is back at 0 and disabled.
    EXPECT_EQ(pickers.LoadedTrackPicker(), nullptr);
    pickers.LoadTrackPicker();
    EXPECT_EQ(pickers.TrackPicker().SelTrack()->value(), 0);
    EXPECT_FALSE(pickers.TrackPicker().SelTrack()->isEnabled());
}

TEST_F(PickersGuiTest, EachFrameOnScreen) {
    struct Shot {
        const char* caption;
        PickerFrame frame;
        const char* file;
        const char* cancel;
    };
    for (const Shot& shot :
         {Shot{"Colour Selector", PickerFrame::kColour, "selector-colour.png", "Command2"},
          Shot{"Select timer length...", PickerFrame::kTimerLength, "selector-timer.png",
               "Command3"},
          Shot{"Select font size...", PickerFrame::kFontSize, "selector-size.png", "Command6"},
          Shot{"Select font type...", PickerFrame::kFontType, "selector-font.png", "Command7"}}) {
        SelectorWindow& window = Open(shot.caption, shot.frame);
        // All settings are made for every shot, whichever frame is showing, which keeps the loop
        // free of special cases.
        pickers.SetColour(5, 42, 255);
        pickers.SetTimerLength(7);
        pickers.SetFontSize(18);
        // Position 1 is the first font; at 0 the frame would show no font name.
        window.findChild<QScrollBar*>("VScroll1")->setValue(1);
        // Runs the event loop for a moment so that the changes are painted before the picture is
        // taken.
        QTest::qWait(50);
        // Nothing of a frame lies outside the window.
        for (QWidget* child : window.Frame(shot.frame)->findChildren<QWidget*>()) {
            // A child's geometry is relative to its own parent, which may be nested inside the
            // frame, so it is shifted by the parent's place in the window. A child at (5, 5) in a
            // parent at (10, 20) is checked at (15, 25).
            EXPECT_TRUE(window.rect().contains(
                child->geometry().translated(child->parentWidget()->mapTo(&window, QPoint(0, 0)))))
                << child->objectName().toStdString();
        }
        SaveScreenshot(shot.file);
        Click(window, shot.cancel);
    }
    pickers.LoadTrackPicker();
    pickers.PrepareTrackPicker(9);
    pickers.ShowTrackPicker();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&pickers.TrackPicker(), testing::kWindowWaitMs));
    pickers.SetTrackPosition(2);
    QTest::qWait(50);
    SaveScreenshot("seltrack.png");
}

}  // namespace
}  // namespace corvelle::testing
