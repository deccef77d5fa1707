#include "windows/picture_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <tuple>

#include "engine/line_executor.h"
#include "engine/run_driver.h"
#include "engine/wait_commands.h"
#include "platform/text_codec.h"
#include "platform/twips.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_pictures.h"
#include "tests/support/test_program.h"

namespace corvelle::testing {
namespace {

// The real program's picture and output windows and event loop, with the fake's boxes and
// device. Pictures are written into a temporary folder that is the document's folder.
class PictureWindowGui : public ::testing::Test {
protected:
    PictureWindowGui() {
        test.program.document.documentPath = FromQString(folder.filePath("pictures.qvx"));
        screen = QGuiApplication::primaryScreen()->geometry().size();
    }

    void SetUp() override {
        if (LogicalDpi() != 96.0) GTEST_SKIP() << "expected sizes assume 15 twips per pixel";
    }

    void Line(const std::string& line) {
        run.currentLine = line;
        ExecuteLine(test.ctx());
    }

    // Writes a quadrant picture and returns the name to write after PICTURE.
    std::string Picture(const QString& name, QSize size, const char* format) {
        EXPECT_TRUE(SavePicture(QuadrantImage(size), folder.filePath(name), format)) << format;
        return FromQString(name);
    }

    PictureWindow& Window() {
        PictureWindow* window = test.program.picture->Window();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The colour the window shows at a point of its own, as painted.
    QColor Shown(QPoint at) { return Window().grab().toImage().pixelColor(at); }

    static bool Near(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
               std::abs(a.blue() - b.blue()) < 40;
    }

    // Each quadrant of the shown picture, looked at in the middle of its visible part.
    void ExpectQuadrantsShown(const QRect& shown,
                              std::function<QColor(int, int)> colour = QuadrantColour) {
        const QRect visible = shown.intersected(QRect(QPoint(0, 0), screen));
        const int midX = shown.left() + shown.width() / 2;
        const int midY = shown.top() + shown.height() / 2;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                const int x =
                    column == 0 ? (visible.left() + midX) / 2 : (midX + visible.right()) / 2;
                const int y = row == 0 ? (visible.top() + midY) / 2 : (midY + visible.bottom()) / 2;
                EXPECT_TRUE(Near(Shown({x, y}), colour(column, row)))
                    << "quadrant " << column << "," << row << " at " << x << "," << y << " shows "
                    << Shown({x, y}).name().toStdString();
            }
        }
    }

    // True once after a click or key has ended a wait's condition.
    bool Continued() {
        const bool continued = run.continueFlag == 1;
        run.continueFlag = 0;
        return continued;
    }

