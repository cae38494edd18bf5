#pragma once

#include <QString>

#include <memory>

namespace mirvo {

// Writes mono 32-bit float samples as AAC into an MPEG-4 audio file (".m4a") with FFmpeg's native
// "aac" encoder at a fixed 64 kbit/s, which is plenty for one channel of speech and keeps an hour
// near 29 MB. The file is a fragmented MPEG-4 file: whatever was written up to a crash or a failed
// write decodes. Not thread-safe: one thread feeds it and finishes it.
class AacFileWriter
{
public:
    virtual ~AacFileWriter() = default;
    AacFileWriter(const AacFileWriter &) = delete;
    AacFileWriter &operator=(const AacFileWriter &) = delete;

    // Creates the file and writes its header; none with the reason in `error` when the rate is not
    // one AAC knows or the file cannot be created. A failed creation leaves no file behind.
    static std::unique_ptr<AacFileWriter> create(const QString &path, int sampleRate, QString *error);

    // Encodes the samples; false once anything failed (the reason is `error()`), and from then on.
    virtual bool write(const float *samples, int count) = 0;
    // Encodes what is left, writes the last fragment and closes the file; false with `error()` on
    // failure. The file stays where it is either way: removing it is the caller's decision.
    virtual bool finish() = 0;
    virtual const QString &error() const = 0;

protected:
    // The encoder lies behind the media table (MediaCalls.h), so the writer is an interface.
    AacFileWriter() = default;
};

} // namespace mirvo
