#pragma once
// Rows of numbers written out for comparing with worked text in the tests.

#include <QStringList>
#include <cmath>

#include "acquisition/ChannelHistory.h"

// Rows as "1,2|3,-": channels by commas, rows by bars, a gap as "-".
inline QString Rows(const ChannelHistory& numbers)
{
    QStringList rows;
    for (qint64 row = numbers.Begin(); row < numbers.End(); ++row) {
        QStringList values;
        for (int c = 0; c < numbers.Channels(); ++c) {
            const double v = numbers.Value(c, row);
            values << (std::isnan(v) ? QStringLiteral("-") : QString::number(v));
        }
        rows << values.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char('|'));
}
