#include "platform/sound/qt_media_probes.h"

#include <dirent.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QThreadPool>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/picture_size.h"
#include "platform/qt_system_services.h"
#include "platform/sound/gst_device.h"
#include "platform/text_codec.h"
#include "platform/twips.h"

namespace corvelle {

namespace {

FileFacts Facts(FileState state, std::int64_t size = 0, std::string reason = {}) {
    return {state, size, std::move(reason)};
}

// --- sounds ---

void OnDeepElementAdded(GstBin*, GstBin*, GstElement* element, gpointer soundfont) {
    SetUpForPlaying(element, static_cast<const char*>(soundfont));
}

// The discoverer hands over the source of each probe; its parent decodes what the source reads,
// and every element it adds for that is set up as for playing.
void OnSourceSetup(GstDiscoverer*, GstElement* source, gpointer soundfont) {
    GstObject* decoder = gst_object_get_parent(GST_OBJECT(source));
    if (decoder == nullptr) return;
    if (g_object_get_data(G_OBJECT(decoder), "corvelle-set-up") == nullptr) {
        g_object_set_data(G_OBJECT(decoder), "corvelle-set-up", soundfont);
        g_signal_connect(decoder, "deep-element-added", G_CALLBACK(OnDeepElementAdded), soundfont);
    }
    gst_object_unref(decoder);
}

std::string MissingPlugins(GstDiscovererInfo* info) {
    std::string names;
    const gchar** details = gst_discoverer_info_get_missing_elements_installer_details(info);
    for (; details != nullptr && *details != nullptr; ++details) {
        // An installer detail reads "gstreamer|1.0|app|description|type"; the description helps.
        const QStringList parts = QString::fromUtf8(*details).split('|');
        if (!names.empty()) names += ", ";
        names += FromQString(parts.size() > 3 ? parts[3] : parts.value(0));
    }
    return names.empty() ? "a GStreamer plugin is missing." : "missing " + names + ".";
}

void ReadDiscovery(GstDiscovererInfo* info, GError* error, SoundFacts& sound) {
    const GstDiscovererResult result =
        info != nullptr ? gst_discoverer_info_get_result(info) : GST_DISCOVERER_ERROR;
    switch (result) {
        case GST_DISCOVERER_OK: {
            GList* streams = gst_discoverer_info_get_audio_streams(info);
            sound.playable = streams != nullptr;
            gst_discoverer_stream_info_list_free(streams);
            if (!sound.playable) sound.problem = "the file holds no sound.";
            const GstClockTime duration = gst_discoverer_info_get_duration(info);
            sound.seconds =
                GST_CLOCK_TIME_IS_VALID(duration) ? static_cast<double>(duration) / GST_SECOND : -1;
            return;
        }
        case GST_DISCOVERER_TIMEOUT:
            sound.timedOut = true;
            return;
        case GST_DISCOVERER_MISSING_PLUGINS:
            sound.problem = MissingPlugins(info);
            return;
        default:
            sound.problem = error != nullptr ? error->message : "it cannot be read.";
            if (!sound.problem.empty() && sound.problem.back() != '.') sound.problem += '.';
            return;
    }
}

// True when a folder on the way to path may not be looked into, so nothing can be told of it.
bool FolderBarsTheWay(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) != 0 && errno == EACCES;
}

std::uint32_t LittleEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

}  // namespace

WaveLength ReadWaveLength(const std::string& path) {
    QFile file(ToQString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return {};
    std::uint32_t bytesPerSecond = 0;
    bool pcm = false;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8) return {};
        const std::uint32_t size = LittleEndian(chunk, 4, 4);
        const qint64 body = file.pos();
        if (chunk.startsWith("fmt ")) {
            const QByteArray format = file.read(16);
            if (format.size() < 16) return {};
            bytesPerSecond = LittleEndian(format, 8, 4);
            const std::uint32_t tag = LittleEndian(format, 0, 2);
            const std::uint32_t channels = LittleEndian(format, 2, 2);
            const std::uint32_t bits = LittleEndian(format, 14, 2);
            pcm = (tag == 1 || tag == 3) && channels >= 1 && channels <= 8 && bits % 8 == 0 &&
                  bits >= 8 && bits <= 32;
        } else if (chunk.startsWith("data")) {
            if (bytesPerSecond == 0) return {};
            const qint64 held = std::min<qint64>(size, file.size() - body);
            return {static_cast<double>(size) / bytesPerSecond,
                    static_cast<double>(held) / bytesPerSecond, pcm};
        }
        // Chunks are padded to an even length.
        if (!file.seek(body + size + (size & 1))) return {};
    }
    return {};
}

