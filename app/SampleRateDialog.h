#pragma once
// Trace > Sample Rate: a sample's time from the line's rate (a line sending back to back) or from
// samples a second the user sets, for a device that pauses between bytes.

#include <QDialog>

class QDoubleSpinBox;
class QRadioButton;

class CSampleRateDialog : public QDialog {
    Q_OBJECT

public:
    // samplesPerSecond: the rate set now, 0 when it comes from the line; lineRate: the line's
    // samples a second, which the dialog offers.
    CSampleRateDialog(double samplesPerSecond, double lineRate, QWidget* parent = nullptr);

    // The rate chosen; 0 for the line's.
    double SamplesPerSecond() const;

private:
    QRadioButton* m_fromLine;
    QRadioButton* m_set;
    QDoubleSpinBox* m_rate;
};
