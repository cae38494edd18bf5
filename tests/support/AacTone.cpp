#include "support/AacTone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace mirvo::test {

bool writeAacTone(const QString &path, double seconds, int sampleRate, int channels, double frequency)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    av_log_set_level(AV_LOG_ERROR);
    const QByteArray name = QFile::encodeName(path);
    AVFormatContext *format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "ipod", name.constData()) < 0)
        return false;
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    AVStream *stream = avformat_new_stream(format, nullptr);
    AVCodecContext *encoder = avcodec_alloc_context3(codec);
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    bool ok = codec && stream && encoder && packet && frame;
    if (ok) {
        encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
        encoder->sample_rate = sampleRate;
        encoder->bit_rate = 64000 * channels;
        av_channel_layout_default(&encoder->ch_layout, channels);
        encoder->time_base = AVRational { 1, sampleRate };
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(encoder, codec, nullptr) >= 0
            && avcodec_parameters_from_context(stream->codecpar, encoder) >= 0
            && avio_open(&format->pb, name.constData(), AVIO_FLAG_WRITE) >= 0;
    }
    if (ok) {
        stream->time_base = encoder->time_base;
        ok = avformat_write_header(format, nullptr) >= 0;
    }
    auto drain = [&]() {
        while (avcodec_receive_packet(encoder, packet) >= 0) {
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
        return true;
    };
    const long long total = std::llround(seconds * sampleRate);
    long long done = 0;
    while (ok && done < total) {
        frame->nb_samples = encoder->frame_size;
        frame->format = encoder->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
        frame->sample_rate = sampleRate;
        ok = av_frame_get_buffer(frame, 0) >= 0;
        if (!ok)
            break;
        const int count = int(std::min<long long>(encoder->frame_size, total - done));
        frame->nb_samples = count;
        for (int c = 0; c < channels; ++c) {
            auto *out = reinterpret_cast<float *>(frame->data[c]);
            for (int i = 0; i < count; ++i)
                out[i]
                    = float(0.5 * std::sin(2 * std::numbers::pi * frequency * double(done + i) / sampleRate));
        }
        frame->pts = done;
        done += count;
        ok = avcodec_send_frame(encoder, frame) >= 0 && drain();
        av_frame_unref(frame);
    }
    if (ok)
        ok = avcodec_send_frame(encoder, nullptr) >= 0 && drain() && av_write_trailer(format) >= 0;
    if (format && format->pb)
        avio_closep(&format->pb);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&encoder);
    avformat_free_context(format);
    return ok;
}

} // namespace mirvo::test
