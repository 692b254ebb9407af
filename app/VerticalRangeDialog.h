#pragma once
// Trace > Vertical Range: the numbers the plot's height spans when the line brings numbers, chosen
// by the program from what is in view or set by the user. OK takes them; Esc leaves them as they were.

#include <QDialog>
#include <optional>

#include "view/TraceSettings.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class CVerticalRangeDialog : public QDialog {
    Q_OBJECT

public:
    // fixed: the range set now, none while automatic; shown: the range on screen, where a range set
    // from here starts.
    CVerticalRangeDialog(const std::optional<VerticalRange>& fixed, const VerticalRange& shown, QWidget* parent = nullptr);

    // The range chosen; none for automatic.
    std::optional<VerticalRange> Range() const;

private:
    void UpdateOk();

    QRadioButton* m_automatic;
    QRadioButton* m_set;
    QLineEdit* m_low;
    QLineEdit* m_high;
    QPushButton* m_ok;
};
