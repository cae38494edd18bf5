#pragma once

#include "platform/audio/CaptureBackend.h"

#include <QByteArray>

#include <map>
#include <memory>
#include <mutex>

struct pa_context;

namespace mirvo {

class PulseCapture;
class PulseConnection;
class PulseListeners;

// The capture backend over a PulseAudio server (PipeWire's included), reached through libpulse on
// a threaded main loop. Device ids map the server's indices so that none is 0 and sources, sinks
// and the system-audio devices this process builds never share one: source i is 2i+1, sink i is
// 2i+2, and a system-audio device has the top bit set. The uid of a device is the server's name,
// its name the description. Every query asks the server afresh and waits for its answer at most a
// couple of seconds; without a server every call fails at once (no server is ever spawned).
class PulseBackend final : public CaptureBackend
{
public:
    PulseBackend();
    ~PulseBackend() override;

    // Empty when the server answers; otherwise why not, in the server library's words.
    QString connectionError();
    std::optional<QString> serverProblem() override;
    // The server library's text for a status that `startCapture` returned.
    static QString describe(int status);
    // The longest time one read callback of the device's capture took so far, in nanoseconds, and
    // the cycles it delivered; 0 when it is not capturing.
    std::int64_t worstCallbackNs(std::uint32_t device);
    std::uint64_t cycles(std::uint32_t device);

    std::vector<std::uint32_t> deviceIDs() override;
    std::optional<QString> uid(std::uint32_t device) override;
    std::optional<QString> name(std::uint32_t device) override;
    bool isMonitor(std::uint32_t device) override;
    std::vector<int> inputStreamChannels(std::uint32_t device) override;
    double nominalSampleRate(std::uint32_t device) override;
    bool isRunning(std::uint32_t device) override;
    std::optional<std::uint32_t> defaultInput() override;
    std::optional<std::uint32_t> defaultOutput() override;
    bool isPlaying(std::uint32_t output) override;

    Aggregate createSystemAudioDevice(std::optional<std::uint32_t> microphone) override;
    void destroySystemAudioDevice(std::uint32_t device) override;

    int startCapture(std::uint32_t device, Render render) override;
    void stopCapture(std::uint32_t device) override;

    std::optional<ListenerToken> addListener(
        std::uint32_t device, Property property, std::function<void()> action) override;
    void removeListener(ListenerToken token) override;

    // What the server says about one source or sink.
    struct Facts
    {
        std::uint32_t index = 0;
        QByteArray name;
        QString description;
        bool monitor = false; // a source that is the monitor of a sink
        QByteArray monitorSource; // a sink's monitor
        std::uint32_t monitorSourceIndex = 0;
        int channels = 0;
        std::uint32_t rate = 0;
        bool running = false;
    };

private:
    // A system-audio device: the microphone (if any) and the default output's monitor at the
    // microphone's rate.
    struct SystemAudio
    {
        std::optional<Facts> microphone;
        Facts monitor;
        std::uint32_t rate = 0;
        QString uid;
    };

    std::optional<Facts> sourceLocked(std::uint32_t index);
    std::optional<Facts> sourceLocked(const QByteArray &name);
    std::optional<Facts> sinkLocked(const QByteArray &name);
    std::optional<Facts> sinkLocked(std::uint32_t index);
    // The server's default source and sink names; none when it does not answer.
    std::optional<std::pair<QByteArray, QByteArray>> defaultsLocked();
    std::optional<Facts> deviceFacts(std::uint32_t device);
    std::optional<SystemAudio> systemAudio(std::uint32_t device);
    void subscribeLocked(pa_context *context);
    static void onEvent(pa_context *context, int event, std::uint32_t index, void *self);
    void noteDefaultSource(const char *name);
    // The system-audio devices that read the source; with their mutex held.
    std::vector<std::uint32_t> systemAudioReadingLocked(std::uint32_t sourceIndex);

    std::unique_ptr<PulseConnection> m_connection;
    std::unique_ptr<PulseListeners> m_listeners;
    // Guards the system-audio table: the watchdog thread reads it while the main thread builds.
    std::mutex m_systemAudioMutex;
    std::map<std::uint32_t, SystemAudio> m_systemAudio;
    std::uint32_t m_nextSystemAudio = 1;
    // Running captures by device; touched only with the loop's lock held.
    std::map<std::uint32_t, std::unique_ptr<PulseCapture>> m_captures;
    // The default source as last seen, to tell a change of the default input from other changes of
    // the server; touched only on the loop's thread.
    QByteArray m_defaultSource;
    bool m_defaultKnown = false;
};

} // namespace mirvo
