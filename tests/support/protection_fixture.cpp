/*
 * Wires the protected save and open to the fake platform so that tests can script the answers and
 * read back what was asked. A save started through the file commands is routed to the protected
 * save, and a protected run goes to the run driver.
 */
#include "tests/support/protection_fixture.h"

#include <stdexcept>

#include "engine/run_driver.h"
#include "protection/protected_file.h"

namespace corvelle::testing {

// open is built here because its run callback needs this; platform.ctx is looked up only when a
// script is run.
ProtectionFixture::ProtectionFixture()
    : open(state, document, platform.startupArgument, view, files,
           {boxes, boxes, system,
            [this](std::string_view text) { RunScript(platform.ctx, text); }}) {
    view.onTextChanged = [this] { files.OnTextChanged(); };
    // The flag picks between saving again without a new path and saving to the path given.
    files.SetProtectedSave([this](const std::string& path, bool reuseProtectedPath) {
        return reuseProtectedPath ? save.SaveAgain() : save.SaveAs(path);
    });
}

std::vector<std::string> ProtectionFixture::Asked() const {
    return log.Filter({"passwordbox", "inputbox", "dialog.", "msgbox", "system.end"});
}

std::string ProtectionFixture::SavedFile(const std::string& name, const std::string& editPassword,
                                         const std::string& runPassword, const std::string& text) {
    const std::string path = folder.Path(name);
    const EncodedFile encoded = EncodeProtectedFile({editPassword, runPassword, text});
    if (!encoded.ok() || !WriteProtectedFile(path, encoded).ok) {
        // Throwing stops a test at once, before it goes on with a file that was never written.
        throw std::logic_error("could not write the protected fixture " + path);
    }
    return path;
}

}  // namespace corvelle::testing
