// The main window as users have it: framed and sized by a window manager, driven by real keys
// (xdotool), with the real message boxes and dialogs. Resizing and maximising, also while a
// script runs and waits; a remembered place on a screen that is gone; the Edit menu from its
// keys; the find bar; Recent Files with a deleted and a protected script; the pickers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "app/program.h"
#include "editor/code_editor.h"
#include "editor/debug_commands.h"
#include "editor/editor_text.h"
#include "editor/find_bar.h"
#include "editor/form1.h"
#include "editor/insert_wiring.h"
#include "editor/main_window_geometry.h"
#include "editor/qt_pickers.h"
#include "editor/recent_files.h"
#include "editor/remembered_choices.h"
#include "editor/selector_window.h"
#include "editor/toolbar.h"
#include "platform/qt_platform.h"
#include "platform/seam/message_boxes.h"
#include "protection/protected_file.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/screenshots.h"
#include "tests/support/window_wait.h"
#include "tests/support/xdotool.h"
#include "windows/output_window.h"

namespace corvelle {
namespace {

using testing::kWindowWaitMs;
using testing::TempFolder;
using testing::XdoTool;

bool Eventually(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, kWindowWaitMs);
}

// Real key presses, to whichever window has the keyboard.
void Keys(const QStringList& keys) {
    XdoTool(QStringList{"key", "--delay", "40"} + keys);
}

void Type(const QString& text) {
    XdoTool({"type", "--delay", "30", text});
}

// Whenever a modal box or dialog is up, hands it to answer once; the answer comes from inside
// the box's own event loop, as a user's would.
class ModalWatcher : public QObject {
public:
    explicit ModalWatcher(std::function<void(QWidget&)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal == seen_ || !modal->isActiveWindow()) return;
            seen_ = modal;
            ++answered;
            answer_(*modal);
        });
        timer_.start();
    }
    int answered = 0;

private:
    std::function<void(QWidget&)> answer_;
    QPointer<QWidget> seen_;
    QTimer timer_;
};

class DesktopWm : public ::testing::Test {
protected:
    void SetUp() override { StartProgram(); }

    void StartProgram() {
        program = std::make_unique<Program>(platform.Bundle(), "");
        AttachQtPlatform(platform, *program);
        ASSERT_TRUE(program->Start());
        Form1& form = *program->form1;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kWindowWaitMs));
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kWindowWaitMs));
        form.Text1()->setFocus();
        ASSERT_TRUE(Eventually([&] { return QApplication::focusWidget() == form.Text1(); }));
    }

    Form1& form() { return *program->form1; }
    CodeEditor& text1() { return *form().Text1(); }
    QString WindowId() { return QString::number(form().winId()); }

    // The editor fills the room between the toolbar and the status bar (and the find bar, when
    // it is shown), edge to edge.
    void ExpectEditorFills() {
        const QRect text(text1().mapTo(&form(), QPoint(0, 0)), text1().size());
        const QRect status = form().statusBar()->geometry();
        EXPECT_EQ(status.bottom(), form().rect().bottom());
        const QWidget* below =
            form().Find()->isVisible() ? static_cast<QWidget*>(form().Find()) : form().statusBar();
        EXPECT_LE(below->mapTo(&form(), QPoint(0, 0)).y() - text.bottom(), 2);
        EXPECT_LE(form().rect().right() - text.right(), 2);
        EXPECT_EQ(form().Toolbar1()->mapTo(&form(), QPoint(0, 0)).y() + form().Toolbar1()->height(),
                  text.top())
            << "the toolbar stays on top of the editor";
    }

    // The window manager sizes the window as a user's drag would.
    bool ResizeTo(QSize size) {
        XdoTool({"windowsize", WindowId(), QString::number(size.width()),
                 QString::number(size.height())});
        return Eventually([&] { return form().size() == size; });
    }

    QtPlatform platform;
    std::unique_ptr<Program> program;
};

