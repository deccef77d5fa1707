/*
 * Runs the printer dialog for two menu commands and, for printing, sends the editor text on and
 * reports how that went. Both commands call showMainWindow_ after the dialog, and Print does so
 * before a message box comes up.
 */
#include "editor/print_commands.h"

#include <string>

#include "engine/main_window_surface.h"
#include "platform/seam/common_dialogs.h"
#include "platform/seam/message_boxes.h"
#include "platform/seam/system_services.h"
#include "platform/seam/text_printer.h"

namespace corvelle {

// The five objects passed by reference are not owned and must outlive this one. Both callbacks are
// called without a check, so neither may be empty.
PrintCommands::PrintCommands(CommonDialogs& printDialog, TextPrinter& printer, MessageBoxes& boxes,
                             SystemServices& system, MainWindowSurface& mainWindow,
                             std::function<std::string()> jobName,
                             std::function<void()> showMainWindow)
    : printDialog_(printDialog),
      printer_(printer),
      boxes_(boxes),
      system_(system),
      mainWindow_(mainWindow),
      jobName_(std::move(jobName)),
      showMainWindow_(std::move(showMainWindow)) {}

void PrintCommands::Print() {
    // Any result but 0 ends the command before the job name is asked for or text is read.
    if (printDialog_.ShowPrinter(kHidePrintToFileFlag) != 0) {
        showMainWindow_();
        return;
    }
    system_.SetBusyPointer(true);
    const PrintOutcome outcome = printer_.PrintText(mainWindow_.EditorText(), jobName_());
    // The pointer is restored before the outcome is looked at, so a message box is not answered
    // under a busy pointer.
    system_.SetBusyPointer(false);
    showMainWindow_();
    // A silent failure, or a job stuck in its queue, would pass for a printed script.
    switch (outcome.kind) {
        case PrintOutcome::Kind::Printed:
        case PrintOutcome::Kind::Cancelled:
            break;
        case PrintOutcome::Kind::Waiting:
            boxes_.MsgBox("The script was sent to the printer but is not printed yet.\r\n\r\n" +
                              outcome.reason,
                          box::kOk + box::kInformation, kAppTitle);
            break;
        case PrintOutcome::Kind::Failed:
            boxes_.MsgBox("The script was not printed.\r\n\r\n" + outcome.reason,
                          box::kOk + box::kExclamation, kAppTitle);
            break;
    }
}

void PrintCommands::PrinterSetup() {
    // The result is not needed: the main window is shown again whether the dialog was confirmed or
    // cancelled.
    printDialog_.ShowPrinter(kPrinterSetupFlag);
    showMainWindow_();
}

}  // namespace corvelle
