/*
 * Answers questions about sound devices by asking the PulseAudio server anew and copying its
 * replies into plain facts. A query takes the loop's lock, makes sure the context is ready and
 * calls a `...Locked` helper, which starts an asynchronous request and waits for its callback. The
 * id tells whether a source or a sink is meant; system-audio devices live in a table with its own
 * mutex, which is consulted first for their uid, name, channels and rate. An absent server, a
 * timeout or an unknown device gives an empty, false or zero result.
 */
#include "PulseBackend.h"

#include "PulseCapture.h"
#include "PulseConnection.h"
#include "PulseDeviceIds.h"
#include "PulseListeners.h"

#include <pulse/pulseaudio.h>

namespace mirvo {
namespace {

using namespace PulseDeviceIds;

// Copies every string, so the facts outlive the server's structure; a null string becomes an empty
// one.
PulseBackend::Facts sourceFacts(const pa_source_info &info)
{
    PulseBackend::Facts facts;
    facts.index = info.index;
    facts.name = info.name ? QByteArray(info.name) : QByteArray();
    facts.description = QString::fromUtf8(info.description ? info.description : "");
    // A real input is the monitor of no sink and carries the invalid index here.
    facts.monitor = info.monitor_of_sink != PA_INVALID_INDEX;
    facts.channels = info.sample_spec.channels;
    facts.rate = info.sample_spec.rate;
    // RUNNING means that some client is really recording; an idle or suspended source does not
    // count.
    facts.running = info.state == PA_SOURCE_RUNNING;
    return facts;
}

// `monitor` keeps its default of false, since a sink is never a monitor itself; its monitor source
// is noted by name and by index.
PulseBackend::Facts sinkFacts(const pa_sink_info &info)
{
    PulseBackend::Facts facts;
    facts.index = info.index;
    facts.name = info.name ? QByteArray(info.name) : QByteArray();
    facts.description = QString::fromUtf8(info.description ? info.description : "");
    facts.monitorSource = info.monitor_source_name ? QByteArray(info.monitor_source_name) : QByteArray();
    facts.monitorSourceIndex = info.monitor_source;
    facts.channels = info.sample_spec.channels;
    facts.rate = info.sample_spec.rate;
    facts.running = info.state == PA_SINK_RUNNING;
    return facts;
}

// One source or sink asked for: the server's strings live only during the callback, so the answer
// is turned into facts there.
template<typename Info> struct Answer
{
    std::optional<PulseBackend::Facts> facts;
    // The C callback cannot capture anything, so the conversion travels with the result behind the
    // userdata pointer.
    PulseBackend::Facts (*convert)(const Info &);
};

// libpulse calls this with eol 0 for an entry, then with a positive eol at the end or a negative
// one on error. An unknown device therefore leaves `facts` empty.
template<typename Info> void keep(pa_context *, const Info *info, int eol, void *userdata)
{
    auto *answer = static_cast<Answer<Info> *>(userdata);
    if (eol == 0 && info)
        answer->facts = answer->convert(*info);
}

template<typename Info, typename Request>
std::optional<PulseBackend::Facts> ask(
    PulseConnection &connection, PulseBackend::Facts (*convert)(const Info &), Request request)
{
    Answer<Info> answer { std::nullopt, convert };
    // The callback writes into this stack frame, so it must not run any more once the wait has
    // returned, even after a timeout. The result of the wait is not needed: without an answer
    // `facts` is still empty.
    connection.finishLocked(request(&keep<Info>, &answer), PulseConnection::answerTimeoutMs);
    return answer.facts;
}

} // namespace

PulseBackend::PulseBackend()
    : m_connection(std::make_unique<PulseConnection>())
    , m_listeners(std::make_unique<PulseListeners>())
{
    // The callback captures `this`, so the connection must end before the backend does; the
    // destructor resets it explicitly.
    m_connection->onReady = [this](pa_context *context) { subscribeLocked(context); };
}

PulseBackend::~PulseBackend()
{
    {
        // The inner scope releases the lock before the connection it refers to is destroyed. The
        // captures are stopped and deleted within it, while the connection still exists.
        PulseConnection::Lock lock(*m_connection);
        for (auto &[device, capture] : m_captures)
            capture->stopLocked();
        m_captures.clear();
    }
    // The loop's thread ends here; after it no server event can reach the listeners.
    m_connection.reset();
    m_listeners.reset();
}

QString PulseBackend::connectionError()
{
    PulseConnection::Lock lock(*m_connection);
    // 0 means the context is ready; anything else is a status that `describe` can put into words.
    const int status = m_connection->ensureReadyLocked();
    return status ? describe(status) : QString();
}

std::optional<QString> PulseBackend::serverProblem()
{
    const QString error = connectionError();
    return error.isEmpty() ? std::nullopt : std::optional(error);
}

QString PulseBackend::describe(int status)
{
    return QString::fromUtf8(pa_strerror(status));
}

// --- Server answers (with the loop's lock held and a ready context) ---

std::optional<PulseBackend::Facts> PulseBackend::sourceLocked(std::uint32_t index)
{
    // A larger index has no place in the id scheme. This also turns away PA_INVALID_INDEX, which
    // has all bits set.
    if (index > largestIndex)
        return std::nullopt;
    pa_context *context = m_connection->context();
    return ask<pa_source_info>(*m_connection, sourceFacts, [&](pa_source_info_cb_t callback, void *answer) {
        return pa_context_get_source_info_by_index(context, index, callback, answer);
    });
}

std::optional<PulseBackend::Facts> PulseBackend::sourceLocked(const QByteArray &name)
{
    // defaultsLocked gives an empty name when the server has no default; that finds no device and
    // costs no request.
    if (name.isEmpty())
        return std::nullopt;
    pa_context *context = m_connection->context();
    return ask<pa_source_info>(*m_connection, sourceFacts, [&](pa_source_info_cb_t callback, void *answer) {
        return pa_context_get_source_info_by_name(context, name.constData(), callback, answer);
    });
}

std::optional<PulseBackend::Facts> PulseBackend::sinkLocked(std::uint32_t index)
{
    if (index > largestIndex)
        return std::nullopt;
    pa_context *context = m_connection->context();
    return ask<pa_sink_info>(*m_connection, sinkFacts, [&](pa_sink_info_cb_t callback, void *answer) {
        return pa_context_get_sink_info_by_index(context, index, callback, answer);
    });
}

std::optional<PulseBackend::Facts> PulseBackend::sinkLocked(const QByteArray &name)
{
    if (name.isEmpty())
        return std::nullopt;
    pa_context *context = m_connection->context();
    return ask<pa_sink_info>(*m_connection, sinkFacts, [&](pa_sink_info_cb_t callback, void *answer) {
        return pa_context_get_sink_info_by_name(context, name.constData(), callback, answer);
    });
}

// The first name is the source, the second the sink. An empty name means that the server answered
// without such a default; no pair at all means that it did not answer.
std::optional<std::pair<QByteArray, QByteArray>> PulseBackend::defaultsLocked()
{
    std::optional<std::pair<QByteArray, QByteArray>> names;
    auto keep = [](pa_context *, const pa_server_info *info, void *userdata) {
        if (info)
            *static_cast<std::optional<std::pair<QByteArray, QByteArray>> *>(userdata)
                = std::pair(QByteArray(info->default_source_name ? info->default_source_name : ""),
                    QByteArray(info->default_sink_name ? info->default_sink_name : ""));
    };
    m_connection->finishLocked(
        pa_context_get_server_info(m_connection->context(), keep, &names), PulseConnection::answerTimeoutMs);
    return names;
}

std::optional<PulseBackend::Facts> PulseBackend::deviceFacts(std::uint32_t device)
{
    // A system-audio id is neither source nor sink, so it ends here without taking the lock or
    // connecting.
    if (!isSource(device) && !isSink(device))
        return std::nullopt;
    PulseConnection::Lock lock(*m_connection);
    if (m_connection->ensureReadyLocked() != 0)
        return std::nullopt;
    // The id is turned back into the server's index: 7 asks for source 3, 8 for sink 3.
    return isSource(device) ? sourceLocked(index(device)) : sinkLocked(index(device));
}

std::optional<PulseBackend::SystemAudio> PulseBackend::systemAudio(std::uint32_t device)
{
    std::lock_guard guard(m_systemAudioMutex);
    const auto it = m_systemAudio.find(device);
    if (it == m_systemAudio.end())
        return std::nullopt;
    // Handed out as a copy, so the caller can go on using it after the mutex is released, even if
    // the table changes.
    return it->second;
}

// --- Devices ---

std::vector<std::uint32_t> PulseBackend::deviceIDs()
{
    std::vector<std::uint32_t> ids;
    PulseConnection::Lock lock(*m_connection);
    if (m_connection->ensureReadyLocked() != 0)
        return ids;
    std::vector<std::uint32_t> indices;
    auto keep = [](pa_context *, const pa_source_info *info, int eol, void *userdata) {
        if (eol == 0 && info)
            static_cast<std::vector<std::uint32_t> *>(userdata)->push_back(info->index);
    };
    // If the wait fails, indices gathered so far are dropped: the caller gets an empty list rather
    // than part of one.
    if (!m_connection->finishLocked(pa_context_get_source_info_list(m_connection->context(), keep, &indices),
            PulseConnection::answerTimeoutMs))
        return ids;
    for (const std::uint32_t index : indices) {
        // Index 0 becomes id 1 and index 5 becomes id 11; a source whose index does not fit is
        // left out.
        if (index <= largestIndex)
            ids.push_back(source(index));
    }
    return ids;
}

std::optional<QString> PulseBackend::uid(std::uint32_t device)
{
    // The table's mutex is released again before deviceFacts takes the loop's lock, so the two are
    // not nested here.
    if (const auto built = systemAudio(device))
        return built->uid;
    const auto facts = deviceFacts(device);
    if (!facts || facts->name.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(facts->name);
}

std::optional<QString> PulseBackend::name(std::uint32_t device)
{
    if (systemAudio(device))
        return QStringLiteral("Mirvo-Aufnahme");
    const auto facts = deviceFacts(device);
    if (!facts || facts->description.isEmpty())
        return std::nullopt;
    return facts->description;
}

bool PulseBackend::isMonitor(std::uint32_t device)
{
    // Sinks and system-audio devices are answered without a request.
    if (!isSource(device))
        return false;
    const auto facts = deviceFacts(device);
    return facts && facts->monitor;
}

std::vector<int> PulseBackend::inputStreamChannels(std::uint32_t device)
{
    // The microphone goes first and the monitor last, because the engine takes the last stream for
    // what the computer plays. A mono microphone with a stereo output gives {1, 2}, no microphone
    // gives {2}.
    if (const auto built = systemAudio(device)) {
        std::vector<int> channels;
        if (built->microphone)
            channels.push_back(built->microphone->channels);
        channels.push_back(built->monitor.channels);
        return channels;
    }
    if (!isSource(device))
        return {};
    const auto facts = deviceFacts(device);
    if (!facts || facts->channels < 1)
        return {};
    // A source is one interleaved stream, so stereo is a single entry of 2, not two entries of 1.
    return { facts->channels };
}

double PulseBackend::nominalSampleRate(std::uint32_t device)
{
    // One rate holds for both streams of the device.
    if (const auto built = systemAudio(device))
        return built->rate;
    const auto facts = deviceFacts(device);
    return facts ? double(facts->rate) : 0.0;
}

bool PulseBackend::isRunning(std::uint32_t device)
{
    // The server knows no such device, so the answer comes from this process's own captures. For a
    // source, the server's state below also covers other programs.
    if (isSystemAudio(device)) {
        PulseConnection::Lock lock(*m_connection);
        const auto it = m_captures.find(device);
        return it != m_captures.end() && it->second->recordingLocked();
    }
    const auto facts = deviceFacts(device);
    return facts && facts->running;
}

std::optional<std::uint32_t> PulseBackend::defaultInput()
{
    PulseConnection::Lock lock(*m_connection);
    if (m_connection->ensureReadyLocked() != 0)
        return std::nullopt;
    const auto names = defaultsLocked();
    if (!names)
        return std::nullopt;
    // The default is known by name only and needs a second request; a device that vanished in
    // between gives none. Both requests run under the one lock taken above.
    const auto facts = sourceLocked(names->first);
    // Without a real microphone the server makes a monitor the default source; recording it as
    // the microphone would record the computer's own sound twice.
    if (!facts || facts->monitor || facts->index > largestIndex)
        return std::nullopt;
    return source(facts->index);
}

std::optional<std::uint32_t> PulseBackend::defaultOutput()
{
    PulseConnection::Lock lock(*m_connection);
    if (m_connection->ensureReadyLocked() != 0)
        return std::nullopt;
    const auto names = defaultsLocked();
    if (!names)
        return std::nullopt;
    const auto facts = sinkLocked(names->second);
    if (!facts || facts->index > largestIndex)
        return std::nullopt;
    // The id is the sink's own, as isPlaying expects, not that of its monitor source.
    return sink(facts->index);
}

bool PulseBackend::isPlaying(std::uint32_t output)
{
    // Only sink ids are accepted: a running source means recording, not playback.
    if (!isSink(output))
        return false;
    const auto facts = deviceFacts(output);
    return facts && facts->running;
}

} // namespace mirvo
