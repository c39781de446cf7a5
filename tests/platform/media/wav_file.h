/*
 * Builds a complete WAV file in memory by appending the little-endian RIFF header fields and then
 * the samples.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

namespace platform::media::testing {

// A mono 16-bit PCM WAV of `milliseconds` of a quiet square wave.
inline QByteArray wavFile(int milliseconds, int sampleRate = 8000) {
    const int samples = sampleRate * milliseconds / 1000;
    QByteArray wav;
    const auto u32 = [&](quint32 v) { v = qToLittleEndian(v); wav.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](quint16 v) { v = qToLittleEndian(v); wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav.append("RIFF");
    u32(36 + samples * 2);
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(sampleRate);
    u32(sampleRate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(samples * 2);
    // The sign flips every 20 samples, starting at -1000, so one period is 40 samples, or 200 Hz
    // at the default rate of 8000.
    for (int i = 0; i < samples; ++i) u16((i / 20) % 2 ? 1000 : static_cast<quint16>(-1000));
    return wav;
}

}  // namespace platform::media::testing
