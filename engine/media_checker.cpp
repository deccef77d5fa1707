/*
 * Checks the files, programs, fonts and CD tracks a script refers to, and adds up how long the
 * show runs. Check takes the references in order; for each one Examine looks for problems and Time
 * then moves the clocks that Length reads. The order matters, since a COPY changes what later
 * lines find and a wait depends on the sound started before it. Probes run under a watchdog with a
 * time limit, and their findings are kept by key. Check clears none of this state, so a second
 * call on the same object goes on where the first ended.
 */
#include "engine/media_checker.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/argument_readers.h"
#include "engine/line_parser.h"
#include "engine/paths.h"
#include "engine/picture_fit.h"
#include "engine/show_timeline.h"
#include "engine/sound_commands.h"
#include "engine/wait_commands.h"

namespace corvelle {

namespace {

// plays is left without a value by these three; the sound checks set it afterwards, and Time takes
// a missing value as no sound.
MediaFinding Ok(std::string detail) {
    return {Verdict::kOk, std::move(detail), {}};
}
MediaFinding Warning(std::string detail) {
    return {Verdict::kWarning, std::move(detail), {}};
}
MediaFinding Error(std::string detail) {
    return {Verdict::kError, std::move(detail), {}};
}

// Numbers are written the same whatever the user's locale.
std::string Decimal(double value, int places) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    // to_chars writes no closing zero, so the text's length has to come from end.ptr.
    return std::string(buffer, end.ptr);
}

std::string Duration(double seconds) {
    // A sound cut down to a few hundredths of a second must not read as nothing at all.
    if (seconds > 0.0 && seconds < 0.1) return Decimal(seconds, 3) + " s";
    if (seconds < 60.0) return Decimal(seconds, 1) + " s";
    const auto whole = static_cast<long long>(seconds + 0.5);
    // Tested on the rounded seconds, so the unit fits the clock text: 3599.6 becomes 3600 and gets
    // "h", while 90.4 becomes 90 and gets "min".
    return ClockText(whole) + (whole < 3600 ? " min" : " h");
}

std::string Plural(long long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string LimitText(std::chrono::milliseconds limit) {
    // 5000 ms reads "5 seconds" and 1000 ms "1 second", but 1500 ms reads "1.5 s".
    if (limit.count() % 1000 == 0) return Plural(limit.count() / 1000, "second", "seconds");
    return Decimal(static_cast<double>(limit.count()) / 1000.0, 1) + " s";
}

// "a.wav" gives ".", "/a.wav" gives "/" and "/m/a.wav" gives "/m". The root needs its own case, as
// cutting at its slash would leave an empty path.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Why a file that a line reads cannot be used; nothing when it can.
std::optional<MediaFinding> FileProblem(const FileFacts& facts, const std::string& path,
                                        bool emptyIsAProblem) {
    switch (facts.state) {
        case FileState::kRegular:
            // An empty file is a problem for a sound or a picture, but COPY can copy one and
            // passes false.
            if (emptyIsAProblem && facts.size == 0) return Error("The file is empty (0 bytes).");
            return std::nullopt;
        case FileState::kMissing:
            return Error("Not found: " + path);
        case FileState::kLinkLoop:
            return Error("The path leads into a loop of links: " + path);
        case FileState::kFolder:
            return Error("This is a folder, not a file: " + path);
        case FileState::kSpecial:
            return Error("This is a device or pipe, not a file: " + path);
        case FileState::kUnreadable:
            return Error("The file cannot be read: " + facts.reason + ".");
        case FileState::kInvalidName:
            return Error("The path holds a character that file names cannot hold here.");
        case FileState::kNameTooLong:
            return Error("The path is too long for this system.");
    }
    return std::nullopt;
}

MediaFinding SoundFinding(MediaProbes& probes, const std::string& path, SoundKind kind,
                          const std::string& limit) {
    if (path.empty()) return Error("No file named.");
    // The file is looked at before the sound, so a missing or empty file gets its own plain reason
    // instead of a decoder's message.
    if (auto problem = FileProblem(probes.ProbeFile(path), path, true)) return *problem;
    const SoundFacts sound = probes.ProbeSound(path, kind);
    if (sound.timedOut) {
        // The run plays it all the same, for a time nobody can tell.
        MediaFinding late = Error("No answer within " + limit + ".");
        late.plays = kUnknownLength;
        return late;
    }
    if (!sound.playable) return Error("Not a sound GStreamer can play: " + sound.problem);
    const char* what = kind == SoundKind::kMidi ? "MIDI music" : "Wave sound";
    MediaFinding finding;
    // A negative length means that the sound plays but its length could not be found. It is passed
    // on as kUnknownLength, which is not the same as no value.
    if (sound.seconds < 0) {
        finding = Ok(std::string(what) + ", length unknown.");
        finding.plays = kUnknownLength;
        return finding;
    }
    // A header that names more sound than the file holds: the end of it will be missing.
    if (sound.headerSeconds > sound.seconds + 0.05) {
        // The 0.05 s of slack absorbs rounding: a header of 10.0 s over 9.97 s of sound is
        // accepted, one over 4.0 s is reported as cut short.
        finding =
            Warning(std::string(what) + " cut short: the file holds " + Duration(sound.seconds) +
                    " of the " + Duration(sound.headerSeconds) + " its header names.");
    } else {
        finding = Ok(std::string(what) + ", plays for " + Duration(sound.seconds) + ".");
    }
    // The clocks get the length the file really holds, not the one its header names.
    finding.plays = sound.seconds;
    return finding;
}

std::string PixelText(int width, int height) {
    return std::to_string(width) + " \xC3\x97 " + std::to_string(height);
}

MediaFinding PictureFinding(MediaProbes& probes, const std::string& path, TwipSize screen) {
    if (path.empty()) return Error("No file named.");
    if (auto problem = FileProblem(probes.ProbeFile(path), path, true)) return *problem;
    const PictureFacts picture = probes.ProbePicture(path);
    if (!picture.readable) return Error("Not a picture that can be read: " + picture.problem);
    const std::string natural = PixelText(picture.widthPixels, picture.heightPixels);
    // Without a screen (a check from the command line with no display) only the picture is known.
    if (screen.width <= 0 || screen.height <= 0) {
        return Ok(natural + " pixels, its own size: there is no screen to fit it to.");
    }
    const std::optional<PictureFit> found = FitPicture(picture.natural, screen);
    if (!found) return Error("Not a picture that can be shown: " + natural + " pixels.");
    const PictureFit& fit = *found;
    // A stretch to exactly the natural size changes nothing and counts as the picture's own size.
    const bool scaled = fit.stretch && TwipSize{fit.rect.width, fit.rect.height} != picture.natural;
    if (scaled) {
        const PixelSize shown = probes.ShownPixels({fit.rect.width, fit.rect.height});
        return Ok(natural + " pixels, shown at " + PixelText(shown.width, shown.height) + ".");
    }
    // Reached only for a picture that is not scaled, so whatever is larger than the screen here is
    // really shown too large.
    if (picture.natural.width > screen.width || picture.natural.height > screen.height) {
        return Warning(natural + " pixels, shown at its own size: larger than the screen.");
    }
    // A screen with more pixels than it counts (HiDPI) draws each picture pixel with several.
    const PixelSize own = probes.ShownPixels(picture.natural);
    // On a screen that doubles each pixel, a picture of 100 by 80 covers 200 by 160, and the
    // finding names both sizes.
    if (own.width != picture.widthPixels || own.height != picture.heightPixels) {
        return Ok(natural + " pixels, shown at its own size: " + PixelText(own.width, own.height) +
                  " screen pixels.");
    }
    return Ok(natural + " pixels, shown at its own size.");
}

MediaFinding ProgramFinding(MediaProbes& probes, const std::string& commandLine,
                            const std::string& folder) {
    const ProgramFacts program = probes.ProbeProgram(commandLine, folder);
    switch (program.state) {
        case ProgramState::kNoProgram:
            return Error("No program named.");
        case ProgramState::kFolderUnreadable:
            return Error("Cannot start it: the folder cannot be read: " + FolderOf(program.path));
        case ProgramState::kNotFound:
            // Without a path the probe has nothing but the name to report.
            return Error(program.path.empty() ? "Program not found: " + program.name
                                              : "Not found: " + program.path);
        case ProgramState::kFolder:
            return Error("This is a folder, not a program: " + program.path);
        case ProgramState::kNotExecutable:
            return Error("This file may not be run as a program: " + program.path);
        case ProgramState::kFound:
            return Ok("Starts " + program.path + ".");
    }
    return Error("No program named.");
}

MediaFinding CopyFinding(MediaProbes& probes, const std::string& source,
                         const std::string& destination) {
    if (auto problem = FileProblem(probes.ProbeFile(source), source, false)) {
        return *problem;
    }
    const FileFacts target = probes.ProbeFile(destination);
    // Tested before the other states, because a folder as destination needs a message about COPY
    // and not the general one. A missing destination is no problem: COPY creates it.
    if (target.state == FileState::kFolder) {
        return Error("The destination is a folder; COPY needs a file name: " + destination);
    }
    if (target.state == FileState::kInvalidName || target.state == FileState::kNameTooLong ||
        target.state == FileState::kLinkLoop) {
        // FileProblem returns a finding for each of these three states, so the result can be
        // dereferenced without a test.
        return *FileProblem(target, destination, false);
    }
    const std::string folder = FolderOf(destination);
    if (probes.ProbeFile(folder).state != FileState::kFolder) {
        return Error("The destination folder does not exist: " + folder);
    }
    return Ok("Copies to " + destination + ".");
}

MediaFinding DeleteFinding(MediaProbes& probes, const std::string& pattern) {
    const MatchFacts matches = probes.ProbeMatches(pattern);
    // Whether the folder was found and could be read comes first: a count of 0 says something
    // about the pattern only after both.
    if (!matches.folderFound) return Error("The folder does not exist: " + FolderOf(pattern));
    if (!matches.folderReadable) {
        return Error("Cannot tell what it matches: the folder cannot be read: " +
                     FolderOf(pattern));
    }
    if (matches.matched == 0) return Warning("Matches no file now.");
    return Ok("Matches " + Plural(matches.matched, "file", "files") + " now.");
}

MediaFinding FontFinding(MediaProbes& probes, const std::string& name) {
    if (probes.FontExists(name)) return Ok("Installed.");
    return Warning("Not installed: another font would be shown instead.");
}

}  // namespace

// Members are initialised in the order they are declared, and the watchdog's arguments read
// settings_ and probes_, so both must be declared before watchdog_.
MediaChecker::MediaChecker(std::shared_ptr<MediaProbes> probes, MediaCheckSettings settings)
    : probes_(std::move(probes)),
      settings_(std::move(settings)),
      watchdog_(settings_.probeLimit, [probes = probes_](std::function<void()> work) {
          probes->Start(std::move(work));
      }) {}

void MediaChecker::Check(const std::vector<MediaReference>& references,
                         const std::function<void(const MediaResult&)>& report,
                         const std::function<void(std::size_t done)>& progress) {
    std::size_t done = 0;
    for (const MediaReference& reference : references) {
        if (Cancelled()) return;
        // Read before Time moves the clock, so the result carries the moment the line begins and
        // not the one it ends.
        const StartTime start = clocks_[0].Now();
        std::optional<MediaFinding> finding = Examine(reference);
        // Asked again because the probe may have been cut off by the cancel; its "Not checked"
        // finding must not be reported.
        if (Cancelled()) return;
        // Time has to run for each reference, with or without a finding, or the clocks would miss
        // a line. Its own finding, if it has one, takes the place of Examine's.
        if (std::optional<MediaFinding> waited = Time(reference, finding)) finding = waited;
        // The result points to the caller's reference, so a receiver that keeps it needs the
        // vector to stay alive and unchanged.
        if (finding) report({&reference, std::move(*finding), start, Waits(reference.media)});
        // Counts references that brought no finding too, so done reaches the vector's size unless
        // the check is cancelled.
        if (progress) progress(++done);
    }
}

ShowLength MediaChecker::Length() const {
    const ShowTimeline& all = clocks_[0];
    ShowLength length{all.Now(), all.Total(), all.UserWaits(), all.AtLeast(), {}, {}};
    const double yes = clocks_[1].Total();
    const double no = clocks_[2].Total();
    // The two answers are told apart only when they differ in whole seconds: 61.2 and 61.4 both
    // round to 61 and are left out, 61.4 and 61.6 are given.
    if (std::llround(yes) != std::llround(no)) {
        length.withYes = yes;
        length.withNo = no;
    }
    return length;
}

template <typename Step>
void MediaChecker::OnEveryClock(const MediaReference& reference, Step step) {
    const std::string_view prefix = ParseLine(reference.line).prefix;
    const bool yes = !prefix.empty() && (prefix[0] == 'Y' || prefix[0] == 'y');
    // Clock 0 takes every line, clock 1 those that run after Yes and clock 2 those that run after
    // No. A wait of 5 s behind "Y." and one of 7 s behind "N." add 12 s, 5 s and 7 s to them; a
    // line without a prefix goes to all three.
    step(clocks_[0]);
    if (prefix.empty() || yes) step(clocks_[1]);
    if (prefix.empty() || !yes) step(clocks_[2]);
}

std::optional<MediaFinding> MediaChecker::Time(const MediaReference& reference,
                                               const std::optional<MediaFinding>& finding) {
    switch (reference.media) {
        case MediaKind::kWave:
        case MediaKind::kMidi: {
            // A sound that cannot be opened plays nothing, and the one before has been stopped.
            const std::optional<double> plays = finding ? finding->plays : std::nullopt;
            // plays may be a length, kUnknownLength or nothing, and the line number goes along so
            // that a later wait can name the line its sound came from.
            OnEveryClock(reference, [&](ShowTimeline& clock) {
                clock.PlaySound(plays, reference.lineNumber);
            });
            return std::nullopt;
        }
        case MediaKind::kCdTrack:
        case MediaKind::kStopPlay:
            // A CD track is never waited for.
            OnEveryClock(reference, [](ShowTimeline& clock) { clock.StopSound(); });
            return std::nullopt;
        case MediaKind::kTimer: {
            const std::optional<std::int16_t> seconds = ReadSeconds(reference.Argument());
            // A number that cannot be read leaves the clocks alone, in line with the finding that
            // there is no wait.
            if (!seconds) {
                return Ok("Does not wait: TIMER needs a number of seconds from -32768 to 32767.");
            }
            OnEveryClock(reference, [&](ShowTimeline& clock) { clock.Wait(*seconds); });
            if (*seconds <= 0) return Ok("Does not wait.");
            return Ok("Waits " + Plural(*seconds, "second", "seconds") + ".");
        }
        case MediaKind::kPause:
        case MediaKind::kQuestion:
            OnEveryClock(reference, [](ShowTimeline& clock) { clock.WaitForUser(); });
            return Ok(reference.media == MediaKind::kPause ? "Waits for a key or a click."
                                                           : "Waits for the answer.");
        case MediaKind::kWaitEos: {
            SoundWait waited;
            OnEveryClock(reference, [&](ShowTimeline& clock) {
                const SoundWait wait = clock.WaitForSoundEnd();
                // The clocks may be waiting for different sounds, as prefixed lines reach only
                // some of them. All three must move, but the finding tells only what clock 0 met.
                if (&clock == &clocks_[0]) waited = wait;
            });
            const std::string sound = "the sound of line " + std::to_string(waited.soundLine);
            switch (waited.what) {
                case SoundWait::What::kNothing:
                    return Ok("Does not wait: no sound is playing.");
                case SoundWait::What::kUnknownLength:
                    return Ok("Waits for the end of " + sound + ": length unknown.");
                case SoundWait::What::kSound:
                    // Nothing is left to wait for when earlier waits have already outlasted the
                    // sound.
                    if (waited.seconds <= 0) return Ok("Does not wait: " + sound + " has ended.");
                    return Ok("Waits " + Duration(waited.seconds) + " for the end of " + sound +
                              ".");
            }
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Copy files its destinations under paths resolved here, and AsCopied looks them up the same way.
// A caller that passed the path as written would miss them.
std::string MediaChecker::Resolve(std::string_view path) const {
    return ResolvePathIn(settings_.scriptFolder, path);
}

std::optional<MediaFinding> MediaChecker::Examine(const MediaReference& reference) {
    switch (reference.media) {
        case MediaKind::kWave:
        case MediaKind::kMidi: {
            const SoundKind kind =
                reference.media == MediaKind::kMidi ? SoundKind::kMidi : SoundKind::kWave;
            // Sounds and pictures go through AsCopied because an earlier COPY may be what puts the
            // file there; the disk alone would call it missing.
            return AsCopied(Resolve(reference.Argument()),
                            [&](const std::string& path) { return Sound(path, kind); });
        }
        case MediaKind::kPicture:
            return AsCopied(Resolve(reference.Argument()),
                            [&](const std::string& path) { return Picture(path); });
        case MediaKind::kProgram:
            return Program(std::string(reference.Argument()));
        case MediaKind::kCopy:
            return Copy(reference);
        case MediaKind::kDelete:
            return Delete(std::string(reference.Argument()));
        case MediaKind::kCdTrack:
            return CdTrack(reference);
        case MediaKind::kFont:
            return Font(std::string(reference.Argument()));
        // These kinds have nothing to look up; what there is to say about the waits comes from
        // Time.
        case MediaKind::kNone:
        case MediaKind::kTimer:
        case MediaKind::kPause:
        case MediaKind::kQuestion:
        case MediaKind::kWaitEos:
        case MediaKind::kStopPlay:
            break;
    }
    return std::nullopt;
}

MediaFinding MediaChecker::Probed(const std::string& key, std::function<MediaFinding()> probe,
                                  std::optional<double> playsWhenLate) {
    // A sound used on twenty lines is probed once. The key starts with the kind of check, so the
    // same path checked as a wave and as MIDI music keeps two findings.
    if (auto known = findings_.find(key); known != findings_.end()) return known->second;
    // Counts the questions really asked; an answer from findings_ returns before this.
    ++probesAsked_;
    std::optional<MediaFinding> finding = watchdog_.Await(std::move(probe));
    if (!finding) {
        // Not kept when cancelled: the probe was not given its time.
        if (Cancelled()) return Error("Not checked: the check was cancelled.");
        finding = Error("No answer within " + LimitText(settings_.probeLimit) + ".");
        // A late finding is kept like any other, so a file that does not answer costs the time
        // limit once and not on each line that names it. For sounds the value is kUnknownLength,
        // as the run would still play them.
        finding->plays = playsWhenLate;
    }
    // Returned as a copy, so AsCopied can change the verdict and the text without touching the
    // kept finding.
    return findings_.emplace(key, std::move(*finding)).first->second;
}

MediaFinding MediaChecker::Sound(const std::string& path, SoundKind kind) {
    const std::string limit = LimitText(settings_.probeLimit);
    // The work holds copies of all it needs and no pointer to this checker, as it may still be
    // running after the wait for it has been given up. The same goes for the other probes below.
    return Probed(
        (kind == SoundKind::kMidi ? "midi\n" : "wave\n") + path,
        [probes = probes_, path, kind, limit] { return SoundFinding(*probes, path, kind, limit); },
        kUnknownLength);
}

MediaFinding MediaChecker::Picture(const std::string& path) {
    return Probed("picture\n" + path, [probes = probes_, path, screen = settings_.screen] {
        return PictureFinding(*probes, path, screen);
    });
}

MediaFinding MediaChecker::Program(const std::string& commandLine) {
    // The script folder affects the answer but is left out of the key, since it stays the same for
    // this checker.
    return Probed("run\n" + commandLine,
                  [probes = probes_, commandLine, folder = settings_.scriptFolder] {
                      return ProgramFinding(*probes, commandLine, folder);
                  });
}

MediaFinding MediaChecker::Copy(const MediaReference& reference) {
    const std::string source = FirstArgument(reference.Argument());
    const std::string destination = SecondArgument(reference.Argument());
    // The run's own messages for these two.
    if (source.empty()) return Error("No source file entry!");
    if (destination.empty()) return Error("No destination file entry!");
    std::string from = Resolve(source);
    const std::string to = Resolve(destination);
    // A line with an answer prefix may be skipped in the run, so what it copies is there only
    // perhaps.
    bool conditional = !ParseLine(reference.line).prefix.empty();
    if (const auto made = copies_.find(from); made != copies_.end()) {
        from = made->second.source;
        conditional = conditional || made->second.conditional;
    }
    MediaFinding finding = Probed("copy\n" + from + "\n" + to, [probes = probes_, from, to] {
        return CopyFinding(*probes, from, to);
    });
    // A COPY that fails leaves the destination as it was.
    if (finding.verdict != Verdict::kError) copies_[to] = {from, reference.lineNumber, conditional};
    return finding;
}

MediaFinding MediaChecker::AsCopied(const std::string& path,
                                    const std::function<MediaFinding(const std::string&)>& check) {
    const auto made = copies_.find(path);
    if (made == copies_.end()) return check(path);
    const MadeByCopy& copy = made->second;
    // The check runs on the source, because the copy does not exist until the script runs. One
    // step is enough, as Copy has already followed chains to their beginning.
    MediaFinding finding = check(copy.source);
    std::string how =
        "Copied here by line " + std::to_string(copy.lineNumber) + " from " + copy.source;
    if (copy.conditional) {
        how += ", if that line runs";
        // Only an Ok is lowered, so an error or a warning about the source keeps its weight. The
        // length in plays is left alone, and the clocks count the sound in full.
        if (finding.verdict == Verdict::kOk) finding.verdict = Verdict::kWarning;
    }
    finding.detail = how + ". " + finding.detail;
    return finding;
}

MediaFinding MediaChecker::Delete(const std::string& argument) {
    // COPY lines before this one are neither looked up nor struck out, so the finding describes
    // the folder as it is on disk during the check.
    const std::string pattern = Resolve(argument);
    return Probed("del\n" + pattern,
                  [probes = probes_, pattern] { return DeleteFinding(*probes, pattern); });
}

MediaFinding MediaChecker::Font(const std::string& name) {
    return Probed("font\n" + name, [probes = probes_, name] { return FontFinding(*probes, name); });
}

std::optional<MediaFinding> MediaChecker::CdTrack(const MediaReference& reference) {
    // The drive is asked once for all CDTRACK lines, and the answer stays in disc_.
    if (!disc_) {
        ++probesAsked_;
        disc_ = watchdog_.Await<DiscFacts>([probes = probes_] { return probes->ProbeDisc(); });
        if (!disc_) {
            // disc_ is left empty after a cancel, so the cut-off question is not remembered as an
            // answer.
            if (Cancelled()) return std::nullopt;
            // A drive that gives no answer in time is recorded with default facts, so that the
            // next CDTRACK line does not wait out the limit again.
            disc_ = DiscFacts{};
        }
    }
    if (!disc_->present) {
        // A missing disc is reported at the first CDTRACK line only; the later ones return no
        // finding.
        if (discNoted_) return std::nullopt;
        discNoted_ = true;
        return Warning("No disc in the CD drive: the CDTRACK lines are not checked.");
    }
    // The argument is read as steps from the first track, so 0 steps is track 1. On a disc of 12
    // tracks, 12 steps lead to track 13 and give the error below.
    const int track = CdTrackSteps(reference.Argument()) + 1;
    if (track > disc_->tracks) {
        return Error("The disc has " + Plural(disc_->tracks, "track", "tracks") +
                     ": there is no track " + std::to_string(track) + ".");
    }
    return Ok("Track " + std::to_string(track) + " of " + std::to_string(disc_->tracks) + ".");
}

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::kOk:
            return "ok";
        case Verdict::kWarning:
            return "warning";
        case Verdict::kError:
            return "error";
    }
    return "";
}

std::string MediaSummary(const std::vector<Verdict>& verdicts) {
    // Warnings count as problems along with errors: one ok, one warning and one error read "2
    // problems in 3 references".
    const auto problems = static_cast<std::size_t>(std::count_if(
        verdicts.begin(), verdicts.end(), [](Verdict verdict) { return verdict != Verdict::kOk; }));
    return MediaSummary(problems, verdicts.size());
}

std::string MediaSummary(std::size_t problems, std::size_t references) {
    const std::string counted =
        problems == 0 ? "No problems"
                      : Plural(static_cast<long long>(problems), "problem", "problems");
    return counted + " in " + Plural(static_cast<long long>(references), "reference", "references");
}

}  // namespace corvelle
