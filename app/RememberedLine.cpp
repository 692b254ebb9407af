/*
 * Moves COM1's line, framing, sample rate and sample format between the program and QSettings. The
 * Remember functions write, and for framing, flow, sample rate and format a default removes the
 * entry instead. The Remembered functions check what they read and fall back to the default, so a
 * hand-edited settings file cannot bring in a rate or channel count out of range. Flow control has
 * its own key, apart from the rest of the framing.
 */
#include "app/RememberedLine.h"

#include "acquisition/FramingText.h"
#include "acquisition/LineTiming.h"
#include "platform/SerialDevices.h"

void RememberLine(QSettings& settings, const QString& line, qint32 baudRate, const platform::SerialFraming& framing)
{
    if (!platform::isPseudoTerminal(line))
        settings.setValue(SETTINGS_COM1_DEVICE, line);
    settings.setValue(SETTINGS_COM1_BAUD, baudRate);
    RememberFraming(settings, framing);
}

platform::SerialFraming RememberedFraming(const QSettings& settings)
{
    platform::SerialFraming framing =
        ParseFraming(settings.value(SETTINGS_COM1_FRAMING).toString()).value_or(platform::SerialFraming{});
    // Read apart from the framing text, so an unreadable flow entry costs only the flow and
    // leaves, say, 7E1 in force.
    framing.flow = ParseFlow(settings.value(SETTINGS_COM1_FLOW).toString()).value_or(platform::FlowControl::None);
    return framing;
}

void RememberFraming(QSettings& settings, const platform::SerialFraming& framing)
{
    // The flow is left out of this copy: 8N1 with RTS/CTS compares equal to the default, so only
    // the flow entry is written.
    const platform::SerialFraming plain{framing.dataBits, framing.parity, framing.stopBits};
    if (plain == platform::SerialFraming{})
        settings.remove(SETTINGS_COM1_FRAMING);
    else
        settings.setValue(SETTINGS_COM1_FRAMING, FramingText(framing));
    if (framing.flow == platform::FlowControl::None)
        settings.remove(SETTINGS_COM1_FLOW);
    else
        settings.setValue(SETTINGS_COM1_FLOW, FlowName(framing.flow));
}

double RememberedSampleRate(const QSettings& settings)
{
    bool ok = false;
    const double rate = settings.value(SETTINGS_COM1_SAMPLE_RATE).toDouble(&ok);
    // A kept 0.0005 or a NaN fails the comparisons and gives 0, the line's own rate.
    return ok && rate >= 0.001 && rate <= CLineTiming::MAX_SAMPLE_RATE ? rate : 0;
}

void RememberSampleRate(QSettings& settings, double samplesPerSecond)
{
    if (samplesPerSecond > 0)
        settings.setValue(SETTINGS_COM1_SAMPLE_RATE, samplesPerSecond);
    else
        settings.remove(SETTINGS_COM1_SAMPLE_RATE);
}

SampleFormatSettings RememberedSampleFormat(const QSettings& settings)
{
    SampleFormatSettings format;
    format.format = ParseSampleFormat(settings.value(SETTINGS_COM1_FORMAT).toString()).value_or(SampleFormat::Bytes);
    bool ok = false;
    const int channels = settings.value(SETTINGS_COM1_CHANNELS).toInt(&ok);
    // The format must be parsed first: a channel count kept beside text or bytes is passed over.
    if (ok && channels >= 1 && channels <= MAX_CHANNELS && BinaryValueSize(format.format) > 0)
        format.channels = channels;
    return format;
}

void RememberSampleFormat(QSettings& settings, const SampleFormatSettings& format)
{
    if (format.format == SampleFormat::Bytes)
        settings.remove(SETTINGS_COM1_FORMAT);
    else
        settings.setValue(SETTINGS_COM1_FORMAT, SampleFormatName(format.format));
    if (format.channels > 1)
        settings.setValue(SETTINGS_COM1_CHANNELS, format.channels);
    else
        settings.remove(SETTINGS_COM1_CHANNELS);
}
