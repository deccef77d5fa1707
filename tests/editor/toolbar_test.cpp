/*
 * Checks the toolbar from its layout down to the commands behind it. One test compares the actions
 * with a table of keys and tool tips, another clicks the real button widgets and records which
 * signals arrive, and a third examines the rendered icons pixel by pixel. The last connects the
 * toolbar to a FileCommands object built on fakes and triggers the actions, reading the results
 * from the document state, the fake view and the shared log.
 */
#include "editor/toolbar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <set>

#include "editor/file_commands.h"
#include "editor/toolbar_icons.h"
#include "tests/support/fake_document_view.h"
#include "tests/support/fake_platform.h"
#include "tests/support/window_wait.h"

namespace corvelle {
namespace {

struct Expected {
    const char* key;  // nullptr: separator
    const char* toolTip;
};

// Compared with the toolbar's actions position by position, so the order counts. The spaces that
// end the last two tool tips are part of the expected text.
constexpr Expected kExpected[] = {
    {"new", "New File"},
    {"open", "Open File"},
    {"save", "Save File"},
    {nullptr, nullptr},
    {"run", "Run Batch File"},
    {"syntax", "Syntax Check"},
    {nullptr, nullptr},
    {"codeprotector", "SAVE Code Protected File (Code) "},
    {"opencodeprt", "OPEN Code Protected File (Decode) "},
};

TEST(Toolbar, HasItsSevenButtonsInOrderWithSeparators) {
    Toolbar toolbar;
    EXPECT_EQ(toolbar.objectName(), "Toolbar1");
    const QList<QAction*> actions = toolbar.actions();
    // Seven buttons and two separators. The test stops here on another count, because the loop
    // indexes the actions up to 8.
    ASSERT_EQ(actions.size(), 9);
    for (int index = 0; index < 9; ++index) {
        const Expected& expected = kExpected[index];
        QAction* button = actions[index];
        if (expected.key == nullptr) {
            EXPECT_TRUE(button->isSeparator()) << index;
            continue;
        }
        EXPECT_EQ(button->objectName(), expected.key);
        EXPECT_EQ(button->toolTip(), expected.toolTip);
        EXPECT_FALSE(button->icon().isNull()) << expected.key;
        EXPECT_EQ(toolbar.Button(expected.key), button);
    }
    // An empty key must give nothing, not a separator, which has no key of its own.
    EXPECT_EQ(toolbar.Button(""), nullptr);
    EXPECT_EQ(toolbar.Button("print"), nullptr);
}

TEST(Toolbar, ClicksReachTheirSignals) {
    Toolbar toolbar;
    toolbar.show();
    // The clicks below go to real widgets, so the window has to be on screen and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar, testing::kWindowWaitMs));
    std::vector<std::string> clicked;
    const std::pair<void (Toolbar::*)(), const char*> buttonSignals[] = {
        {&Toolbar::NewClicked, "new"},
        {&Toolbar::OpenClicked, "open"},
        {&Toolbar::SaveClicked, "save"},
        {&Toolbar::RunClicked, "run"},
        {&Toolbar::SyntaxClicked, "syntax"},
        {&Toolbar::ProtectedSaveClicked, "codeprotector"},
        {&Toolbar::ProtectedOpenClicked, "opencodeprt"},
    };
    for (const auto& [signal, name] : buttonSignals) {
        // The name is copied under a new capture because C++17 does not let a lambda capture a
        // structured binding directly.
        QObject::connect(&toolbar, signal, [&clicked, name = name] { clicked.push_back(name); });
    }
    // Clicked from right to left, the reverse of the connecting order, so the recorded list
    // matches only if each click sends its own signal, and sends it once.
    for (const char* key :
         {"opencodeprt", "codeprotector", "syntax", "run", "save", "open", "new"}) {
        QWidget* button = toolbar.widgetForAction(toolbar.Button(key));
        ASSERT_NE(button, nullptr) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(clicked, (std::vector<std::string>{"opencodeprt", "codeprotector", "syntax", "run",
                                                 "save", "open", "new"}));
}

// Seven different pictures, rendered for 1x and 2x, with outlines on whole pixels.
TEST(ToolbarIcons, AreDistinctAndSharpAtBothScales) {
    const QString keys[] = {"new", "open", "save", "run", "syntax", "codeprotector", "lt"};
    // Holds the raw pixels of each rendering. Seven icons at two scales make 14 entries; two icons
    // with the same picture would leave fewer.
    std::set<QByteArray> seen;
    for (const QString& key : keys) {
        const QIcon icon = ToolbarIcon(key);
        ASSERT_FALSE(icon.isNull()) << key.toStdString();
        for (const qreal scale : {1.0, 2.0}) {
            // The size is given in logical pixels: at scale 2 the image must be 32 by 32, not 16
            // by 16.
            const QImage image = icon.pixmap(QSize(16, 16), scale).toImage();
            EXPECT_EQ(image.size(), QSize(16, 16) * scale) << key.toStdString();
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 200;
            }
            // At least an eighth of the picture must be nearly solid: more than 32 of 256 pixels
            // at 1x, more than 128 of 1024 at 2x. A blank or very faint icon fails.
            EXPECT_GT(opaque, image.width() * image.height() / 8) << key.toStdString();
            seen.insert(
                QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
    }
    EXPECT_EQ(seen.size(), 14u);
    EXPECT_TRUE(ToolbarIcon("other").isNull());

    // The page's left edge is one solid dark column at 1x and two at 2x, nothing half-covered.
    for (const int scale : {1, 2}) {
        const QImage page = ToolbarIcon("new").pixmap(QSize(16, 16), scale).toImage();
        // At 1x this covers column 3 in rows 3 to 13, at 2x columns 6 and 7 in rows 6 to 27.
        for (int y = 3 * scale; y < 14 * scale; ++y) {
            for (int x = 3 * scale; x < 4 * scale; ++x) {
                EXPECT_EQ(qAlpha(page.pixel(x, y)), 255) << scale << " " << x << "," << y;
                EXPECT_LT(qGray(page.pixel(x, y)), 100);
            }
            // The neighbours prove the edge is sharp: fully clear just outside (column 2 or 5) and
            // pure white just inside (column 4 or 8).
            EXPECT_EQ(qAlpha(page.pixel(3 * scale - 1, y)), 0);
            EXPECT_EQ(page.pixel(4 * scale, y), qRgb(255, 255, 255));
        }
    }
}

TEST(Toolbar, FileButtonsReachTheFileCommands) {
    testing::Transcript log;
    testing::FakeBoxes boxes{log};
    testing::FakeSystem system{log};
    testing::FakeDocumentView view{log};
    DocumentState document{true, true, "/scripts/doc.qcp", {}};
    std::string startupArgument;
    FileCommands commands{document, startupArgument, view, boxes, boxes, system};
    // Stands in for the text box's change signal. Without it the clearing by New would go
    // unnoticed and Open would have nothing to ask about.
    view.onTextChanged = [&] { commands.OnTextChanged(); };
    std::vector<bool> protectedSaves;
    // Replaces the protected save with one that only records its reuse flag and reports success.
    commands.SetProtectedSave([&](const std::string&, bool reuse) {
        protectedSaves.push_back(reuse);
        return true;
    });
    view.editorText = "text";
    view.caption = DocumentCaption(document.documentPath);
    Toolbar toolbar;
    ConnectFileButtons(toolbar, commands);

    toolbar.Button("save")->trigger();  // on a protected document
    EXPECT_EQ(protectedSaves, std::vector<bool>{true});
    toolbar.Button("new")->trigger();  // the toolbar form of New
    EXPECT_EQ(view.editorText, "");
    EXPECT_FALSE(document.hasFileName);
    // New drops the file name but leaves the caption that was set above.
    EXPECT_EQ(view.caption, "Corvelle - [/scripts/doc.qcp]");
    // Queued before the trigger, since Open asks its question while the trigger is still running.
    boxes.answers.push_back(box::kAnswerCancel);
    toolbar.Button("open")->trigger();  // Open asks first: the text was cleared
    EXPECT_EQ(log.Filter({"msgbox"}),
              (std::vector<std::string>{"msgbox 35 \"Tavrin 98\" \"Do you wish to save changes?\"",
                                        "msgbox.answer 2"}));
}

}  // namespace
}  // namespace corvelle
