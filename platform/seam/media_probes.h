#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/seam/system_services.h"

namespace corvelle {

// What a path names, looked at without reading it as media.
enum class FileState {
    kRegular,
    kMissing,
    kFolder,
    kSpecial,  // a device, pipe or socket
    kUnreadable,
    kInvalidName,  // holds a character that file names cannot hold here
    kNameTooLong,
    kLinkLoop,  // its links lead round in a circle
};

struct FileFacts {
    FileState state = FileState::kMissing;
    std::int64_t size = 0;
    std::string reason;  // why it cannot be read
};

enum class SoundKind { kWave, kMidi };

struct SoundFacts {
    bool playable = false;
    bool timedOut = false;
    std::string problem;       // why it cannot be played
    double seconds = 0;        // its playing time; negative when it cannot be told
    double headerSeconds = 0;  // the playing time a wave header names; 0 when not a wave
};

struct PictureFacts {
    bool readable = false;
    std::string problem;
    int widthPixels = 0;
    int heightPixels = 0;
    TwipSize natural;  // the size the picture window measures it at
};

enum class ProgramState {
    kNoProgram,
    kNotFound,
    kFolderUnreadable,  // a folder on its path may not be looked into
    kFolder,
    kNotExecutable,
    kFound
};

struct ProgramFacts {
    ProgramState state = ProgramState::kNoProgram;
    std::string name;  // as the command line writes it
    std::string path;  // where it is, or where it was looked for
};

struct MatchFacts {
    bool folderFound = false;
    bool folderReadable = true;  // its entries can be listed
    int matched = 0;
};

struct DiscFacts {
    bool present = false;
    int tracks = 0;
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

// Looks at the files, programs, fonts and the disc a script will use. Paths are UTF-8, the
// file system's bytes, already resolved. Every call may come from a worker thread, several at once.
class MediaProbes {
public:
    virtual ~MediaProbes() = default;
    // Runs a probe's work on another thread and returns at once; by default a thread of its own.
    virtual void Start(std::function<void()> work) { std::thread(std::move(work)).detach(); }
    virtual FileFacts ProbeFile(const std::string& path) = 0;
    virtual SoundFacts ProbeSound(const std::string& path, SoundKind kind) = 0;
    virtual PictureFacts ProbePicture(const std::string& path) = 0;
    // A RUN command line, looked up as RUN looks it up from the script's folder.
    virtual ProgramFacts ProbeProgram(const std::string& commandLine,
                                      const std::string& folder) = 0;
    virtual MatchFacts ProbeMatches(const std::string& pattern) = 0;
    virtual DiscFacts ProbeDisc() = 0;
    virtual bool FontExists(const std::string& name) = 0;
    // The size in the screen's real pixels at which the picture window draws a size in twips:
    // on a HiDPI screen more than its logical pixels.
    virtual PixelSize ShownPixels(TwipSize size) = 0;
};

// Makes the probes for one check, on the GUI thread.
using MediaProbesMaker = std::function<std::shared_ptr<MediaProbes>()>;

}  // namespace corvelle
