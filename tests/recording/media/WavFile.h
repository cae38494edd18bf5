#pragma once

#include <QByteArray>
#include <QtEndian>

namespace mirvo::test {

// A 16-bit PCM WAV file of the given length, all zeros: real audio that FFmpeg reads by its
// content, whatever the file's name says.
inline QByteArray wavBytes(int rate, int channels, int frames)
{
    const quint32 data = quint32(frames * channels * 2);
    QByteArray out;
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    u32(36 + data);
    out.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * channels * 2));
    u16(quint16(channels * 2));
    u16(16);
    out.append("data");
    u32(data);
    out.append(QByteArray(int(data), '\0'));
    return out;
}

} // namespace mirvo::test