namespace {

// A check asks one probe at a time; the spare threads stand in for probes that never answer.
constexpr int kProbeThreads = 3;

QThreadPool& ProbePool() {
    // Never destroyed: a probe that never answers must not hold up the end of the program.
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(kProbeThreads);
        // Threads that stay keep the memory they have set aside for reuse, instead of each new
        // one setting aside its own.
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

// Loads the soundfont into a synthesizer that keeps it for the rest of the program. While one
// holds it, every other synthesizer that loads the same file shares its samples instead of
// reading and keeping the whole font again: each probe's, and the player's.
void KeepSoundfontLoaded(const std::string& soundfont) {
    static std::mutex mutex;
    static std::map<std::string, GstElement*>* const kept = new std::map<std::string, GstElement*>;
    const std::lock_guard lock(mutex);
    if (kept->count(soundfont) != 0) return;
    GstElement* synthesizer = gst_element_factory_make("fluiddec", nullptr);
    if (synthesizer == nullptr) return;
    gst_object_ref_sink(synthesizer);
    SetUpForPlaying(synthesizer, soundfont);
    // Loaded on the way to READY, and kept until NULL, which it never reaches.
    if (gst_element_set_state(synthesizer, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
        // Not kept: a font made readable later is tried again.
        gst_element_set_state(synthesizer, GST_STATE_NULL);
        gst_object_unref(synthesizer);
        return;
    }
    kept->emplace(soundfont, synthesizer);
}

}  // namespace

QtMediaProbes::QtMediaProbes(Settings settings) : settings_(std::move(settings)) {
    InitGstreamerOnce();
}

void QtMediaProbes::Start(std::function<void()> work) {
    // Every pool thread still busy means probes that have not answered: this one gets its own.
    if (!ProbePool().tryStart(work)) std::thread(std::move(work)).detach();
}

FileFacts QtMediaProbes::ProbeFile(const std::string& path) {
    if (path.find('\0') != std::string::npos) return Facts(FileState::kInvalidName);
    const QString name = ToQString(path);
    const QByteArray local = QFile::encodeName(name);
    struct stat info {};
    if (::stat(local.constData(), &info) != 0) {
        if (errno == ENAMETOOLONG) return Facts(FileState::kNameTooLong);
        if (errno == ELOOP) return Facts(FileState::kLinkLoop);
        if (errno == EACCES) return Facts(FileState::kUnreadable, 0, std::strerror(EACCES));
        return Facts(FileState::kMissing);
    }
    if (S_ISDIR(info.st_mode)) return Facts(FileState::kFolder);
    if (!S_ISREG(info.st_mode)) return Facts(FileState::kSpecial);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return Facts(FileState::kUnreadable, info.st_size, FromQString(file.errorString()));
    }
    return Facts(FileState::kRegular, info.st_size);
}

SoundFacts QtMediaProbes::ProbeSound(const std::string& path, SoundKind kind) {
    SoundFacts sound;
    if (kind == SoundKind::kWave) {
        // Plain samples need no decoder, and their header is the whole truth: asking GStreamer
        // would read on through whatever follows the data, 6 GB of it in a huge sparse file.
        const WaveLength wave = ReadWaveLength(path);
        if (wave.pcm) {
            sound.playable = true;
            sound.seconds = wave.held;
            if (wave.held < wave.named) sound.headerSeconds = wave.named;
            return sound;
        }
    }
    if (kind == SoundKind::kMidi && !QFileInfo(ToQString(settings_.soundfont)).isReadable()) {
        sound.problem = "the MIDI soundfont cannot be read: " + settings_.soundfont + ".";
        return sound;
    }
    if (kind == SoundKind::kMidi) KeepSoundfontLoaded(settings_.soundfont);
    const auto limit = static_cast<GstClockTime>(settings_.soundLimit.count()) * GST_MSECOND;
    GstDiscoverer* discoverer = gst_discoverer_new(limit, nullptr);
    if (discoverer == nullptr) {
        sound.problem = "GStreamer cannot look at sounds here.";
        return sound;
    }
    // Owned by the discoverer, so that it lasts as long as the elements that read it.
    gchar* soundfont = g_strdup(settings_.soundfont.c_str());
    g_object_set_data_full(G_OBJECT(discoverer), "corvelle-soundfont", soundfont, g_free);
    g_signal_connect(discoverer, "source-setup", G_CALLBACK(OnSourceSetup), soundfont);
    gchar* uri = gst_filename_to_uri(QFile::encodeName(ToQString(path)).constData(), nullptr);
    GError* error = nullptr;
    GstDiscovererInfo* info =
        uri != nullptr ? gst_discoverer_discover_uri(discoverer, uri, &error) : nullptr;
    ReadDiscovery(info, error, sound);
    if (info != nullptr) gst_discoverer_info_unref(info);
    if (error != nullptr) g_error_free(error);
    g_free(uri);
    g_object_unref(discoverer);
    return sound;
}

PictureFacts QtMediaProbes::ProbePicture(const std::string& path) {
    PictureFacts picture;
    const QString name = ToQString(path);
    QImage decoded;
    const QSize size = ReadNaturalSize(name, &decoded);
    if (size.isEmpty()) {
        QImageReader reader(name);
        reader.read();
        picture.problem = reader.error() == QImageReader::UnknownError
                              ? "its header is broken."
                              : FromQString(reader.errorString()) + ".";
        return picture;
    }
    if (decoded.isNull()) {
        // The header alone passed: the picture must decode as well, as it will when shown.
        QImageReader reader(name);
        if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
            reader.setScaledSize(QSize(std::max(1, reader.size().width() / 8),
                                       std::max(1, reader.size().height() / 8)));
        }
        if (reader.read().isNull()) {
            picture.problem = FromQString(reader.errorString()) + ".";
            return picture;
        }
    }
    picture.readable = true;
    picture.widthPixels = size.width();
    picture.heightPixels = size.height();
    picture.natural = {PixelsToTwipsAt(size.width(), settings_.logicalDpi),
                       PixelsToTwipsAt(size.height(), settings_.logicalDpi)};
    return picture;
}

