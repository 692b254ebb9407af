#pragma once
// Trace > Trigger: the mode, the edge, the level (hexadecimal, as the readout shows samples; a
// decimal number of the channel chosen when the line brings numbers) and where the edge stands
// across the plot. OK takes them; Esc leaves the trigger as it was.

#include <QDialog>

#include "view/TraceSettings.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

class CTriggerDialog : public QDialog {
    Q_OBJECT

public:
    // channels: the labels of the line's channels when it brings numbers; none for bytes.
    explicit CTriggerDialog(const TriggerSettings& trigger, const QStringList& channels = {}, QWidget* parent = nullptr);

    TriggerSettings Settings() const;

private:
    QComboBox* m_mode;
    QComboBox* m_edge;
    QSpinBox* m_level = nullptr;
    QComboBox* m_channel = nullptr;
    QLineEdit* m_number = nullptr;
    QSpinBox* m_position;
};