TEST_F(DesktopWm, TheWindowResizesMaximisesAndComesBackAsItWas) {
    const QSize specified = form().size();
    ExpectEditorFills();
    const QSize larger = specified + QSize(300, 200);
    ASSERT_TRUE(ResizeTo(larger)) << form().width() << "x" << form().height();
    ExpectEditorFills();
    testing::SaveScreenshot("form1-resized.png");
    ASSERT_TRUE(ResizeTo(specified));
    ExpectEditorFills();

    const QRect normal = form().geometry();
    form().showMaximized();
    const QRect area = form().screen()->availableGeometry();
    ASSERT_TRUE(Eventually([&] { return form().isMaximized() && form().width() > larger.width(); }))
        << form().width();
    EXPECT_TRUE(Eventually([&] { return form().frameGeometry().width() >= area.width() - 2; }))
        << form().frameGeometry().width() << " of " << area.width();
    ExpectEditorFills();
    form().showNormal();
    ASSERT_TRUE(Eventually([&] { return !form().isMaximized() && form().size() == normal.size(); }))
        << form().width() << "x" << form().height();
    EXPECT_TRUE(Eventually([&] { return form().geometry() == normal; }))
        << form().x() << "," << form().y() << " not " << normal.x() << "," << normal.y();
    ExpectEditorFills();
}

// A run shows its output window and waits: at a question box, and on a timer. Meanwhile the
// user drags the editor larger; the run goes on to its end, and the editor keeps its new size
// and its text.
TEST_F(DesktopWm, TheWindowResizesDuringARunAndItsWaits) {
    const struct {
        const char* script;
        bool question;  // the run waits at a box, answered with Enter
    } cases[] = {
        {"TITLE.Resized\r\nECHO.one\r\nTIMER.2\r\nECHO.two", false},
        {"TITLE.Resized\r\nQUESTION.Go on?\r\nECHO.three", true},
    };
    QSize size = form().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        form().SetEditorText(c.script);
        const std::string text = form().EditorText();
        size += QSize(60, 40);
        bool resized = false;
        bool answered = false;
        QTimer during;
        during.setInterval(100);
        QObject::connect(&during, &QTimer::timeout, [&] {
            if (resized || !program->run.running) return;
            if (c.question &&
                qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) == nullptr) {
                return;
            }
            during.stop();
            resized = ResizeTo(size);
            ExpectEditorFills();
            if (c.question) {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                box->activateWindow();
                Eventually([&] { return box->isActiveWindow(); });
                Keys({"Return"});
                answered = true;
            }
        });
        during.start();
        RememberRunAnswer(box::kAnswerNo);  // F5 runs at once
        form().Run();
        during.stop();
        EXPECT_TRUE(resized) << "the window took its new size during the run";
        EXPECT_TRUE(!c.question || answered);
        EXPECT_EQ(program->run.failStatus, "") << "the run went to its end";
        EXPECT_FALSE(program->run.running);
        EXPECT_EQ(form().size(), size) << "the run's end keeps the size";
        ExpectEditorFills();
        EXPECT_EQ(form().EditorText(), text);
    }
}

// A run that pauses right after its output window first opens, started through the real Run
// question: the window manager puts that window up and gives it the keyboard in its own time.
// The paused editor still comes in front with the keyboard, and Continue gives the keyboard to
// the output window, where the run's wait takes its keys.
TEST_F(DesktopWm, APauseJustAfterTheOutputWindowOpensBringsTheEditorInFront) {
    RememberRunAnswer(0);  // Run asks
    form().SetEditorText("ECHO.one\r\nECHO.two\r\nTIMER.2\r\nECHO.three");
    text1().GoToLine(2);
    Keys({"F9"});
    ASSERT_TRUE(
        Eventually([&] { return text1().HasLineMarker(CodeEditor::LineMarker::Breakpoint, 2); }));
    ModalWatcher no([](QWidget&) { Keys({"n"}); });
    // The run happens inside the key's handling: what happens while paused is seen from a timer.
    const RunDebugger& debugger = form().Debug().Debugger();
    bool paused = false, exposed = false, inFront = false, outputHasKeys = false;
    QTimer afterwards;
    afterwards.setInterval(20);
    QObject::connect(&afterwards, &QTimer::timeout, [&] {
        QWidget* output = program->output->Window();
        if (program->run.running && output != nullptr && output->isActiveWindow()) {
            outputHasKeys = true;
        }
    });
    QTimer whilePaused;
    whilePaused.setInterval(20);
    QObject::connect(&whilePaused, &QTimer::timeout, [&] {
        if (paused || debugger.PausedLine() != 2) return;
        paused = true;
        whilePaused.stop();
        QWidget* output = program->output->Window();
        exposed = output != nullptr && QTest::qWaitForWindowExposed(output, kWindowWaitMs);
        inFront = Eventually([&] { return form().isActiveWindow(); });
        testing::SaveScreenshot("paused-after-output-opens.png");
        afterwards.start();
        Keys({"F5"});  // Continue
    });
    whilePaused.start();
    Keys({"F5"});
    EXPECT_TRUE(Eventually([&] { return paused && !program->run.running; }));
    EXPECT_TRUE(exposed);
    EXPECT_TRUE(inFront) << "the editor comes in front while paused";
    EXPECT_TRUE(outputHasKeys) << "during TIMER after Continue";
    EXPECT_EQ(no.answered, 1);
}

