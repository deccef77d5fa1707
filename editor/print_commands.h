#pragma once
#include <functional>
#include <string>

namespace corvelle {

class CommonDialogs;
class MainWindowSurface;
class MessageBoxes;
class SystemServices;
class TextPrinter;

// "Print..." and "Printer Setup..." of the File menu, on the printer dialog printDialog.
class PrintCommands {
public:
    PrintCommands(CommonDialogs& printDialog, TextPrinter& printer, MessageBoxes& boxes,
                  SystemServices& system, MainWindowSurface& mainWindow,
                  std::function<std::string()> jobName, std::function<void()> showMainWindow);

    // Prints the whole editor text as one job named by jobName, unless the dialog is cancelled.
    // A job that does not go out, or waits in its queue, is reported with its reason.
    void Print();
    // The printer chosen and set up here is the one later jobs go to.
    void PrinterSetup();

private:
    CommonDialogs& printDialog_;
    TextPrinter& printer_;
    MessageBoxes& boxes_;
    SystemServices& system_;
    MainWindowSurface& mainWindow_;
    std::function<std::string()> jobName_;
    std::function<void()> showMainWindow_;
};

}  // namespace corvelle
