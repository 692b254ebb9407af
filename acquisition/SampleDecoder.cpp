/*
 * Passes received bytes to a text or a binary parser, whichever Configure made for the chosen
 * format. With neither, bytes are ignored and the queries answer zero or false. Half-received
 * input lives inside the parser, so replacing it is what starts decoding over.
 */
#include "acquisition/SampleDecoder.h"

#include "acquisition/BinarySampleParser.h"
#include "acquisition/TextLineParser.h"

// Defined here because destroying the unique_ptr members needs the full parser types, which the
// header only declares.
CSampleDecoder::CSampleDecoder() = default;
CSampleDecoder::~CSampleDecoder() = default;

void CSampleDecoder::Configure(const SampleFormatSettings& settings)
{
    m_settings = settings;
    m_text.reset();
    m_binary.reset();
    if (settings.format == SampleFormat::Text)
        m_text = std::make_unique<CTextLineParser>();
    else if (IsNumberFormat(settings.format))
        m_binary = std::make_unique<CBinarySampleParser>(settings.format, settings.channels);
}

void CSampleDecoder::Take(const unsigned char* bytes, int count, ChannelHistory& numbers)
{
    if (m_text)
        m_text->Take(bytes, count, numbers);
    else if (m_binary)
        m_binary->Take(bytes, count, numbers);
}

void CSampleDecoder::SkipByte()
{
    if (m_binary)
        m_binary->SkipByte();
}

int CSampleDecoder::Alignment() const { return m_binary ? m_binary->Alignment() : 0; }

qint64 CSampleDecoder::SkippedLines() const { return m_text ? m_text->SkippedLines() : 0; }

bool CSampleDecoder::ChannelsIgnored() const { return m_text && m_text->ChannelsIgnored(); }

double CSampleDecoder::BytesPerRow() const
{
    if (m_binary)
        return m_binary->FrameSize();
    return m_text ? m_text->BytesPerRow() : 0;
}

CSampleDecoder& LineDecoder()
{
    static CSampleDecoder decoder;
    return decoder;
}

void StartNumbers(const SampleFormatSettings& settings)
{
    // Both go together, or rows decoded in the former format would stay among the new ones.
    LineDecoder().Configure(settings);
    ReceivedNumbers().Clear();
}
