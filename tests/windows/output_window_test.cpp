#include "windows/output_window.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/text_codec.h"

namespace corvelle::testing {
namespace {

// What the list shows, item by item, as code-page bytes.
std::vector<std::string> Shown(OutputWindowHost& host) {
    std::vector<std::string> items;
    OutputList* list = host.Window()->List1();
    for (int i = 0; i < list->Items().rowCount(); ++i)
        items.push_back(FromQString(list->Items().Text(i)));
    return items;
}

// Items wait until the next event pass or until the list is asked for: every one arrives once,
// in order, converted on its own.
TEST(OutputWindowHost, HandsOverEveryItemInOrder) {
    constexpr int kCount = 5000;
    std::vector<std::string> items;
    for (int i = 0; i < kCount; ++i) items.push_back("item " + std::to_string(i));
    items[3] = "";
    items[4500] = "\xE2\x82\xACuro \xE2\x80\x9Cquoted\xE2\x80\x9D";  // beyond ASCII
    items[4501] = "caf\xC3\xA9 \xD0\x94\xD0\xBE\xD0\xBC";
    items[kCount - 1] = std::string("nul\0byte", 8);
    OutputWindowHost host{ScriptWindowEvents{}};
    for (const std::string& item : items) host.Append(item);
    EXPECT_EQ(Shown(host), items);
    EXPECT_EQ(host.Window()->List1()->Items().Text(4500), QString::fromUtf8("€uro “quoted”"));

    host.Append("after");
    QCoreApplication::processEvents();  // the next event pass hands it over by itself
    EXPECT_EQ(host.Window()->List1()->Items().rowCount(), kCount + 1);
    EXPECT_EQ(host.Window()->List1()->Items().Text(kCount), "after");
}

TEST(OutputWindowHost, ClearAndCloseDropItemsNotHandedOver) {
    OutputWindowHost host{ScriptWindowEvents{}};
    host.Append("first");
    EXPECT_EQ(Shown(host), std::vector<std::string>{"first"});
    host.Append("dropped");
    host.Clear();
    host.Append("kept");
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(host), std::vector<std::string>{"kept"});

    host.Show();
    host.Append("lost with the window");
    host.Window()->close();
    QCoreApplication::processEvents();
    host.Append("new window");
    EXPECT_EQ(Shown(host), std::vector<std::string>{"new window"});
}

}  // namespace
}  // namespace corvelle::testing
