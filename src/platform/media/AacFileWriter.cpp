#include "platform/media/AacFileWriter.h"

#include "platform/media/FfmpegError.h"
#include "platform/media/MediaCode.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <algorithm>

namespace mirvo {

namespace {

// 64 kbit/s: the encoder's own default of 128 kbit/s is meant for music in stereo.
constexpr int monoSpeechBitRate = 64000;
// Small enough that a full disk shows within a second of audio.
constexpr int ioBufferSize = 8192;

#if LIBAVFORMAT_VERSION_MAJOR >= 61
using PacketData = const std::uint8_t *;
#else
using PacketData = std::uint8_t *;
#endif

// FFmpeg's own file protocol takes a short write for success and drops the rest; a disk that fills
// up mid-write would leave a hole in the file. Ours writes everything or reports the error.
int writeAll(void *opaque, PacketData data, int size)
{
    const int fd = *static_cast<int *>(opaque);
    int done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, std::size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return AVERROR(n < 0 ? errno : ENOSPC);
        done += int(n);
    }
    return size;
}

std::int64_t seekFile(void *opaque, std::int64_t offset, int whence)
{
    const int fd = *static_cast<int *>(opaque);
    if (whence == AVSEEK_SIZE) {
        const off_t here = ::lseek(fd, 0, SEEK_CUR);
        const off_t end = ::lseek(fd, 0, SEEK_END);
        ::lseek(fd, here, SEEK_SET);
        return end < 0 ? AVERROR(errno) : end;
    }
    const off_t at = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

// The writer over FFmpeg's encoder and muxer.
class AacEncodedFile final : public AacFileWriter
{
public:
    struct State;
    explicit AacEncodedFile(std::unique_ptr<State> state);
    ~AacEncodedFile() override;

    bool write(const float *samples, int count) override;
    bool finish() override;
    const QString &error() const override { return m_error; }

private:
    bool encodePending(bool flush);
    bool fail(const QString &what, int code);

    std::unique_ptr<State> m_state;
    QString m_error;
    bool m_finished = false;
};

struct AacEncodedFile::State
{
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    AVStream *stream = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    int filled = 0; // samples in `frame` not yet encoded
    std::int64_t pts = 0;
    int fd = -1;

    ~State()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format) {
            closeFile();
            avformat_free_context(format);
        }
        if (fd >= 0)
            ::close(fd);
    }
    // Flushes and frees the I/O context; the error of the last write, if any.
    int closeFile()
    {
        int status = 0;
        if (format && format->pb) {
            avio_flush(format->pb);
            status = format->pb->error;
            av_freep(&format->pb->buffer);
            avio_context_free(&format->pb);
        }
        if (fd >= 0 && ::close(fd) != 0 && status == 0)
            status = AVERROR(errno);
        fd = -1;
        return status;
    }
};

AacEncodedFile::AacEncodedFile(std::unique_ptr<State> state)
    : m_state(std::move(state))
{ }

AacEncodedFile::~AacEncodedFile() = default;

} // namespace

