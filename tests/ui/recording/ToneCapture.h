#pragma once

#include "platform/audio/CaptureBackend.h"

#include <mutex>
#include <thread>
#include <vector>

namespace mirvo::test {

// A sound server with one mono microphone at 48 kHz and nothing else, whose capture cycles the
// test (or a picture tool) delivers itself: `feed` hands the engine cycles of a square tone at an
// amplitude from a thread of its own, as a server's real-time thread would, and returns once they
// were handled.
class ToneCapture : public CaptureBackend
{
public:
    static constexpr std::uint32_t kMic = 1;
    static constexpr double kRate = 48000;

    // False when the microphone is not being captured.
    bool feed(int cycles, int frames, float amplitude)
    {
        Render render;
        {
            std::lock_guard lock(m_mutex);
            if (!m_render)
                return false;
            render = m_render;
        }
        std::thread server([&] {
            std::vector<float> data(static_cast<std::size_t>(frames));
            for (int n = 0; n < cycles; ++n) {
                for (int k = 0; k < frames; ++k)
                    data[std::size_t(k)] = (k % 48) < 24 ? amplitude : -amplitude;
                const Buffer buffer { 1, data.size() * sizeof(float), data.data() };
                render(std::span<const Buffer>(&buffer, 1));
            }
        });
        server.join();
        return true;
    }

    std::vector<std::uint32_t> deviceIDs() override { return { kMic }; }
    std::optional<QString> uid(std::uint32_t device) override
    {
        return device == kMic ? std::optional(QStringLiteral("tone-mic")) : std::nullopt;
    }
    std::optional<QString> name(std::uint32_t device) override
    {
        return device == kMic ? std::optional(QStringLiteral("Tone Mic")) : std::nullopt;
    }
    bool isMonitor(std::uint32_t) override { return false; }
    std::vector<int> inputStreamChannels(std::uint32_t device) override
    {
        return device == kMic ? std::vector<int> { 1 } : std::vector<int> {};
    }
    double nominalSampleRate(std::uint32_t device) override { return device == kMic ? kRate : 0; }
    bool isRunning(std::uint32_t device) override
    {
        std::lock_guard lock(m_mutex);
        return device == kMic && m_render;
    }
    std::optional<std::uint32_t> defaultInput() override { return kMic; }
    std::optional<std::uint32_t> defaultOutput() override { return std::nullopt; }
    bool isPlaying(std::uint32_t) override { return false; }
    Aggregate createSystemAudioDevice(std::optional<std::uint32_t>) override
    {
        return { 0, QStringLiteral("no system audio here") };
    }
    void destroySystemAudioDevice(std::uint32_t) override { }
    int startCapture(std::uint32_t device, Render render) override
    {
        if (device != kMic)
            return -1;
        std::lock_guard lock(m_mutex);
        m_render = std::move(render);
        return 0;
    }
    void stopCapture(std::uint32_t) override
    {
        std::lock_guard lock(m_mutex);
        m_render = nullptr;
    }
    std::optional<ListenerToken> addListener(std::uint32_t, Property, std::function<void()>) override
    {
        return std::nullopt;
    }
    void removeListener(ListenerToken) override { }

private:
    std::mutex m_mutex;
    Render m_render;
};

} // namespace mirvo::test
