#pragma once
// How the line's bytes are taken as samples: each byte a sample (the default), lines of text
// numbers, or binary numbers of 16 or 32 bits with several channels interleaved.

#include <QString>
#include <QStringList>
#include <optional>

enum class SampleFormat { Bytes, Text, U16le, U16be, I16le, I16be, F32le };

inline constexpr int MAX_CHANNELS = 8;

struct SampleFormatSettings {
    SampleFormat format = SampleFormat::Bytes;
    // Binary formats: the channels interleaved in each frame, 1..MAX_CHANNELS. Text finds its own.
    int channels = 1;
    friend bool operator==(const SampleFormatSettings&, const SampleFormatSettings&) = default;
};

// "bytes", "text", "u16le", "u16be", "i16le", "i16be", "f32le".
QString SampleFormatName(SampleFormat format);
QStringList SampleFormatNames();
// A name as SampleFormatName gives it, in any case.
std::optional<SampleFormat> ParseSampleFormat(const QString& name);

// Whether samples are numbers kept per channel beside the bytes (every format but Bytes).
inline bool IsNumberFormat(SampleFormat format) { return format != SampleFormat::Bytes; }
// The bytes of one value in a binary format; 0 for Bytes and Text.
int BinaryValueSize(SampleFormat format);
