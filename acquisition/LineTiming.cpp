/*
 * Works out sample times and rates from a fraction of two whole numbers, m_baudRate over m_bits,
 * filled from a baud rate and framing or from a set rate. Com1Timing chooses which of these holds
 * for COM1.
 */
#include "acquisition/LineTiming.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "acquisition/PortNames.h"
#include "acquisition/SampleDecoder.h"

// Both numbers are kept at 1 or more, as the methods divide by them. Four-byte samples at 9600 8N1
// take 40 bits: 240 a second.
CLineTiming::CLineTiming(qint32 baudRate, const platform::SerialFraming& framing, int bytesPerSample)
    : m_baudRate(std::max<qint64>(1, baudRate)), m_bits(qint64(platform::BitsPerCharacter(framing)) * std::max(1, bytesPerSample))
{
}

CLineTiming CLineTiming::FromSamplesPerSecond(double samplesPerSecond)
{
    // Written so that NaN takes the least.
    const double rate = samplesPerSecond >= 0.001 ? std::min(samplesPerSecond, MAX_SAMPLE_RATE) : 0.001;
    return CLineTiming(qint64(std::llround(rate * 1000)), 1000);
}

double CLineTiming::CharactersPerSecond() const { return double(m_baudRate) / double(m_bits); }

qint64 CLineTiming::SampleTime(qint64 index, qint64 unitsPerSecond) const
{
    // Whole seconds and the rest apart: index × bits × units alone would overflow at nanoseconds.
    const qint64 bitTimes = index * m_bits;
    // The rest stays below m_baudRate, at most 4×10^9, so times 10^9 it still fits. Sample 1000 at
    // 9600 8N1: 10000 bit times, 1 s and 400/9600 s.
    return bitTimes / m_baudRate * unitsPerSecond + bitTimes % m_baudRate * unitsPerSecond / m_baudRate;
}

quint32 CLineTiming::WavFrameRate() const { return quint32(std::max<qint64>(1, (2 * m_baudRate + m_bits) / (2 * m_bits))); }

CLineTiming Com1Timing()
{
    const QString com1 = QStringLiteral("COM1");
    if (const double samplesPerSecond = SampleRateForPortName(com1); samplesPerSecond > 0)
        return CLineTiming::FromSamplesPerSecond(samplesPerSecond);
    const qint32 baudRate = SerialBaudRateForPortName(com1);
    const platform::SerialFraming framing = SerialFramingForPortName(com1);
    const CSampleDecoder& decoder = LineDecoder();
    if (decoder.Settings().format != SampleFormat::Text)
        return CLineTiming(baudRate, framing, int(decoder.BytesPerRow()));  // bytes: 0, a character
    const CLineTiming characters(baudRate, framing);
    const double bytesPerRow = decoder.BytesPerRow();
    // With 12 bytes a row, 960 characters a second make 80 rows; 0 bytes means no row yet.
    return bytesPerRow > 0 ? CLineTiming::FromSamplesPerSecond(characters.CharactersPerSecond() / bytesPerRow) : characters;
}
