#pragma once
#include <string>
#include <vector>

namespace corvelle {

// Error number a common dialog reports when the user cancels it.
constexpr int kCancelError = 32755;

// Printer dialog flags.
constexpr int kPrinterSetupFlag = 64;          // show the printer setup dialog
constexpr int kHidePrintToFileFlag = 1048576;  // print dialog without "print to file"

// Entries a file dialog offers after its filter's own: every picture format the program reads,
// or the files that can be run; either is followed by all files.
enum class MoreFileTypes { kNone, kPictures, kPrograms };

// One common dialog instance. The object is the instance: its file name is kept between uses.
struct CommonDialog {
    std::string title;
    std::string defaultExt;  // written "*.qvx" or ".qCP"
    std::string filter;      // "Description|pattern|Description|pattern|", last "|" optional
    int filterIndex = 1;     // selected entry, counted from 1
    MoreFileTypes more = MoreFileTypes::kNone;
    std::string fileName;  // preset before showing, the chosen full path after OK
    // Save only: the encodings the dialog offers (none: it offers no choice), and the one
    // preset before showing, chosen after OK.
    std::vector<std::string> encodings;
    std::string encoding;
};

// The platform's file and printer dialogs. Each Show returns 0 on OK or kCancelError.
class CommonDialogs {
public:
    virtual ~CommonDialogs() = default;
    virtual int ShowOpen(CommonDialog& dialog) = 0;
    virtual int ShowSave(CommonDialog& dialog) = 0;
    virtual int ShowPrinter(int flags) = 0;
};

}  // namespace corvelle
