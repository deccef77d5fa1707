// The sound module's entries; see platform/sound_module.h.
#include "platform/sound_module.h"

#include <QtGlobal>

#include "platform/sound/gst_device.h"
#include "platform/sound/qt_media_probes.h"

extern "C" Q_DECL_EXPORT corvelle::MultimediaDevice* corvelle_make_device(
    std::chrono::milliseconds openTimeout) {
    auto* device = new corvelle::GstMultimediaDevice();
    device->SetOpenTimeout(openTimeout);
    return device;
}

extern "C" Q_DECL_EXPORT corvelle::MediaProbes* corvelle_make_media_probes(
    corvelle::MultimediaDevice& device, const QScreen* screen) {
    return new corvelle::QtMediaProbes(corvelle::MediaProbeSettingsFor(
        static_cast<corvelle::GstMultimediaDevice&>(device), screen));
}

// The entries are looked up by name; these keep their types in step with the declarations.
[[maybe_unused]] static constexpr corvelle::MakeDeviceEntry kDeviceEntry = &corvelle_make_device;
[[maybe_unused]] static constexpr corvelle::MakeMediaProbesEntry kProbesEntry =
    &corvelle_make_media_probes;
