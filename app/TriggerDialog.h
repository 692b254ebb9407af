#pragma once
// Trace > Trigger: the mode, the edge, the level (hexadecimal, as the readout shows samples) and
// where the edge stands across the plot. OK takes them; Esc leaves the trigger as it was.

#include <QDialog>

#include "view/TraceSettings.h"

class QComboBox;
class QSpinBox;

class CTriggerDialog : public QDialog {
    Q_OBJECT

public:
    explicit CTriggerDialog(const TriggerSettings& trigger, QWidget* parent = nullptr);

    TriggerSettings Settings() const;

private:
    QComboBox* m_mode;
    QComboBox* m_edge;
    QSpinBox* m_level;
    QSpinBox* m_position;
};
