/*
 * Opens a file with FFmpeg, picks its best audio stream and turns that stream's length into sample
 * frames at its own rate. A step that fails leaves the result empty, and once the open has
 * succeeded every path runs through the single close at the end.
 */
#include "platform/media/AudioFiles.h"
#include "platform/media/MediaCode.h"

#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/rational.h>
}

namespace mirvo {

std::optional<AudioFileInfo> media::probe(const QString &path)
{
    AVFormatContext *format = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // On failure FFmpeg frees the context itself and leaves the pointer null, so this return has
    // nothing to close.
    if (avformat_open_input(&format, name.constData(), nullptr, nullptr) < 0)
        return std::nullopt;
    std::optional<AudioFileInfo> info;
    // The container's header carries rate and length for the files we write (MP4, WAV); reading
    // packets to guess them is only needed for raw streams.
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (index >= 0) {
            const AVStream *stream = format->streams[index];
            const AVCodecParameters *codec = stream->codecpar;
            AudioFileInfo found;
            found.sampleRate = codec->sample_rate;
            found.channels = codec->ch_layout.nb_channels;
            if (stream->duration > 0 && codec->sample_rate > 0) {
                // Ticks of the stream's time base become frames: 180000 ticks of 1/90000 s are 2
                // s, so 96000 frames at 48000 Hz.
                found.frames
                    = av_rescale_q(stream->duration, stream->time_base, AVRational { 1, codec->sample_rate });
            } else if (format->duration > 0 && codec->sample_rate > 0) {
                // The container's length is in microseconds: 2500000 at 16000 Hz gives 40000
                // frames.
                found.frames = av_rescale_q(
                    format->duration, AVRational { 1, AV_TIME_BASE }, AVRational { 1, codec->sample_rate });
            }
            if (found.sampleRate > 0 && found.frames > 0)
                info = found;
        }
    }
    avformat_close_input(&format);
    return info;
}

} // namespace mirvo
