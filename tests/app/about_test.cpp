#include <gtest/gtest.h>

#include <QAction>

#include "editor/form1.h"
#include "tests/support/test_program.h"

namespace corvelle::testing {
namespace {

// About, from the program's own menu: one information box titled with the program's name, whose
// first paragraph names the version the command line reports and whose second names the keys
// the menu really gives Syntax Check and Run.
TEST(About, NamesTheVersionAndTheKeysTheMenuUses) {
    TestProgram test;
    test.form1().Action("mnuabout")->trigger();
    const auto boxes = test.fake.log.Filter({"msgbox "});
    ASSERT_EQ(boxes.size(), 1u);
    const std::string prefix = "msgbox 64 \"Corvelle\" \"";
    ASSERT_EQ(boxes[0].rfind(prefix, 0), 0u) << boxes[0];
    const std::string text = boxes[0].substr(prefix.size(), boxes[0].size() - prefix.size() - 1);
    const std::size_t gap = text.find("\\r\\r");
    ASSERT_NE(gap, std::string::npos) << "two paragraphs";
    const std::string first = text.substr(0, gap);
    const std::string second = text.substr(gap + 4);
    EXPECT_EQ(first.rfind(std::string("Corvelle ") + CORVELLE_VERSION + " ", 0), 0u) << first;
    EXPECT_EQ(second.find("\\r"), std::string::npos) << "no third paragraph";
    for (const char* action : {"mnusyntexcheck", "mnurun"}) {
        const std::string key = test.form1().Action(action)->shortcut().toString().toStdString();
        ASSERT_FALSE(key.empty()) << action;
        EXPECT_NE(second.find(key), std::string::npos) << action << " " << key << ": " << second;
    }
}

}  // namespace
}  // namespace corvelle::testing
