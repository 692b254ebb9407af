#include "view/FrozenSamples.h"

#include "acquisition/SampleStore.h"

void CFrozenSamples::Hold()
{
    // The whole store: a wider window while frozen still draws what the store held then.
    m_values.assign(g_samples, g_samples + SAMPLE_CAPACITY);
    m_writeIndex = g_writeIndex;
    m_history = ReceivedHistory();
    m_numbers = ReceivedNumbers();
}

void CFrozenSamples::Release()
{
    m_values.clear();
    m_values.shrink_to_fit();
    m_history.reset();
    m_numbers.reset();
}

TraceSamples CFrozenSamples::Samples() const { return IsHeld() ? TraceSamples{m_values.data(), m_writeIndex} : StoreSamples(); }