    QTemporaryDir folder;
    TestProgram test;
    RunState& run = test.program.run;
    std::unique_ptr<OutputWindowHost>& output = test.program.output;
    QSize screen;
};

TEST_F(PictureWindowGui, ShowsEachFormatFittedAndCentredOnAFramelessFullScreenWindow) {
    const int w = screen.width();
    const int h = screen.height();
    const struct {
        QString name;
        QSize size;
        const char* format;
        QRect shown;
    } cases[] = {
        // Smaller than the screen: natural size, centred.
        {"small.bmp", {w / 2, h / 3}, "BMP", {(w - w / 2) / 2, (h - h / 3) / 2, w / 2, h / 3}},
        // Wider than the screen: the width fitted.
        {"wide.jpg", {2 * w, h / 2}, "JPG", {0, (h - h / 4) / 2, w, h / 4}},
        // Taller: the height fitted.
        {"tall.gif", {w / 2, 2 * h}, "GIF", {(w - w / 4) / 2, 0, w / 4, h}},
        // A square taller than the screen stays unscaled and overflows, centred.
        {"square.jpg", {h + 200, h + 200}, "JPG", {(w - h - 200) / 2, -100, h + 200, h + 200}},
        // Through Qt's image format plugins.
        {"photo.webp", {w / 3, h / 2}, "WEBP", {(w - w / 3) / 2, (h - h / 2) / 2, w / 3, h / 2}},
        {"wide.tif", {2 * w, h}, "TIFF", {0, (h - h / 2) / 2, w, h / 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Line("PICTURE." + Picture(c.name, c.size, c.format));
        PictureWindow& window = Window();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.geometry(), QGuiApplication::primaryScreen()->geometry());
        EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(window.windowFlags() & Qt::WindowType_Mask, Qt::Tool) << "not in the task bar";
        PictureImage* image = window.Image1();
        EXPECT_TRUE(image->isVisible());
        EXPECT_EQ(image->geometry(), c.shown);
        // Decoded at the size it is shown, and only as far as it is on the screen.
        const QRect visible = c.shown.intersected(QRect(QPoint(0, 0), screen));
        EXPECT_EQ(image->Picture().size(), visible.size());
        EXPECT_EQ(image->PicturePart(), visible.translated(-c.shown.topLeft()));
        ExpectQuadrantsShown(c.shown);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer is restored";
    }
    EXPECT_TRUE(output->Window() == nullptr || output->Window()->List1()->Items().rowCount() == 0);
}

TEST_F(PictureWindowGui, ALargePhotoIsDecodedOnlyAtItsShownSize) {
    // 6000 x 4000 at full resolution would be 96 MB; the window holds the screen's worth.
    Line("PICTURE." + Picture("photo.jpg", {6000, 4000}, "JPG"));
    PictureImage* image = Window().Image1();
    ASSERT_TRUE(image->isVisible());
    EXPECT_EQ(image->width(), screen.width());
    EXPECT_EQ(image->height(), screen.width() * 2 / 3);
    EXPECT_LE(image->Picture().width(), screen.width());
    EXPECT_LE(image->Picture().height(), screen.height());
    ExpectQuadrantsShown(image->geometry());
}

TEST_F(PictureWindowGui, APhotoTakenUprightIsShownUpright) {
    // Stored wide, marked to be turned a quarter clockwise: shown tall, fitted to the height.
    const std::string name = Picture("turned.jpg", {screen.height(), screen.height() / 2}, "JPG");
    ASSERT_TRUE(AddExifOrientation(folder.filePath("turned.jpg"), 6));
    Line("PICTURE." + name);
    const QRect shown = Window().Image1()->geometry();
    EXPECT_EQ(shown, QRect((screen.width() - screen.height() / 2) / 2, 0, screen.height() / 2,
                           screen.height()));
    // The stored bottom-left comes to the top-left, the top-left to the top-right, and so on.
    ExpectQuadrantsShown(shown,
                         [](int column, int row) { return QuadrantColour(row, 1 - column); });
}

TEST_F(PictureWindowGui, TheLabelShowsThePathAsWrittenAboveThePicture) {
    // Fitted to the width, so the label lies on the window's background.
    const std::string name =
        Picture("  Holiday & Beach.BMP", {screen.width() * 2, screen.height()}, "BMP");
    Line("SHOWIFN.");
    Line("PICTURE." + name);
    QCoreApplication::processEvents();
    SaveScreenshot("picture.png");
    QLabel* label = Window().Label1();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "  Holiday & Beach.BMP");
    EXPECT_EQ(label->pos(), QPoint(0, 0));
    EXPECT_EQ(label->size(), label->sizeHint());
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(Shown({1, 1}), QColor(Qt::white));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Window().Image1());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Graphic);
    EXPECT_EQ(accessible->text(QAccessible::Name), "  Holiday & Beach.BMP");

    Line("HIDEIFN.");
    EXPECT_FALSE(label->isVisible());
    // A failing picture keeps the label's text; the window stays up without its picture.
    Line("SHOWIFN.");
    Line("PICTURE.nothing here.bmp");
    EXPECT_EQ(label->text(), "  Holiday & Beach.BMP");
    EXPECT_TRUE(Window().isVisible());
    EXPECT_FALSE(Window().Image1()->isVisible());
    EXPECT_EQ(run.failStatus, "");
}

TEST_F(PictureWindowGui, BackgroundIsTheDefaultWindowColourUntilAColourIsSet) {
    const std::string name = Picture("small.bmp", {64, 48}, "BMP");
    Line("PICTURE." + name);
    const QColor standard = QApplication::palette().color(QPalette::Window);
    EXPECT_EQ(Window().palette().color(QPalette::Window), standard);
    EXPECT_EQ(Shown({screen.width() - 2, screen.height() - 2}), standard);

    Line("PBCOLOUR.000.128.255");
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Shown({screen.width() - 2, screen.height() - 2}), QColor(0, 128, 255));

    // Set while hidden, it shows with the next picture, and stays across hiding.
    Line("ECHO.x");
    EXPECT_FALSE(Window().isVisible());
    Line("PBCOLOUR.255.000.000");
    EXPECT_FALSE(Window().isVisible());
    Line("PICTURE." + name);
    EXPECT_EQ(Shown({screen.width() - 2, screen.height() - 2}), QColor(255, 0, 0));
}

