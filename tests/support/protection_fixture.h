#pragma once
#include <string>
#include <vector>

#include "editor/file_commands.h"
#include "protection/protected_open.h"
#include "protection/protected_save.h"
#include "tests/support/fake_document_view.h"
#include "tests/support/fake_platform.h"
#include "tests/support/file_fixtures.h"

namespace corvelle::testing {

// The protected save and open on the recording fake, with real files in a temporary folder.
// A protected run goes through the real run driver on the fake's windows.
class ProtectionFixture {
public:
    ProtectionFixture();
    ProtectionFixture(const ProtectionFixture&) = delete;
    ProtectionFixture& operator=(const ProtectionFixture&) = delete;

    // The prompts, dialogs and boxes shown so far, and the end of the program.
    std::vector<std::string> Asked() const;
    // A protected file with these passwords and text, written in the folder.
    std::string SavedFile(const std::string& name, const std::string& editPassword,
                          const std::string& runPassword, const std::string& text);
    void Answer(const std::string& text) { platform.boxes.inputs.push_back({true, text}); }
    void Cancel() { platform.boxes.inputs.push_back({}); }

    TempFolder folder;
    FakePlatform platform;
    Transcript& log = platform.log;
    FakeBoxes& boxes = platform.boxes;
    FakeSystem& system = platform.system;
    FakeDocumentView view{platform.log};
    DocumentState document;
    ProtectionState state;
    FileCommands files{document, platform.startupArgument, view, boxes, boxes, system};
    ProtectedSave save{state, document, view, files, boxes, boxes};
    ProtectedOpen open;
};

}  // namespace corvelle::testing
