#pragma once
// The line COM1 reads and its rate, as kept in the settings for the next starts.

#include <QSettings>

#include "acquisition/SampleFormat.h"
#include "platform/SerialFraming.h"

inline constexpr const char* SETTINGS_COM1_DEVICE = "Settings/COM1";
inline constexpr const char* SETTINGS_COM1_BAUD = "Settings/COM1Baud";
inline constexpr const char* SETTINGS_COM1_FRAMING = "Settings/COM1Framing";  // "7E1"
inline constexpr const char* SETTINGS_COM1_FLOW = "Settings/COM1Flow";        // "rtscts"
inline constexpr const char* SETTINGS_COM1_SAMPLE_RATE = "Settings/COM1SampleRate";  // samples a second
inline constexpr const char* SETTINGS_COM1_FORMAT = "Settings/COM1Format";            // "text", "i16le"
inline constexpr const char* SETTINGS_COM1_CHANNELS = "Settings/COM1Channels";        // binary formats: 1..8

// Keeps the line chosen in the window. A pseudo-terminal is not kept (its number goes to the
// next terminal opened): the line kept before stays.
void RememberLine(QSettings& settings, const QString& line, qint32 baudRate, const platform::SerialFraming& framing);

// The framing kept for COM1: 8N1 without flow control where nothing (or nothing readable) is kept.
platform::SerialFraming RememberedFraming(const QSettings& settings);
// Keeps the framing; the default is kept as no entry at all.
void RememberFraming(QSettings& settings, const platform::SerialFraming& framing);

// The samples a second set for COM1: 0 (from the line's rate) where nothing, or nothing within
// what a timing takes, is kept.
double RememberedSampleRate(const QSettings& settings);
// Keeps the samples a second; the line's rate (0) is kept as no entry at all.
void RememberSampleRate(QSettings& settings, double samplesPerSecond);

// How COM1's bytes are taken as samples: bytes where nothing (or nothing readable) is kept.
SampleFormatSettings RememberedSampleFormat(const QSettings& settings);
// Keeps the format; bytes is kept as no entry at all, one channel as no channel count.
void RememberSampleFormat(QSettings& settings, const SampleFormatSettings& format);
