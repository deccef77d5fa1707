// Checking the media of a script that names 20 files on 1,000 lines, against probing those 20
// files once each with the same probes and nothing else, side by side in one run.
//   xvfb-run -a build/bench/media_check_bench
#include <QApplication>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/media_checker.h"
#include "platform/sound/gst_device.h"
#include "platform/sound/qt_media_probes.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_pictures.h"

namespace corvelle {
namespace {

struct Medium {
    std::string word;  // the command that uses it
    std::string name;
    std::string path;
};

std::vector<Medium> MakeMedia(testing::MediaFixtures& media) {
    std::vector<Medium> made;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "sound" + std::to_string(i) + ".wav";
        made.push_back({"PLAYWAVE.", name, media.Wav(name, 2.0, 300.0 + 40 * i)});
    }
    for (int i = 0; i < 5; ++i) {
        const std::string name = "tune" + std::to_string(i) + ".mid";
        made.push_back({"PLAYMIDI.", name, media.Midi(name, 2.0)});
    }
    for (int i = 0; i < 5; ++i) {
        const std::string name = "slide" + std::to_string(i) + ".png";
        const std::string path = media.Folder() + "/" + name;
        testing::SavePicture(testing::QuadrantImage({1600 + 10 * i, 1200}),
                             QString::fromStdString(path), "PNG");
        made.push_back({"PICTURE.", name, path});
    }
    return made;
}

// What the checker asks about each file, asked once for each.
void ProbeEachOnce(MediaProbes& probes, const std::vector<Medium>& media) {
    for (const Medium& medium : media) {
        probes.ProbeFile(medium.path);
        if (medium.word == "PICTURE.") {
            probes.ProbePicture(medium.path);
        } else {
            probes.ProbeSound(medium.path,
                              medium.word == "PLAYMIDI." ? SoundKind::kMidi : SoundKind::kWave);
        }
    }
}

int Main() {
    testing::MediaFixtures fixtures;
    const std::vector<Medium> media = MakeMedia(fixtures);
    std::string script;
    for (int line = 0; line < 1000; ++line) {
        const Medium& medium = media[line % media.size()];
        script += medium.word + medium.name + "\r\n";
    }
    auto probes = std::make_shared<QtMediaProbes>(QtMediaProbes::Settings{
        GstMultimediaDevice::kDefaultSoundfont, {}, 96.0, std::chrono::seconds(5)});
    const MediaCheckSettings settings{fixtures.Folder() + "/", {19200, 14400}};
    std::size_t reported = 0;
    // Warmed up once: plugins and the soundfont load on first use.
    ProbeEachOnce(*probes, media);
    double check = 1e300;
    double baseline = 1e300;
    // Best of nine alternating rounds: the machine may be busy with other work.
    for (int round = 0; round < 9; ++round) {
        baseline = std::min(baseline, bench::Time([&] { ProbeEachOnce(*probes, media); }));
        check = std::min(check, bench::Time([&] {
                             const std::vector<MediaReference> references =
                                 FindMediaReferences(script);
                             MediaChecker checker(probes, settings);
                             reported = 0;
                             checker.Check(references, [&](const MediaResult&) { ++reported; });
                         }));
    }
    std::printf("%zu lines checked, %zu distinct files\n", reported, media.size());
    bench::Report("Check of 1,000 media lines naming 20 files", check, baseline, 1.5);
    return 0;
}

}  // namespace
}  // namespace corvelle

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return corvelle::Main();
}
