// Which window has the keyboard during and after a run, on the program as it is put together.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <deque>

#include "app/program.h"
#include "editor/form1.h"
#include "platform/qt_platform.h"
#include "tests/support/window_wait.h"
#include "windows/output_window.h"

namespace corvelle {
namespace {

// Answers the real message boxes in turn, as a user would, whenever one is up.
class BoxAnswers : public QObject {
public:
    explicit BoxAnswers(std::deque<QMessageBox::StandardButton> answers)
        : answers_(std::move(answers)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] { AnswerOne(); });
        timer_.start();
    }
    bool AllAnswered() const { return answers_.empty(); }

private:
    void AnswerOne() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || answers_.empty() || !box->isVisible()) return;
        QAbstractButton* button = box->button(answers_.front());
        answers_.pop_front();
        if (button != nullptr) button->click();
    }
    std::deque<QMessageBox::StandardButton> answers_;
    QTimer timer_;
};

class ProgramFocus : public ::testing::Test {
protected:
    void SetUp() override {
        AttachQtPlatform(platform, program);
        ASSERT_TRUE(program.Start());
        // The test display has no window manager to activate the window the user starts with.
        program.form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(program.form1.get(), testing::kWindowWaitMs));
    }

    QWidget* Output() { return program.output->Window(); }

    QtPlatform platform{{CORVELLE_MODULE_DIR}};
    Program program{platform.Bundle(), ""};
};

// After each box of a run, the output window that is waiting has the keyboard again: a key
// meant for its PAUSE reaches it, not the script. When the run ends, the editor has it back.
TEST_F(ProgramFocus, TheWaitingOutputWindowKeepsTheKeyboardAfterEveryBox) {
    const struct {
        const char* script;
        std::deque<QMessageBox::StandardButton> answers;
    } cases[] = {
        {"QUESTION.Go on?\r\nPAUSE.", {QMessageBox::No, QMessageBox::Yes}},
        {"COPY.only-a-source\r\nPAUSE.", {QMessageBox::No, QMessageBox::Ok}},
        {"ECHO.one\r\nQUESTION.First?\r\nQUESTION.Second?\r\nPAUSE.",
         {QMessageBox::No, QMessageBox::Yes, QMessageBox::No}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        program.form1->SetEditorText(c.script);
        const std::string text = program.form1->EditorText();
        BoxAnswers answers(c.answers);
        bool typed = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!program.run.waiting || !answers.AllAnswered() || typed) return;
            typed = true;
            // A little time for the window system to hand the keyboard over.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == Output(); },
                                        testing::kWindowWaitMs));
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->window(), Output());
            QTest::keyClick(focus, Qt::Key_A);
        });
        QTimer watchdog;  // a key that went elsewhere would leave the PAUSE waiting for ever
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] { program.run.failStatus = "FAIL"; });
        watchdog.start(10000);
        poll.start();
        program.form1->Run();
        poll.stop();
        EXPECT_TRUE(typed);
        EXPECT_EQ(program.run.failStatus, "") << "the key ended the PAUSE";
        EXPECT_EQ(program.form1->EditorText(), text) << "nothing was typed into the script";
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return QApplication::focusWidget() == program.form1->Text1(); },
                            testing::kWindowWaitMs));
    }
}

// A run that never waits still gives the keyboard back to the editor. Its output window is
// shown and hidden again at once; a window manager may still hand that window the keyboard
// after it has gone, sooner or later, so the run is repeated.
TEST_F(ProgramFocus, TheEditorHasTheKeyboardAfterARunWithoutAWait) {
    program.form1->SetEditorText("ECHO.Hello world");
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        BoxAnswers answers({QMessageBox::No});
        program.form1->Run();
        ASSERT_TRUE(answers.AllAnswered());
        // Time for whatever the window system still has to say about the run's windows.
        QTest::qWait(200);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return QApplication::focusWidget() == program.form1->Text1(); },
                            testing::kWindowWaitMs));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        ASSERT_EQ(program.form1->EditorText(), std::string(round + 1, 'x') + "ECHO.Hello world");
    }
}

}  // namespace
}  // namespace corvelle
