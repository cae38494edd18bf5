/*
 * Turns the best audio stream of a media file into a mono 16-bit WAV, and tells whether a
 * recording holds an audio packet at all. Both jobs begin with openAudio, which hands over the
 * open container with a stream index, or an Error. In the conversion, packets go to the decoder,
 * its frames through the resampler, and the resulting samples to a WavWriter, which learns the
 * length only at the end. FFmpeg objects sit in unique_ptrs, so an early return releases them.
 */
#include "platform/media/AudioDecoder.h"

#include "platform/media/FfmpegError.h"
#include "platform/media/MediaCode.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <variant>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
}

namespace mirvo {
namespace {

using Error = AudioDecoder::Error;
using Failure = AudioDecoder::Failure;

// FFmpeg's free functions take the address of a pointer and null it, so each of these deleters
// passes the address of its own parameter.
struct FormatCloser
{
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct CodecFreer
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct ResamplerFreer
{
    void operator()(SwrContext *context) const { swr_free(&context); }
};
struct PacketFreer
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct FrameFreer
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
using Format = std::unique_ptr<AVFormatContext, FormatCloser>;

// The opened input and its best audio stream.
struct Input
{
    Format format;
    // Index into format->streams, to be compared with a packet's stream_index.
    int stream = -1;
};

std::variant<Input, AudioDecoder::Error> openAudio(const QString &path, bool needStreamInfo = true)
{
    // May stay a bare pointer until the open succeeds: avformat_open_input frees the context
    // itself when it fails.
    AVFormatContext *raw = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (const int code = avformat_open_input(&raw, name.constData(), nullptr, nullptr); code < 0)
        return AudioDecoder::Error { AudioDecoder::Failure::NotReadable, ffmpegError(code) };
    // From here the Input owns the context, so the error returns below close it; `raw` is only
    // borrowed.
    Input input { Format(raw), -1 };
    // A recording of the header alone has nothing to read stream details from; it still names its
    // audio stream.
    if (const int code = avformat_find_stream_info(raw, nullptr); code < 0 && needStreamInfo)
        return AudioDecoder::Error { AudioDecoder::Failure::NotReadable, ffmpegError(code) };
    input.stream = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (input.stream < 0)
        return AudioDecoder::Error { AudioDecoder::Failure::NoAudio, ffmpegError(input.stream) };
    return input;
}

// A 44-byte PCM WAV header for 16 kHz mono 16-bit samples of the given byte length.
QByteArray wavHeader(quint32 dataBytes)
{
    QByteArray header(44, '\0');
    char *p = header.data();
    memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own 8 bytes of tag and length: 44 - 8 = 36, plus the samples.
    // One second of sound is 32000 bytes, which gives 32036 here and 32000 at offset 40.
    qToLittleEndian<quint32>(36 + dataBytes, p + 4);
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20); // PCM
    qToLittleEndian<quint16>(1, p + 22); // mono
    qToLittleEndian<quint32>(AudioDecoder::kSampleRate, p + 24);
    qToLittleEndian<quint32>(AudioDecoder::kSampleRate * 2, p + 28);
    qToLittleEndian<quint16>(2, p + 32);
    qToLittleEndian<quint16>(16, p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(dataBytes, p + 40);
    return header;
}

// Writes the WAV in one pass although its header comes first and needs the length: open() puts
// down a header for zero bytes, writeSamples() counts what follows, and finish() goes back to fill
// in the sizes. Without finish() the header still claims no samples.
class WavWriter
{
public:
    explicit WavWriter(const QString &path)
        : m_file(path)
    { }
    bool open() { return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate) && write(wavHeader(0)); }
    bool write(const QByteArray &bytes) { return m_file.write(bytes) == bytes.size(); }
    bool writeSamples(const int16_t *samples, int count)
    {
        m_dataBytes += quint64(count) * 2;
        return m_file.write(reinterpret_cast<const char *>(samples), qint64(count) * 2) == qint64(count) * 2;
    }
    bool finish()
    {
        // The RIFF sizes are 32 bits: beyond 4 GiB (37 hours at 16 kHz) the file cannot say it.
        if (m_dataBytes > 0xFFFFFFFFull - 36)
            return false;
        // The new header has the same 44 bytes as the first, so it covers that one exactly and
        // leaves the samples alone. Flushing makes a late write error show in the result instead
        // of being lost when the file closes.
        return m_file.seek(0) && write(wavHeader(quint32(m_dataBytes))) && m_file.flush();
    }
    QString errorString() const { return m_file.errorString(); }
    void discard()
    {
        m_file.close();
        m_file.remove();
    }

private:
    QFile m_file;
    quint64 m_dataBytes = 0;
};

} // namespace

std::optional<AudioDecoder::Error> media::convertToWav(
    const QString &inputPath, const QString &output, const AudioDecoder::Progress &progress)
{
    auto opened = openAudio(inputPath);
    if (auto *error = std::get_if<Error>(&opened))
        return *error;
    // A reference into `opened`, which therefore has to outlive every use of the container and of
    // `stream`.
    Input &input = std::get<Input>(opened);
    AVStream *stream = input.format->streams[input.stream];

    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return Error { Failure::NoDecoder, QString::fromUtf8(avcodec_get_name(stream->codecpar->codec_id)) };
    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder)
        return Error { Failure::DecodeFailed, ffmpegError(AVERROR(ENOMEM)) };
    if (const int code = avcodec_parameters_to_context(decoder.get(), stream->codecpar); code < 0)
        return Error { Failure::DecodeFailed, ffmpegError(code) };
    // Packet timestamps count in the stream's time base, which the copied codec parameters don't
    // carry.
    decoder->pkt_timebase = stream->time_base;
    if (const int code = avcodec_open2(decoder.get(), codec, nullptr); code < 0)
        return Error { Failure::NoDecoder, ffmpegError(code) };
    // The resampler needs a definite input layout. A bare channel count gets the usual layout for
    // it, 2 becoming stereo, and a count of 0 is taken as mono.
    if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || decoder->ch_layout.nb_channels == 0)
        av_channel_layout_default(&decoder->ch_layout, std::max(decoder->ch_layout.nb_channels, 1));

    // Mixing down, rate change and conversion to 16 bits all happen in this one resampler. It is
    // set up after avcodec_open2 because the decoder may settle its sample format only there.
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext *rawResampler = nullptr;
    if (const int code
        = swr_alloc_set_opts2(&rawResampler, &mono, AV_SAMPLE_FMT_S16, AudioDecoder::kSampleRate,
            &decoder->ch_layout, decoder->sample_fmt, decoder->sample_rate, 0, nullptr);
        code < 0)
        return Error { Failure::DecodeFailed, ffmpegError(code) };
    std::unique_ptr<SwrContext, ResamplerFreer> resampler(rawResampler);
    if (const int code = swr_init(resampler.get()); code < 0)
        return Error { Failure::DecodeFailed, ffmpegError(code) };

    // Opened only once the input, decoder and resampler are ready, so that a failure before this
    // point doesn't truncate an output that already exists.
    WavWriter writer(output);
    if (!writer.open())
        return Error { Failure::WriteFailed, writer.errorString() };
    // Errors after this point have to return through here, or a partial WAV stays behind. The
    // detail is taken from the writer before discard() closes the file.
    auto fail = [&writer](Failure failure, const QString &detail) {
        writer.discard();
        return Error { failure, detail };
    };

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    std::vector<int16_t> samples;
    // Length in seconds, from the stream if it knows it, else from the container: 480000 ticks of
    // 1/48000 are 10 s. At 0 the length is unknown and the loop reports no progress.
    const double total = stream->duration > 0 ? double(stream->duration) * av_q2d(stream->time_base)
        : input.format->duration > 0          ? double(input.format->duration) / AV_TIME_BASE
                                              : 0;
    int reportedPercent = -1;
    bool decodedAny = false;

    // Resamples one frame and writes the result; null instead of a frame fetches the samples the
    // resampler still holds back. The room asked for is an upper bound, so only the `made` samples
    // are written.
    auto convert = [&](const AVFrame *in) -> bool {
        const int inSamples = in ? in->nb_samples : 0;
        const int room = swr_get_out_samples(resampler.get(), inSamples);
        if (room <= 0)
            return true;
        samples.resize(size_t(room));
        uint8_t *out[1] = { reinterpret_cast<uint8_t *>(samples.data()) };
        const int made = swr_convert(resampler.get(), out, room,
            in ? const_cast<const uint8_t **>(in->extended_data) : nullptr, inSamples);
        return made >= 0 && writer.writeSamples(samples.data(), made);
    };
    // Decodes what the decoder holds; false on a write or conversion failure.
    auto receiveAll = [&]() -> std::optional<Error> {
        for (;;) {
            // One packet can yield several frames or none, hence the loop. EAGAIN means the
            // decoder wants another packet, EOF that it is fully drained; neither is an error.
            const int code = avcodec_receive_frame(decoder.get(), frame.get());
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
                return std::nullopt;
            if (code < 0)
                return fail(Failure::DecodeFailed, ffmpegError(code));
            decodedAny = true;
            const bool written = convert(frame.get());
            av_frame_unref(frame.get());
            if (!written)
                return fail(Failure::WriteFailed, writer.errorString());
        }
    };

    for (;;) {
        const int read = av_read_frame(input.format.get(), packet.get());
        if (read == AVERROR_EOF)
            break;
        if (read < 0)
            return fail(Failure::DecodeFailed, ffmpegError(read));
        if (packet->stream_index != input.stream) {
            av_packet_unref(packet.get());
            continue;
        }
        // Reports whole percents, and only rising ones: at 2.57 s of 10 s the callback gets 0.25,
        // and it isn't called again before 26 percent. Starting from -1 lets 0 be reported too.
        if (progress && total > 0 && packet->pts != AV_NOPTS_VALUE) {
            const double seconds = double(packet->pts) * av_q2d(stream->time_base);
            const int percent = int(std::clamp(seconds / total, 0.0, 1.0) * 100);
            if (percent > reportedPercent) {
                reportedPercent = percent;
                progress(percent / 100.0);
            }
        }
        const int sent = avcodec_send_packet(decoder.get(), packet.get());
        // The decoder keeps its own reference to the data it accepted, and the packet has to be
        // blank for the next read.
        av_packet_unref(packet.get());
        // A damaged packet in a long recording costs a few milliseconds of sound, not the run.
        if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
            return fail(Failure::DecodeFailed, ffmpegError(sent));
        if (auto error = receiveAll())
            return error;
    }
    // A null packet tells the decoder that the input has ended, so it gives out the frames it was
    // holding. The resampler is emptied after that, since those frames still pass through it and
    // its tail must come last.
    avcodec_send_packet(decoder.get(), nullptr);
    if (auto error = receiveAll())
        return error;
    if (!convert(nullptr))
        return fail(Failure::WriteFailed, writer.errorString());
    // A stream with a known length that gave no frame counts as damaged; with no known length, the
    // result is a valid WAV without samples.
    if (!decodedAny && total > 0)
        return fail(Failure::DecodeFailed, ffmpegError(AVERROR_INVALIDDATA));
    if (!writer.finish())
        return fail(Failure::WriteFailed, writer.errorString());
    // Also reached when the length was unknown, so a successful run ends with 1.0 in either case,
    // and just once.
    if (progress && reportedPercent < 100)
        progress(1.0);
    return std::nullopt;
}

// True when there is no sound, false at the first audio packet with data, and none when the file
// can't be opened, which leaves the question undecided. Nothing is decoded.
std::optional<bool> media::holdsNoFrames(const QString &path)
{
    auto opened = openAudio(path, false);
    if (const auto *error = std::get_if<Error>(&opened)) {
        // A container whose only track never got a sample is written without that track.
        if (error->failure == Failure::NoAudio)
            return true;
        return std::nullopt;
    }
    Input &input = std::get<Input>(opened);
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    // One packet of the audio stream is enough to say it holds sound; a file of the header alone
    // ends before the first.
    while (av_read_frame(input.format.get(), packet.get()) >= 0) {
        const bool audio = packet->stream_index == input.stream && packet->size > 0;
        av_packet_unref(packet.get());
        if (audio)
            return false;
    }
    return true;
}

} // namespace mirvo
