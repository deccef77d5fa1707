#include "windows/output_items.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "platform/text_codec.h"

namespace corvelle::testing {
namespace {

// Each row shows its item as ToQString converts it, and keeps its bytes as written: bytes where
// Windows-1252 and Latin-1 differ, an empty item, a NUL inside one.
TEST(OutputItems, EachRowShowsItsOwnItem) {
    const std::string items[] = {
        "plain",
        "",
        "\xE2\x82\xACuro \xE2\x80\x9Cquoted\xE2\x80\x9D",
        "caf\xC3\xA9",
        std::string("nul\0byte", 8),
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE9\x9F\xB3\xE6\xA5\xBD",
    };
    OutputItems model;
    for (const std::string& item : items) model.Append(item);
    model.Flush();
    ASSERT_EQ(model.rowCount(), static_cast<int>(std::size(items)));
    for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(model.Bytes(row), items[row]);
        EXPECT_EQ(model.index(row).data().toString(), ToQString(items[row]));
    }
    EXPECT_EQ(model.index(2).data().toString(), QString::fromUtf8("€uro “quoted”"));
    EXPECT_EQ(model.index(3).data().toString(), QString::fromUtf8("café"));
    EXPECT_EQ(model.index(5).data().toString(), QString::fromUtf8("Привет 音楽"));
}

// The views learn of the items of one event pass in one insertion, and of a clearing in one
// reset; items not yet shown when the list is cleared never arrive.
TEST(OutputItems, AnEventPassInsertsItsItemsAtOnceAndClearingResets) {
    OutputItems model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    for (int i = 0; i < 1000; ++i) model.Append("item " + std::to_string(i));
    EXPECT_EQ(model.rowCount(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 999);
    EXPECT_EQ(model.rowCount(), 1000);

    model.Append("next pass");
    model.Append("and another");
    QCoreApplication::processEvents();
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted[1][1].toInt(), 1000);
    EXPECT_EQ(inserted[1][2].toInt(), 1001);
    EXPECT_EQ(model.Text(1001), "and another");

    model.Append("never shown");
    model.Clear();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(model.rowCount(), 0);

    model.Append("after the clearing");
    QCoreApplication::processEvents();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.Text(0), "after the clearing");
}

}  // namespace
}  // namespace corvelle::testing
