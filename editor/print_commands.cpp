#include "editor/print_commands.h"

#include <string>

#include "engine/main_window_surface.h"
#include "platform/common_dialogs.h"
#include "platform/message_boxes.h"
#include "platform/system_services.h"
#include "platform/text_printer.h"

namespace corvelle {

PrintCommands::PrintCommands(CommonDialogs& printDialog, TextPrinter& printer, MessageBoxes& boxes,
                             SystemServices& system, MainWindowSurface& mainWindow,
                             std::function<void()> showMainWindow)
    : printDialog_(printDialog),
      printer_(printer),
      boxes_(boxes),
      system_(system),
      mainWindow_(mainWindow),
      showMainWindow_(std::move(showMainWindow)) {}

void PrintCommands::Print() {
    if (printDialog_.ShowPrinter(kHidePrintToFileFlag) != 0) {
        showMainWindow_();
        return;
    }
    system_.SetBusyPointer(true);
    const std::string failure = printer_.PrintText(mainWindow_.EditorText());
    system_.SetBusyPointer(false);
    showMainWindow_();
    // A silent failure would pass for a printed script.
    if (!failure.empty()) {
        boxes_.MsgBox("The script was not printed.\r\n\r\n" + failure, box::kOk + box::kExclamation,
                      kAppTitle);
    }
}

void PrintCommands::PrinterSetup() {
    printDialog_.ShowPrinter(kPrinterSetupFlag);
    showMainWindow_();
}

}  // namespace corvelle
