/*
 * One table ties each sample format to its name and to the bytes one value takes. Writing a name,
 * listing the names, parsing one and asking for a value's size all read that table, so a name
 * written here parses back to the format it came from.
 */
#include "acquisition/SampleFormat.h"

#include <array>

namespace {
struct NamedFormat {
    SampleFormat format;
    const char* name;
    int valueSize;
};
constexpr std::array<NamedFormat, 7> FORMATS{{
    {SampleFormat::Bytes, "bytes", 0},
    {SampleFormat::Text, "text", 0},
    {SampleFormat::U16le, "u16le", 2},
    {SampleFormat::U16be, "u16be", 2},
    {SampleFormat::I16le, "i16le", 2},
    {SampleFormat::I16be, "i16be", 2},
    {SampleFormat::F32le, "f32le", 4},
}};

const NamedFormat& Named(SampleFormat format)
{
    for (const NamedFormat& named : FORMATS)
        if (named.format == format)
            return named;
    // A value outside the table is treated as Bytes, so that row has to stay first.
    return FORMATS[0];
}
}  // namespace

QString SampleFormatName(SampleFormat format) { return QString::fromLatin1(Named(format).name); }

QStringList SampleFormatNames()
{
    QStringList names;
    for (const NamedFormat& named : FORMATS)
        names << QString::fromLatin1(named.name);
    return names;
}

std::optional<SampleFormat> ParseSampleFormat(const QString& name)
{
    for (const NamedFormat& named : FORMATS)
        if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.format;
    return std::nullopt;
}

int BinaryValueSize(SampleFormat format) { return Named(format).valueSize; }
