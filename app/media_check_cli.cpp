#include "app/media_check_cli.h"

#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/command_line_status.h"
#include "app/display_check.h"
#include "app/finding_report.h"
#include "editor/script_file.h"
#include "engine/media_checker.h"
#include "engine/media_references.h"
#include "platform/loaded_sound.h"
#include "platform/qt_platform.h"
#include "platform/qt_system_services.h"

namespace corvelle {

namespace {

// What a reference's line says after its verdict.
std::string MediaFindingText(const MediaResult& result) {
    return result.finding.detail;
}

struct Tally {
    std::vector<Verdict> verdicts;
    std::vector<std::string> lengths;  // of each script's show, named by its file
    bool errors = false;
};

// Checks one script's media, reporting as each reference is judged; false when unreadable.
bool CheckOne(const std::string& file, const std::shared_ptr<MediaProbes>& probes, TwipSize screen,
              FindingWriter& writer, Tally& tally) {
    const ScriptFileResult script = ReadNamedScript(file);
    if (!script.ok) {
        ReportUnreadable(file, script.error);
        return false;
    }
    std::string folder = FolderOfScript(file);
    if (folder.empty() || folder.back() != '/') folder += '/';
    const std::vector<MediaReference> references = FindMediaReferences(script.text);
    MediaChecker checker(probes, MediaCheckSettings{folder, screen});
    checker.Check(references, [&](const MediaResult& result) {
        writer.Write({file, result.reference->lineNumber, result.finding.verdict,
                      MediaFindingText(result), StartField(result.start), result.waiting});
        if (result.waiting) return;
        tally.verdicts.push_back(result.finding.verdict);
        tally.errors = tally.errors || result.finding.verdict == Verdict::kError;
    });
    tally.lengths.push_back(file + ": " + ShowLengthText(checker.Length()));
    return true;
}

}  // namespace

int CheckScriptMedia(const std::vector<std::string>& files, bool json, char* programName) {
    const bool screenKnown = RealScreenReachable();
    // Without a screen the offscreen platform still knows the installed fonts.
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    char* arguments[] = {programName, platformOption, offscreen, nullptr};
    int count = screenKnown ? 1 : 3;
    std::optional<QGuiApplication> app;
    {
        const DisplayFailureGuard guard(kStatusTrouble);
        app.emplace(count, arguments);
    }
    LoadedSound sound(ProgramModuleFolders());
    const std::shared_ptr<MediaProbes> probes = sound.MakeMediaProbes(nullptr);
    const TwipSize screen = screenKnown ? QtSystemServices().ScreenSize() : TwipSize{};
    FindingWriter writer(stdout, json);
    Tally tally;
    int status = kStatusOk;
    for (const std::string& file : files) {
        if (!CheckOne(file, probes, screen, writer, tally)) status = kStatusTrouble;
    }
    const bool written = writer.Finish();
    std::string summary = MediaSummary(tally.verdicts);
    if (!screenKnown) summary += "; no screen: pictures are reported at their own size";
    for (const std::string& length : tally.lengths) std::fprintf(stderr, "%s\n", length.c_str());
    std::fprintf(stderr, "%s\n", summary.c_str());
    if (tally.errors) status = std::max(status, kStatusProblems);
    if (!written) status = kStatusTrouble;
    // A probe past its time limit may still be running on a thread of its own: the program
    // ends without waiting for it, or for the clean-up of GStreamer and Qt.
    std::fflush(nullptr);
    ::_exit(status);
}

}  // namespace corvelle
