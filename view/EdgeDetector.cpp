/*
 * Runs two independent latches, one per direction, that Take arms and fires as samples arrive in
 * order.
 */
#include "view/EdgeDetector.h"

CEdgeDetector::CEdgeDetector(TriggerEdge edge, double level, double hysteresis)
    : m_edge(edge), m_level(level), m_hysteresis(hysteresis)
{
}

bool CEdgeDetector::Take(double value)
{
    bool edge = false;
    if (m_edge != TriggerEdge::Falling) {
        // Level 128, hysteresis 4: 124 arms, 127 does nothing, 130 fires; 126 and then 129 stay
        // silent, as only 124 or less arms again.
        if (m_risingArmed && value >= m_level) {
            m_risingArmed = false;
            edge = true;
        }
        if (value <= m_level - m_hysteresis)
            m_risingArmed = true;
    }
    if (m_edge != TriggerEdge::Rising) {
        if (m_fallingArmed && value <= m_level) {
            m_fallingArmed = false;
            edge = true;
        }
        if (value >= m_level + m_hysteresis)
            m_fallingArmed = true;
    }
    return edge;
}

void CEdgeDetector::Reset()
{
    m_risingArmed = false;
    m_fallingArmed = false;
}
