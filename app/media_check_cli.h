#pragma once
#include <string>
#include <vector>

namespace corvelle {

// corvelle --check-media: the media check of the editor (the same probes, verdicts and time
// limit) on each script, a line for each reference on standard output and the summary on
// standard error. A display is used only for the screen that pictures are fitted to; without
// one the pictures are reported at their own size. The exit status: 0 without errors (warnings
// may be), 1 with errors, 2 when a file cannot be read.
int CheckScriptMedia(const std::vector<std::string>& files, bool json, char* programName);

}  // namespace corvelle
