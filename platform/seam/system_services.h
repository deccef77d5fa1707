#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvelle {

struct TwipSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool operator==(const TwipSize&) const = default;
};

struct DeleteResult {
    int matched = 0;                    // files that matched the pattern
    std::vector<std::string> failures;  // "path: reason" for each file that could not be deleted
    std::string error;                  // set when the pattern itself could not be searched
};

// Processes, files, the beep, the event loop, the end of the program and the screen.
// Paths are UTF-8, the file system's bytes, already resolved by the caller.
class SystemServices {
public:
    virtual ~SystemServices() = default;
    // Starts a program detached, without a shell. False when it cannot be started.
    virtual bool StartProcess(const std::string& commandLine, const std::string& workingDir) = 0;
    // Copies source over destination (replacing it). False with a reason when it fails.
    virtual bool CopyFile(const std::string& source, const std::string& destination,
                          std::string* error) = 0;
    // Deletes the plain files matching a name with * and ? wildcards; no folders, no recursion.
    virtual DeleteResult DeleteFiles(const std::string& pattern) = 0;
    virtual void Beep() = 0;
    // Processes pending window events, blocking until at least one has arrived: waits spin on
    // this, so it must never return without having waited for something.
    virtual void ProcessEvents() = 0;
    // Ends the program at once, with this exit status: no prompts, no window closing handlers.
    virtual void EndProgram(int exitStatus) = 0;
    // Runs just before the program ends, whoever ends it (the program stops its device there).
    virtual void SetBeforeEnd(std::function<void()> hook) = 0;
    virtual TwipSize ScreenSize() = 0;
    // The application-wide busy (hourglass) pointer.
    virtual void SetBusyPointer(bool busy) = 0;
};

}  // namespace corvelle
