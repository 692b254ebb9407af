#pragma once
// Finds a trace's crossings of a level one sample at a time. A crossing counts only once the
// signal was clearly on the other side (the hysteresis), so noise around the level makes none.

#include "view/TraceSettings.h"

class CEdgeDetector {
public:
    CEdgeDetector(TriggerEdge edge, double level, double hysteresis = TRIGGER_HYSTERESIS);

    // True when this sample is an edge: rising, the first at or above the level after one at or
    // below level - hysteresis; falling, the mirror of it; either, each with its own arming.
    bool Take(double value);
    // Unarmed again, as at the start: the next edge needs the other side first.
    void Reset();
    // Another hysteresis for the samples to come (a scale that changed); the arming stays.
    void SetHysteresis(double hysteresis) { m_hysteresis = hysteresis; }

private:
    TriggerEdge m_edge;
    double m_level;
    double m_hysteresis;
    bool m_risingArmed = false;
    bool m_fallingArmed = false;
};
