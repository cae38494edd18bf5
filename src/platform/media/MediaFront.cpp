/*
 * Joins the media types that callers use to the table from mediaCalls(), so this code itself calls
 * neither FFmpeg nor the sound server. The decoder, file writer and probe entry points forward
 * directly, and the first call to reach the table may load the module on its caller's thread. The
 * capture backend goes through a wrapper that makes the real one on first use, once per wrapper,
 * and answers with fixed values when there is none.
 */
#include "platform/audio/CaptureBackend.h"
#include "platform/media/AacFileWriter.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioFiles.h"
#include "platform/media/MediaCalls.h"

#include <mutex>

namespace mirvo {

namespace {

// Holds the place of the sound server's backend until something is asked of it; then makes it
// through the table (loading the media code) and passes every call on. Without the media code it
// answers as a backend without a server does: no devices, no capture.
class DeferredCaptureBackend final : public CaptureBackend
{
public:
    std::optional<QString> serverProblem() override { return pass({}, &CaptureBackend::serverProblem); }
    std::vector<std::uint32_t> deviceIDs() override { return pass({}, &CaptureBackend::deviceIDs); }
    std::optional<QString> uid(std::uint32_t device) override
    {
        return pass({}, &CaptureBackend::uid, device);
    }
    std::optional<QString> name(std::uint32_t device) override
    {
        return pass({}, &CaptureBackend::name, device);
    }
    bool isMonitor(std::uint32_t device) override { return pass(false, &CaptureBackend::isMonitor, device); }
    std::vector<int> inputStreamChannels(std::uint32_t device) override
    {
        return pass({}, &CaptureBackend::inputStreamChannels, device);
    }
    double nominalSampleRate(std::uint32_t device) override
    {
        return pass(0.0, &CaptureBackend::nominalSampleRate, device);
    }
    bool isRunning(std::uint32_t device) override { return pass(false, &CaptureBackend::isRunning, device); }
    std::optional<std::uint32_t> defaultInput() override { return pass({}, &CaptureBackend::defaultInput); }
    std::optional<std::uint32_t> defaultOutput() override { return pass({}, &CaptureBackend::defaultOutput); }
    bool isPlaying(std::uint32_t output) override { return pass(false, &CaptureBackend::isPlaying, output); }
    Aggregate createSystemAudioDevice(std::optional<std::uint32_t> microphone) override
    {
        // Device 0 together with a message tells the caller that no device was made, and why.
        return pass(Aggregate { 0, QStringLiteral("no sound server") },
            &CaptureBackend::createSystemAudioDevice, microphone);
    }
    void destroySystemAudioDevice(std::uint32_t device) override
    {
        // There is no answer to give without a backend, so the call is simply dropped. Like the
        // others it goes through made(), so even this can be the call that creates the backend.
        if (CaptureBackend *backend = made())
            backend->destroySystemAudioDevice(device);
    }
    // -1: the status a backend gives for a device that cannot start.
    int startCapture(std::uint32_t device, Render render) override
    {
        // The move is only a cast here: `render` is consumed when pass() makes the real call, and
        // stays untouched if there is no backend.
        return pass(-1, &CaptureBackend::startCapture, device, std::move(render));
    }
    void stopCapture(std::uint32_t device) override
    {
        if (CaptureBackend *backend = made())
            backend->stopCapture(device);
    }
    std::optional<ListenerToken> addListener(
        std::uint32_t device, Property property, std::function<void()> action) override
    {
        return pass({}, &CaptureBackend::addListener, device, property, std::move(action));
    }
    void removeListener(ListenerToken token) override
    {
        if (CaptureBackend *backend = made())
            backend->removeListener(token);
    }

private:
    // Calls come from the main thread and the recorder's watchdog thread.
    CaptureBackend *made()
    {
        // A second thread arriving during creation waits here until the pointer is set, so the
        // read below needs no lock. A null answer from the table also completes the flag: it is
        // final for this object, and creation is not tried again.
        std::call_once(m_once, [this] { m_backend = mediaCalls().soundServer(); });
        return m_backend.get();
    }

    // Result is deduced from both the fallback and the method, so a literal fallback must have the
    // exact return type: 0.0 for a double, where 0 would not compile. A fallback of {} takes no
    // part in the deduction and becomes the method's empty value. Parameters and Arguments are
    // deduced apart, so a named variable can be passed to a by-value parameter.
    template<typename Result, typename... Parameters, typename... Arguments>
    Result pass(Result otherwise, Result (CaptureBackend::*method)(Parameters...), Arguments &&...arguments)
    {
        if (CaptureBackend *backend = made())
            return (backend->*method)(std::forward<Arguments>(arguments)...);
        return otherwise;
    }

    std::once_flag m_once;
    // Written only inside the call_once in made(); go through made() rather than reading it
    // directly, since before the first call it is null even when a backend can be had.
    std::unique_ptr<CaptureBackend> m_backend;
};

} // namespace

std::unique_ptr<CaptureBackend> soundServerBackend()
{
    return std::make_unique<DeferredCaptureBackend>();
}

std::unique_ptr<AacFileWriter> AacFileWriter::create(const QString &path, int sampleRate, QString *error)
{
    return mediaCalls().createAacFile(path, sampleRate, error);
}

std::optional<AudioDecoder::Error> AudioDecoder::convertToWav(
    const QString &input, const QString &output, const Progress &progress)
{
    return mediaCalls().convertToWav(input, output, progress);
}

std::optional<bool> AudioDecoder::holdsNoFrames(const QString &path)
{
    return mediaCalls().holdsNoFrames(path);
}

std::optional<AudioFileInfo> AudioFiles::probe(const QString &path)
{
    return mediaCalls().probe(path);
}

std::optional<double> AudioFiles::duration(const QString &path)
{
    // The probe yields a result only with a positive rate and length, so seconds() does not fall
    // back to 0 here: 40000 frames at 16000 Hz give 2.5.
    if (const auto info = probe(path))
        return info->seconds();
    return std::nullopt;
}

} // namespace mirvo