// The place of the last session was on a screen that is gone, or off the screen now there: the
// window comes up centred on this screen, wholly in view, at the remembered size.
TEST_F(DesktopWm, ARememberedPlaceOnAScreenThatIsGoneComesUpCentred) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QString here = QGuiApplication::primaryScreen()->name();
    const struct {
        QString screen;
        QRect normal;
    } cases[] = {
        {"a screen unplugged since", QRect(2000, 1500, 620, 420)},
        {"a screen unplugged since", QRect(40, 30, 640, 440)},
        {here, QRect(area.right() + 500, area.bottom() + 300, 660, 460)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.toStdString());
        QSettings settings;
        settings.setValue("mainWindow/screen", c.screen);
        settings.setValue("mainWindow/normal", c.normal);
        settings.setValue("mainWindow/maximised", false);
        settings.sync();
        program.reset();
        StartProgram();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Eventually([&] { return form().size() == c.normal.size(); }))
            << form().width() << "x" << form().height();
        const QRect frame = form().frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // Centred: as far from the left as from the right, and from the top as the bottom,
        // give or take the manager's frame.
        EXPECT_NEAR(frame.left() - area.left(), area.right() - frame.right(), 12);
        EXPECT_NEAR(frame.top() - area.top(), area.bottom() - frame.bottom(), 40);
    }
}