TEST_F(PictureWindowGui, NothingThatIsNotAPictureIsShown) {
    QFile text(folder.filePath("notes.bmp"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just some text, not a picture\n");
    text.close();
    // Pictures whose header is whole but whose data stops half way.
    const auto cutInHalf = [this](const QString& name) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.resize(file.size() / 2);
    };
    const std::string png = Picture("cut.png", {800, 600}, "PNG");
    const std::string jpeg = Picture("cut.jpg", {800, 600}, "JPG");
    cutInHalf("cut.png");
    cutInHalf("cut.jpg");

    for (const std::string& line :
         {std::string("PICTURE.notes.bmp"), std::string("PICTURE.missing.gif"),
          std::string("PICTURE."), "PICTURE." + png}) {
        Line(line);
        PictureWindow* window = test.program.picture->Window();
        EXPECT_TRUE(window == nullptr || !window->isVisible()) << line;
    }
    const OutputList* list = output->Window()->List1();
    ASSERT_EQ(list->Items().rowCount(), 4);
    for (int i = 0; i < list->Items().rowCount(); ++i)
        EXPECT_EQ(list->Items().Text(i), "Error file not found.");
    // A JPEG cut short still decodes, the missing rows grey, as other viewers show it.
    Line("PICTURE." + jpeg);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(Window().Image1()->isVisible());
    EXPECT_EQ(list->Items().rowCount(), 4);
}

// A pipe without a writer would block the read for ever, a device would never end.
TEST_F(PictureWindowGui, PipesAndDevicesAreRefusedAtOnce) {
    const TempFolder specials;
    for (const SpecialFile& special : MakeSpecialFiles(specials)) {
        Line("PICTURE." + special.path);
        PictureWindow* window = test.program.picture->Window();
        EXPECT_TRUE(window == nullptr || !window->isVisible()) << special.name;
        const OutputList* list = output->Window()->List1();
        EXPECT_EQ(list->Items().Text(list->Items().rowCount() - 1), "Error file not found.")
            << special.name;
    }
}

TEST_F(PictureWindowGui, ThePointerIsInvisibleOverTheWindowAndThePicture) {
    Line("PICTURE." + Picture("small.bmp", {64, 48}, "BMP"));
    for (QWidget* widget :
         {static_cast<QWidget*>(&Window()), static_cast<QWidget*>(Window().Image1())}) {
        const QPixmap pointer = widget->cursor().pixmap();
        ASSERT_EQ(pointer.size(), QSize(32, 32)) << widget->objectName().toStdString();
        const QImage pixels = pointer.toImage().convertToFormat(QImage::Format_ARGB32);
        bool transparent = true;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) transparent &= qAlpha(pixels.pixel(x, y)) == 0;
        }
        EXPECT_TRUE(transparent) << widget->objectName().toStdString();
    }
}

TEST_F(PictureWindowGui, ClicksContinueAndKeysGoToTheScript) {
    Line("SHOWIFN.");
    Line("PICTURE." + Picture("small.bmp", {200, 100}, "BMP"));
    PictureWindow& window = Window();
    run.continueFlag = 0;
    QTest::mouseClick(window.Image1(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(Continued());
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(screen.width() - 5, screen.height() - 5));
    EXPECT_TRUE(Continued());
    QTest::mouseClick(window.Label1(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(Continued()) << "the label has no click handler";

    // A key with a character continues; Ctrl and Shift themselves carry none.
    for (const auto& [key, modifiers, continues] : {std::tuple{Qt::Key_A, Qt::NoModifier, true},
                                                    {Qt::Key_Return, Qt::NoModifier, true},
                                                    {Qt::Key_C, Qt::ControlModifier, true},
                                                    {Qt::Key_Shift, Qt::NoModifier, false},
                                                    {Qt::Key_Control, Qt::NoModifier, false}}) {
        QTest::keyClick(&window, key, modifiers);
        EXPECT_EQ(Continued(), continues) << key;
    }
    EXPECT_EQ(run.failStatus, "");
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(run.failStatus, kFail);
    EXPECT_EQ(test.fake.log.Filter({"mci.command"}),
              (std::vector<std::string>{"mci.command stop", "mci.command close"}));
}

// A whole run on the real windows: a click on the picture ends a PAUSE, Escape ends a long
// TIMER and the run.
TEST_F(PictureWindowGui, ClickEndsAPauseAndEscapeEndsATimedWaitDuringARealRun) {
    const std::string name = Picture("wide.jpg", {2 * screen.width(), screen.height()}, "JPG");
    const std::string script = "PICTURE." + name + "\r\nPAUSE.\r\nECHO.after the pause\r\n" +
                               "PICTURE." + name + "\r\nTIMER.60\r\nECHO.not reached";
    test.form1().SetEditorText(script);
    bool paused = false;
    bool timed = false;
    QTimer::singleShot(200, [&] {
        paused = true;
        EXPECT_TRUE(Window().isVisible());
        EXPECT_EQ(run.continueFlag, 0) << "the PAUSE is waiting";
        QTest::mouseClick(Window().Image1(), Qt::LeftButton, {}, QPoint(5, 5));
        QTimer::singleShot(300, [&] {
            timed = true;
            EXPECT_TRUE(Window().isVisible());
            EXPECT_TRUE(output->Window()->Timer1()->isActive()) << "the TIMER is waiting";
            OutputList* list = output->Window()->List1();
            ASSERT_GE(list->Items().rowCount(), 2);
            EXPECT_EQ(list->Items().Text(list->Items().rowCount() - 1), "after the pause");
            QTest::keyClick(&Window(), Qt::Key_Escape);
        });
    });
    QElapsedTimer clock;
    clock.start();
    RunScript(test.ctx(), script);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(timed);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(run.failStatus, kFail);
    EXPECT_FALSE(Window().isVisible()) << "the abort clean-up hides the picture window";
    EXPECT_FALSE(output->Window()->Timer1()->isActive());
    EXPECT_EQ(output->Window()->List1()->Items().rowCount(), 0);
}

}  // namespace
}  // namespace corvelle::testing
