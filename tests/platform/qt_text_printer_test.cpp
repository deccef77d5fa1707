#include "platform/qt_text_printer.h"

#include <gtest/gtest.h>

#include <QPrinter>

namespace corvelle::testing {
namespace {

TEST(QtTextPrinter, SaysSoWhenThereIsNoPrinter) {
    // No printer name: the state Qt leaves the printer in when no print server answers.
    QPrinter printer;
    printer.setPrinterName({});
    QtTextPrinter text([&]() -> QPrinter& { return printer; });
    EXPECT_EQ(text.PrintText("ECHO.x"), "No printer is set up.");
}

}  // namespace
}  // namespace corvelle::testing