// Each item from its menu key, as a keyboard user picks it: Alt+I and a letter.
TEST_F(DesktopWm, TheEditMenuWorksFromItsKeys) {
    Type("echo.one two");
    ASSERT_TRUE(Eventually([&] { return form().EditorText() == "echo.one two"; }))
        << form().EditorText();
    const auto menu = [&](const char* letter) {
        Keys({"alt+i"});
        EXPECT_TRUE(Eventually(
            [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
        Keys({letter});
        // The menu closes when its item is taken, not when its letter only moves the highlight.
        return Eventually([] { return QApplication::activePopupWidget() == nullptr; });
    };
    const auto textIs = [&](const std::string& expected) {
        return Eventually([&] { return form().EditorText() == expected; });
    };
    ASSERT_TRUE(menu("a")) << "Select All";
    EXPECT_EQ(text1().selectedText(), "echo.one two");
    ASSERT_TRUE(menu("c")) << "Copy";
    EXPECT_TRUE(Eventually([] { return QApplication::clipboard()->text() == "echo.one two"; }));
    ASSERT_TRUE(menu("t")) << "Cut";
    EXPECT_TRUE(textIs(""));
    ASSERT_TRUE(menu("p")) << "Paste";
    EXPECT_TRUE(textIs("echo.one two"));
    ASSERT_TRUE(menu("p")) << "Paste";
    EXPECT_TRUE(textIs("echo.one twoecho.one two"));
    ASSERT_TRUE(menu("u")) << "Undo";
    EXPECT_TRUE(textIs("echo.one two"));
    ASSERT_TRUE(menu("r")) << "Redo";
    EXPECT_TRUE(textIs("echo.one twoecho.one two"));
    ASSERT_TRUE(menu("a"));
    ASSERT_TRUE(menu("d")) << "Delete";
    EXPECT_TRUE(textIs(""));
    Type("echo.x");
    ASSERT_TRUE(textIs("echo.x"));
    ASSERT_TRUE(menu("f")) << "Find...";
    EXPECT_TRUE(Eventually([&] { return form().Find()->isVisible(); }));
    Keys({"Escape"});
    EXPECT_TRUE(Eventually([&] { return !form().Find()->isVisible(); }));
    ASSERT_TRUE(menu("l")) << "Replace...";
    EXPECT_TRUE(Eventually([&] { return form().Find()->Replacing(); }));
    Keys({"Escape"});
    EXPECT_TRUE(Eventually([&] { return QApplication::focusWidget() == &text1(); }));
}

// From the keys alone: Ctrl+F, the text, Enter; the match is shown above the bar. The bar's own
// Alt keys reach its buttons, not the menus; Escape gives the editor the keyboard.
TEST_F(DesktopWm, TheFindBarFromTheKeyboard) {
    std::string script;
    for (int i = 1; i <= 80; ++i) {
        script += "ECHO.line " + std::to_string(i) + (i == 78 ? " needle" : "") + "\r\n";
    }
    form().SetEditorText(script);
    const std::string before = form().EditorText();
    text1().GoToLine(1);
    FindBar& bar = *form().Find();
    Keys({"ctrl+f"});
    ASSERT_TRUE(Eventually([&] { return QApplication::focusWidget() == bar.FindText(); }));
    Type("needle");
    Keys({"Return"});
    ASSERT_TRUE(Eventually([&] { return text1().CaretScriptLine() == 78; }))
        << text1().CaretScriptLine();
    EXPECT_EQ(text1().selectedText(), "needle");
    const long caret = Sci(text1(), QsciScintillaBase::SCI_GETCURRENTPOS);
    const QPoint at(
        static_cast<int>(Sci(text1(), QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, caret)),
        static_cast<int>(Sci(text1(), QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, caret)));
    EXPECT_TRUE(text1().viewport()->rect().contains(at + QPoint(0, text1().LineHeight() - 1)));
    const QPoint inWindow = text1().viewport()->mapTo(&form(), at);
    const QRect barRect(bar.mapTo(&form(), QPoint(0, 0)), bar.size());
    EXPECT_LT(inWindow.y() + text1().LineHeight(), barRect.top()) << "above the bar";
    ExpectEditorFills();
    testing::SaveScreenshot("form1-find-bar.png");

    Keys({"Escape"});
    ASSERT_TRUE(Eventually([&] { return !bar.isVisible(); }));
    EXPECT_TRUE(Eventually([&] { return QApplication::focusWidget() == &text1(); }));
    Keys({"ctrl+h"});
    ASSERT_TRUE(Eventually([&] { return QApplication::focusWidget() == bar.FindText(); }));
    Keys({"ctrl+a"});
    Type("line");
    // Each of the bar's letters reaches its control, and no menu opens.
    const struct {
        const char* key;
        QWidget* focus;
        bool matchCase;
    } letters[] = {{"alt+w", bar.FindText(), false},
                   {"alt+c", bar.MatchCase(), true},
                   {"alt+c", bar.MatchCase(), false},
                   {"alt+p", bar.ReplaceText(), false}};
    for (const auto& letter : letters) {
        Keys({letter.key});
        EXPECT_TRUE(Eventually([&] {
            return QApplication::focusWidget() == letter.focus &&
                   bar.MatchCase()->isChecked() == letter.matchCase;
        })) << letter.key;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << letter.key;
    }
    Type("row");
    testing::SaveScreenshot("form1-replace-bar.png");
    Keys({"alt+l"});  // Replace All
    EXPECT_TRUE(Eventually([&] { return bar.Outcome() == "Replaced 80."; }))
        << bar.Outcome().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no menu or box took the key";
    EXPECT_EQ(form().EditorText().find("line"), std::string::npos);
    Keys({"Escape"});
    ASSERT_TRUE(Eventually([&] { return QApplication::focusWidget() == &text1(); }));
    Keys({"ctrl+z"});
    EXPECT_TRUE(Eventually([&] { return form().EditorText() == before; }))
        << "Replace All is one undo step";
}

// File > Recent Files from the keys: a script deleted meanwhile is taken off with a message that
// names it; a protected one asks for its edit password and opens for editing, and the list keeps
// nothing but its name.
TEST_F(DesktopWm, RecentFilesTakeADeletedScriptOffAndOpenAProtectedOne) {
    TempFolder folder;
    const std::string gone = folder.Path("gone.qvx");
    const std::string secret = folder.Path("secret.qCP");
    const EncodedFile encoded = EncodeProtectedScript({"Edit1", "Run1", "echo.hidden words"});
    ASSERT_TRUE(encoded.ok());
    ASSERT_TRUE(WriteProtectedFile(secret, encoded).ok);
    TempFolder::WriteBytes(gone, "ECHO.soon gone\r\n");
    RecentFiles::Add(secret);
    RecentFiles::Add(gone);
    QFile::remove(QString::fromStdString(gone));
    const auto openFirstRecent = [] {
        Keys({"alt+f"});
        EXPECT_TRUE(Eventually([] { return QApplication::activePopupWidget() != nullptr; }));
        Keys({"Up", "Right", "1"});
    };

    QString said;
    {
        ModalWatcher watcher([&](QWidget& modal) {
            if (auto* box = qobject_cast<QMessageBox*>(&modal)) said = box->text();
            Keys({"Return"});
        });
        openFirstRecent();
        ASSERT_TRUE(Eventually([&] { return watcher.answered == 1 && !said.isEmpty(); }));
    }
    EXPECT_TRUE(said.contains(QString::fromStdString(gone))) << said.toStdString();
    EXPECT_EQ(RecentFiles::Paths(), QStringList{QString::fromStdString(secret)});

    ASSERT_TRUE(Eventually([&] { return QApplication::activeModalWidget() == nullptr; }));
    QString prompt;
    {
        ModalWatcher watcher([&](QWidget& modal) {
            if (auto* dialog = qobject_cast<QInputDialog*>(&modal)) prompt = dialog->labelText();
            Type("Edit1");
            Keys({"Return"});
        });
        openFirstRecent();
        ASSERT_TRUE(Eventually([&] { return form().EditorText() == "echo.hidden words"; }))
            << form().EditorText();
    }
    EXPECT_EQ(prompt, "Please enter password to edit CP File:");
    // Nothing but the path is kept.
    QSettings settings;
    for (const QString& key : settings.allKeys()) {
        const QString value = settings.value(key).toStringList().join(' ');
        EXPECT_FALSE(value.contains("hidden") || value.contains("Edit1") || value.contains("Run1"))
            << key.toStdString();
    }
}

// Each picker from real keys alone, where the window manager gives it the keyboard: open, set a
// value, Enter (or Escape); the inserted text is what a mouse user would get.
TEST_F(DesktopWm, EveryPickerTakesItsValueFromRealKeys) {
    const QStringList& fonts = form().Inserter().Pickers().Selector().Fonts();
    ASSERT_GE(fonts.size(), 2) << "the test machine has fonts";
    const struct {
        const char* menu;
        QStringList keys;
        std::string typed;
    } cases[] = {
        {"mnu12", {"Down", "Down", "Return"}, "font." + fonts[1].toStdString() + "\r\n"},
        {"mnu4", {"Prior", "Right", "Return"}, "timer.3\r\n"},
        {"mnu11", {"Right", "Right", "Return"}, "size.8\r\n"},
        {"mnu20",
         {"Right", "Right", "Right", "Right", "Right", "Tab", "Prior", "Right", "Tab", "End",
          "Return"},
         "pbcolour.005.021.255\r\n"},
        {"mnu4", {"Right", "Escape"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu + (" " + c.typed));
        form().SetEditorText("");
        program->document.documentSaved = true;
        bool pressed = false;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* active = QApplication::activeWindow();
            if (pressed || active == nullptr || active == &form() || !active->isVisible()) return;
            pressed = true;
            Keys(c.keys);
        });
        poll.start();
        form().Action(c.menu)->trigger();
        poll.stop();
        EXPECT_TRUE(pressed) << "the picker had the keyboard";
        EXPECT_EQ(form().EditorText(), c.typed);
        ASSERT_TRUE(Eventually([&] { return form().isActiveWindow(); }));
    }
}

}  // namespace
}  // namespace corvelle
