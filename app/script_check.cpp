/*
 * Reads each named script, has its lines judged and passes the rejected ones to one FindingWriter
 * shared by all files, while the exit status keeps the worst result so far.
 */
#include "app/script_check.h"

#include <algorithm>
#include <cstdio>

#include "app/command_line_status.h"
#include "app/finding_report.h"
#include "editor/script_file.h"
#include "engine/syntax_checker.h"

namespace corvelle {

int CheckScripts(const std::vector<std::string>& files, bool json) {
    FindingWriter writer(stdout, json);
    int status = kStatusOk;
    for (const std::string& file : files) {
        const ScriptFileResult script = ReadNamedScript(file);
        if (!script.ok) {
            ReportUnreadable(file, script.error);
            status = kStatusTrouble;
            continue;
        }
        const std::int64_t rejected =
            JudgeEveryLine(script.text, [&](std::int64_t line, const LineVerdict& verdict) {
                writer.Write({file, line, Verdict::kError, std::string(verdict.Reason())});
            });
        // The maximum keeps the 2 of an earlier unreadable file from dropping to 1 when a later
        // file has rejected lines.
        if (rejected > 0) status = std::max(status, kStatusProblems);
    }
    // A report that could not be finished outranks whatever the scripts themselves gave.
    if (!writer.Finish()) return kStatusTrouble;
    return status;
}

}  // namespace corvelle
