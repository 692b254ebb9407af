// The view's side of numbers formats: which samples the time base reads, the range and the
// decor (row labels, legend) the background shows for them.

#include <QDeadlineTimer>
#include <algorithm>
#include <cmath>

#include "acquisition/PortNames.h"
#include "view/ChannelColours.h"
#include "view/DrawingResources.h"
#include "view/KivrelView.h"
#include "view/VerticalScale.h"

bool CKivrelView::ShowsNumbers() const
{
    return !m_bCaptureShown && IsNumberFormat(SampleFormatForPortName(QStringLiteral("COM1")).format);
}

const SampleSeries& CKivrelView::FrameSeries() const
{
    if (ShowsNumbers())
        return ShownNumbers().Channel(std::clamp(Trigger().channel, 0, MAX_CHANNELS - 1));
    return ShownHistory();
}

std::vector<ColumnSpan> CKivrelView::FollowTimeBase(const PlotLayout& layout)
{
    const qint64 now = QDeadlineTimer::current().deadline();
    if (ShowsNumbers())
        return m_timeBase.Follow(ShownNumbers(), layout, now, IsFrozen());
    return m_timeBase.Follow(ShownHistory(), layout, now, IsFrozen());
}

void CKivrelView::UpdateDecor()
{
    PlotDecor decor;
    if (ShowsNumbers()) {
        decor.rowLabels = RowLabels(m_timeBase.ShownVerticalRange());
        const ChannelHistory& numbers = ShownNumbers();
        for (int c = 0; c < numbers.Channels(); ++c)
            decor.legend.push_back({numbers.Label(c), ChannelColour(c)});
    }
    if (decor == m_decor)
        return;
    m_decor = std::move(decor);
    g_plotBackground.Clear();
    Invalidate(FALSE);
}

void CKivrelView::SetVerticalRange(std::optional<VerticalRange> range)
{
    // A range with no height has no y for its values.
    if (range && !(range->high > range->low && std::isfinite(range->high - range->low)))
        return;
    m_timeBase.SetVerticalRange(range);
    UpdatePicture();
}