ProgramFacts QtMediaProbes::ProbeProgram(const std::string& commandLine,
                                         const std::string& folder) {
    const ProgramLookup lookup = LookUpProgram(ToQString(commandLine), ToQString(folder));
    ProgramFacts program{ProgramState::kFound, FromQString(lookup.name), FromQString(lookup.path)};
    const QFileInfo info(lookup.path);
    if (lookup.name.isEmpty()) {
        program.state = ProgramState::kNoProgram;
    } else if (!lookup.path.isEmpty() && FolderBarsTheWay(lookup.path)) {
        program.state = ProgramState::kFolderUnreadable;
    } else if (lookup.path.isEmpty() || !info.exists()) {
        program.state = ProgramState::kNotFound;
    } else if (info.isDir()) {
        program.state = ProgramState::kFolder;
    } else if (!lookup.startable) {
        program.state = ProgramState::kNotExecutable;
    }
    return program;
}

MatchFacts QtMediaProbes::ProbeMatches(const std::string& pattern) {
    MatchFacts matches;
    const QString name = ToQString(pattern);
    matches.matched = static_cast<int>(FilesMatching(name, &matches.folderFound).size());
    if (matches.folderFound) {
        // A folder that may not be listed matches nothing, whatever it holds.
        const QByteArray folder = QFile::encodeName(QFileInfo(name).absolutePath());
        DIR* listing = ::opendir(folder.constData());
        matches.folderReadable = listing != nullptr;
        if (listing != nullptr) ::closedir(listing);
    }
    return matches;
}

DiscFacts QtMediaProbes::ProbeDisc() {
    // Made once first: loading the CD source's plugin sends libcdio's messages to GStreamer's
    // log instead of the terminal.
    if (GstElement* source = gst_element_factory_make("cdiocddasrc", nullptr)) {
        gst_object_unref(gst_object_ref_sink(source));
    }
    const int tracks = CountCdTracks(settings_.cdDevice);
    return {tracks > 0, tracks};
}

bool QtMediaProbes::FontExists(const std::string& name) {
    return QFontDatabase::hasFamily(ToQString(name));
}

PixelSize QtMediaProbes::ShownPixels(TwipSize size) {
    return {TwipsToDevicePixelsAt(size.width, settings_.logicalDpi, settings_.devicePixelRatio),
            TwipsToDevicePixelsAt(size.height, settings_.logicalDpi, settings_.devicePixelRatio)};
}

QtMediaProbes::Settings MediaProbeSettingsFor(const GstMultimediaDevice& device,
                                              const QScreen* screen) {
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    return {device.Soundfont(), device.CdDevice(), LogicalDpi(screen), std::chrono::seconds(5),
            ratio};
}

}  // namespace corvelle
