/*
 * Turns the capture backend's numeric device ids into microphones with a uid and a name, and back
 * again. available() filters and sorts the list, resolve() picks from it or falls back to
 * systemDefault(), and deviceID() leads from a stored uid to the id the backend wants. Nothing is
 * kept between calls, so two calls in a row can see different devices.
 */
#include "recording/capture/AudioInputDevices.h"

#include "core/i18n/Counted.h"
#include "platform/audio/CaptureBackend.h"
#include "recording/capture/SystemAudioAggregate.h"

#include <QLocale>

#include <unicode/ucol.h>

#include <algorithm>
#include <numeric>

namespace mirvo::AudioInputDevices {

namespace {

// Treats an empty text as missing, so callers test one condition for both.
std::optional<QString> text(const std::optional<QString> &value)
{
    if (!value || value->isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

int inputChannels(CaptureBackend &backend, std::uint32_t device)
{
    // A device may spread its channels over several streams: streams of 1 and 2 channels give 3,
    // no streams give 0.
    const std::vector<int> streams = backend.inputStreamChannels(device);
    return std::accumulate(streams.begin(), streams.end(), 0);
}

std::vector<Device> available(CaptureBackend &backend)
{
    std::vector<Device> devices;
    for (const std::uint32_t id : backend.deviceIDs()) {
        if (id == 0 || backend.isMonitor(id) || inputChannels(backend, id) <= 0)
            continue;
        const auto uid = text(backend.uid(id));
        const auto name = text(backend.name(id));
        // The program's own aggregate has input channels too and would otherwise be offered as a
        // microphone.
        if (!uid || !name || *name == SystemAudioAggregate::deviceName)
            continue;
        devices.push_back({ *uid, *name });
    }
    // The file browser's order: the user's language, digits compared as numbers. Qt's collator
    // ignores the numeric mode when it is not built on ICU, so ICU is asked directly.
    UErrorCode status = U_ZERO_ERROR;
    UCollator *collator = ucol_open(QLocale().name().toUtf8().constData(), &status);
    if (U_SUCCESS(status)) {
        // With numeric collation "Mic 2" comes before "Mic 10"; compared digit by digit it would
        // come after.
        ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        // Runs only when the collator opened; otherwise the list keeps the backend's order. The
        // lengths are passed because ICU then needs no terminator.
        std::stable_sort(devices.begin(), devices.end(), [collator](const Device &a, const Device &b) {
            return ucol_strcoll(collator, reinterpret_cast<const UChar *>(a.name.utf16()),
                       int32_t(a.name.size()), reinterpret_cast<const UChar *>(b.name.utf16()),
                       int32_t(b.name.size()))
                == UCOL_LESS;
        });
    }
    if (collator)
        ucol_close(collator);
    return devices;
}

std::optional<Device> systemDefault(CaptureBackend &backend)
{
    const auto id = backend.defaultInput();
    if (!id || *id == 0)
        return std::nullopt;
    const auto uid = text(backend.uid(*id));
    const auto name = text(backend.name(*id));
    if (!uid || !name)
        return std::nullopt;
    return Device { *uid, *name };
}

std::optional<Device> resolve(CaptureBackend &backend, const std::optional<QString> &uid)
{
    if (uid && !uid->isEmpty()) {
        // Searches the filtered list, so the uid of a monitor or of a device without input
        // channels ends at the system default.
        for (const Device &device : available(backend)) {
            if (device.uid == *uid)
                return device;
        }
    }
    return systemDefault(backend);
}

std::optional<std::uint32_t> deviceID(CaptureBackend &backend, const QString &uid)
{
    for (const std::uint32_t id : backend.deviceIDs()) {
        // Looks through every device, without the filters of available(). A device with an empty
        // uid never matches, not even an empty `uid`.
        if (id != 0 && text(backend.uid(id)) == uid)
            return id;
    }
    return std::nullopt;
}

std::optional<QString> hardwareSummary(CaptureBackend &backend, const std::optional<QString> &uid)
{
    std::optional<std::uint32_t> device;
    if (uid && !uid->isEmpty())
        device = deviceID(backend, *uid);
    // Also reached when a uid was given but no device has it now; the summary then describes the
    // default input.
    if (!device)
        device = backend.defaultInput();
    if (!device || *device == 0)
        return std::nullopt;
    const double rate = backend.nominalSampleRate(*device);
    const int channels = inputChannels(backend, *device);
    // The same German in every language.
    if (rate <= 0)
        return countedAsWritten(
            channels, "Hardware: %lld Kanal, Rate nicht lesbar", "Hardware: %lld Kanäle, Rate nicht lesbar");
    return countedAsWritten(
        channels, "Hardware: %1$lld Kanal, %2$lld Hz", "Hardware: %1$lld Kanäle, %2$lld Hz", qint64(rate));
}

} // namespace mirvo::AudioInputDevices
