// Every window of the program where Qt draws without any window system (QT_QPA_PLATFORM=
// offscreen, a CTest test of its own): nothing may reach for X. Under X itself it skips.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>

#include "editor/media_check_command.h"
#include "editor/media_check_window.h"
#include "tests/support/test_program.h"

namespace corvelle::testing {
namespace {

TEST(OffscreenWindows, EveryWindowShowsWithoutAWindowSystem) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        GTEST_SKIP() << "runs as offscreen_windows, under QT_QPA_PLATFORM=offscreen";
    }
    TestProgram test;
    Program& program = test.program;
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(program.form1->isVisible());
    // The output window's empty title is the one written natively on X.
    program.output->SetTitle("");
    program.output->Show();
    EXPECT_TRUE(program.output->IsVisible());
    program.output->SetTitle("Show");
    program.picture->Show();
    EXPECT_TRUE(program.picture->IsVisible());
    test.form1().Action("mnuimmediate")->trigger();
    ASSERT_NE(program.immediate->Window(), nullptr);
    EXPECT_TRUE(program.immediate->Window()->isVisible());
    test.form1().MediaCheck().Start();
    ASSERT_NE(test.form1().MediaCheck().Window(), nullptr);
    EXPECT_TRUE(test.form1().MediaCheck().Window()->isVisible());
}

}  // namespace
}  // namespace corvelle::testing
