#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/media_references.h"
#include "engine/probe_watchdog.h"
#include "engine/show_timeline.h"
#include "platform/seam/media_probes.h"

namespace corvelle {

enum class Verdict { kOk, kWarning, kError };

// "ok", "warning" or "error", as the reports name a verdict.
const char* VerdictName(Verdict verdict);

struct MediaFinding {
    Verdict verdict = Verdict::kOk;
    std::string detail;
    // A sound that will play: for how long (kUnknownLength when that cannot be told). Nothing
    // for a sound that will not play, and for every other line.
    std::optional<double> plays;
    bool operator==(const MediaFinding&) const = default;
};

struct MediaResult {
    const MediaReference* reference = nullptr;
    // For a waiting line, what it waits; such a line is no reference and has no verdict.
    MediaFinding finding;
    StartTime start;  // when the line begins
    bool waiting = false;
};

struct MediaCheckSettings {
    std::string scriptFolder;  // as ScriptFolder gives it, ending in "/"
    TwipSize screen;           // the screen the picture window covers; empty when there is none
    std::chrono::milliseconds probeLimit{5000};
};

// Checks what each media line will need when it runs, asking the probes once for each thing
// however often the script names it. Runs on any one thread; Cancel may come from another.
class MediaChecker {
public:
    MediaChecker(std::shared_ptr<MediaProbes> probes, MediaCheckSettings settings);

    // Hands each reference's result to report, in order, as soon as it is known, and each
    // waiting line's. A CD track is not reported when there is no disc: one note on the first
    // CDTRACK line stands for all; nor is STOPPLAY. Stops early when cancelled. progress hears
    // how many references are done after each.
    void Check(const std::vector<MediaReference>& references,
               const std::function<void(const MediaResult&)>& report,
               const std::function<void(std::size_t done)>& progress = {});
    void Cancel() { watchdog_.Cancel(); }
    bool Cancelled() const { return watchdog_.Cancelled(); }
    // How many times the probes were asked, for tests of the once-per-thing rule.
    int ProbesAsked() const { return probesAsked_; }
    // How long the lines checked so far run.
    ShowLength Length() const;

private:
    std::optional<MediaFinding> Examine(const MediaReference& reference);
    // Moves the clocks on by what the line does, and says what a waiting line waits.
    std::optional<MediaFinding> Time(const MediaReference& reference,
                                     const std::optional<MediaFinding>& finding);
    // Does step on the clock of every way through the script that takes the line.
    template <typename Step>
    void OnEveryClock(const MediaReference& reference, Step step);
    MediaFinding Probed(const std::string& key, std::function<MediaFinding()> probe,
                        std::optional<double> playsWhenLate = std::nullopt);
    std::optional<MediaFinding> CdTrack(const MediaReference& reference);
    std::string Resolve(std::string_view path) const;

    MediaFinding Sound(const std::string& path, SoundKind kind);
    MediaFinding Picture(const std::string& path);
    MediaFinding Program(const std::string& commandLine);
    MediaFinding Copy(const MediaReference& reference);
    // A file that an earlier COPY line writes holds, when a later line reads it, what that COPY
    // read: check is asked about the copied file instead, and the finding says so.
    MediaFinding AsCopied(const std::string& path,
                          const std::function<MediaFinding(const std::string&)>& check);
    MediaFinding Delete(const std::string& argument);
    MediaFinding Font(const std::string& name);

    std::shared_ptr<MediaProbes> probes_;
    MediaCheckSettings settings_;
    ProbeWatchdog watchdog_;
    std::map<std::string, MediaFinding> findings_;
    struct MadeByCopy {
        std::string source;  // the file first copied, through any chain of COPY lines
        int lineNumber = 0;
        bool conditional = false;  // a Y. or N. line, which may not run
    };
    std::map<std::string, MadeByCopy> copies_;  // by destination
    std::optional<DiscFacts> disc_;
    // Every line taken; only unprefixed and Y. lines; only unprefixed and N. lines.
    ShowTimeline clocks_[3];
    bool discNoted_ = false;
    int probesAsked_ = 0;
};

// "3 problems in 42 references": warnings and errors count as problems.
std::string MediaSummary(const std::vector<Verdict>& verdicts);
std::string MediaSummary(std::size_t problems, std::size_t references);

}  // namespace corvelle
