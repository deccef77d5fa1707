#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>

#include "tests/support/window_manager.h"

namespace {

// GStreamer's leaks tracer reports what is still alive when GStreamer is shut down, so a run
// under it (GST_TRACERS=leaks) ends with that shutdown. Other runs skip it: the program ends
// anyway, and shutting down would only add a step that can go wrong.
void ShutDownGstreamerForTheLeaksTracer() {
    const char* tracers = std::getenv("GST_TRACERS");
    if (tracers == nullptr || std::strstr(tracers, "leaks") == nullptr) return;
    if (gst_is_initialized()) gst_deinit();
}

// Each test starts with nothing remembered, also where all the tests of a program share one
// process (the sanitized suite runs them so).
class ForgetSettings : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        QSettings settings;
        settings.clear();
        settings.sync();
    }
};

}  // namespace

// Every test program has one QApplication, so widget tests and logic tests share a binary.
// Listing the tests, as the build does to register each with CTest, needs no display.
// A program built with CORVELLE_TEST_WINDOW_MANAGER runs its tests under a window manager, one
// built with CORVELLE_TEST_SCALE_FACTOR on a screen with that many device pixels to a pixel.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // What the program remembers between sessions starts empty in every test process, and no
    // test sees or changes the user's own settings, data (recovery copies) or cache.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit());
#ifdef CORVELLE_TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", CORVELLE_TEST_SCALE_FACTOR);
#endif
#ifdef CORVELLE_TEST_WINDOW_MANAGER
    corvelle::testing::WindowManager manager;
    if (!manager.Start()) return 1;
#endif
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetSettings);
        status = RUN_ALL_TESTS();
    }
    ShutDownGstreamerForTheLeaksTracer();
    return status;
}