std::unique_ptr<AacFileWriter> media::createAacFile(const QString &path, int sampleRate, QString *error)
{
    // The encoder's statistics at close would land on standard error for every recording.
    static const bool quiet = [] {
        if (av_log_get_level() > AV_LOG_WARNING)
            av_log_set_level(AV_LOG_WARNING);
        return true;
    }();
    (void)quiet;
    auto state = std::make_unique<AacEncodedFile::State>();
    const QByteArray name = QFile::encodeName(path);
    auto failed = [&](const QString &why) {
        const bool opened = state->fd >= 0;
        state.reset();
        if (opened)
            QFile::remove(path);
        if (error)
            *error = why;
        return nullptr;
    };
    const AVCodec *encoder = avcodec_find_encoder_by_name("aac");
    if (!encoder)
        return failed(QStringLiteral("no AAC encoder"));
    if (avformat_alloc_output_context2(&state->format, nullptr, "mp4", name.constData()) < 0
        || !state->format)
        return failed(QStringLiteral("no MPEG-4 muxer"));
    state->stream = avformat_new_stream(state->format, nullptr);
    state->codec = avcodec_alloc_context3(encoder);
    state->frame = av_frame_alloc();
    state->packet = av_packet_alloc();
    if (!state->stream || !state->codec || !state->frame || !state->packet)
        return failed(ffmpegError(AVERROR(ENOMEM)));

    AVCodecContext *codec = state->codec;
    codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec->sample_rate = sampleRate;
    codec->bit_rate = monoSpeechBitRate;
    codec->time_base = AVRational { 1, sampleRate };
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    av_channel_layout_copy(&codec->ch_layout, &mono);
    if (state->format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int status = sampleRate > 0 ? avcodec_open2(codec, encoder, nullptr) : AVERROR(EINVAL);
    if (status < 0)
        return failed(QStringLiteral("AAC at %1 Hz: %2").arg(sampleRate).arg(ffmpegError(status)));
    avcodec_parameters_from_context(state->stream->codecpar, codec);
    state->stream->time_base = codec->time_base;

    state->fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (state->fd < 0)
        return failed(ffmpegError(AVERROR(errno)));
    auto *buffer = static_cast<unsigned char *>(av_malloc(ioBufferSize));
    state->format->pb = buffer
        ? avio_alloc_context(buffer, ioBufferSize, 1, &state->fd, nullptr, writeAll, seekFile)
        : nullptr;
    if (!state->format->pb) {
        av_free(buffer);
        return failed(ffmpegError(AVERROR(ENOMEM)));
    }
    // Fragmented: the index goes in front, empty, and every second of audio follows as a fragment
    // of its own. A file cut off anywhere (a crash, `kill -9`, a full disk) decodes up to its last
    // whole fragment; a plain MPEG-4 file keeps its index for the end and decodes not at all.
    AVDictionary *options = nullptr;
    av_dict_set(&options, "movflags", "empty_moov+default_base_moof", 0);
    av_dict_set(&options, "frag_duration", "1000000", 0);
    status = avformat_write_header(state->format, &options);
    av_dict_free(&options);
    if (status < 0)
        return failed(ffmpegError(status));

    AVFrame *frame = state->frame;
    frame->format = codec->sample_fmt;
    frame->sample_rate = sampleRate;
    frame->nb_samples = codec->frame_size > 0 ? codec->frame_size : 1024;
    av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
    status = av_frame_get_buffer(frame, 0);
    if (status < 0)
        return failed(ffmpegError(status));
    return std::make_unique<AacEncodedFile>(std::move(state));
}

bool AacEncodedFile::fail(const QString &what, int code)
{
    if (m_error.isEmpty())
        m_error = code ? QStringLiteral("%1: %2").arg(what, ffmpegError(code)) : what;
    return false;
}

bool AacEncodedFile::write(const float *samples, int count)
{
    if (!m_error.isEmpty() || m_finished)
        return false;
    State &s = *m_state;
    const int frameSize = s.codec->frame_size > 0 ? s.codec->frame_size : 1024;
    while (count > 0) {
        if (s.filled == 0) {
            // The encoder may still hold a reference to the frame it was handed last.
            const int status = av_frame_make_writable(s.frame);
            if (status < 0)
                return fail(QStringLiteral("frame"), status);
            s.frame->nb_samples = frameSize;
        }
        const int take = std::min(count, frameSize - s.filled);
        std::copy_n(samples, take, reinterpret_cast<float *>(s.frame->data[0]) + s.filled);
        s.filled += take;
        samples += take;
        count -= take;
        if (s.filled == frameSize && !encodePending(false))
            return false;
    }
    return true;
}

bool AacEncodedFile::encodePending(bool flush)
{
    State &s = *m_state;
    int status = 0;
    if (s.filled > 0) {
        s.frame->nb_samples = s.filled;
        s.frame->pts = s.pts;
        s.pts += s.filled;
        s.filled = 0;
        status = avcodec_send_frame(s.codec, s.frame);
        if (status < 0)
            return fail(QStringLiteral("encode"), status);
    }
    if (flush && (status = avcodec_send_frame(s.codec, nullptr)) < 0)
        return fail(QStringLiteral("encode"), status);
    while ((status = avcodec_receive_packet(s.codec, s.packet)) >= 0) {
        av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        status = av_interleaved_write_frame(s.format, s.packet);
        if (status < 0)
            return fail(QStringLiteral("write"), status);
    }
    if (status != AVERROR(EAGAIN) && status != AVERROR_EOF)
        return fail(QStringLiteral("encode"), status);
    // Write errors of the buffered file (a full disk) show up here, not in the call that caused them.
    if (s.format->pb->error < 0)
        return fail(QStringLiteral("write"), s.format->pb->error);
    return true;
}

bool AacEncodedFile::finish()
{
    if (m_finished)
        return m_error.isEmpty();
    m_finished = true;
    State &s = *m_state;
    bool ok = m_error.isEmpty() && encodePending(true);
    if (ok) {
        const int status = av_write_trailer(s.format);
        if (status < 0)
            ok = fail(QStringLiteral("write"), status);
    }
    const int status = s.closeFile();
    if (ok && status < 0)
        ok = fail(QStringLiteral("write"), status);
    return ok;
}

} // namespace mirvo
