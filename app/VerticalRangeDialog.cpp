/*
 * Lets the plot's bottom and top be left to the program or typed in. Range() turns the widgets
 * into an optional range, and UpdateOk() uses that same result to decide whether OK may be
 * pressed, so an accepted dialog gives either no range or one with its bottom below its top. Each
 * change of the choice or of a number runs UpdateOk() again.
 */
#include "app/VerticalRangeDialog.h"

#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A number in the program's own notation, whatever the user's locale writes.
QLineEdit* numberEdit(const char* name, double value)
{
    // Fifteen digits show 0.1 as 0.1, where seventeen would show 0.10000000000000001.
    auto* edit = new QLineEdit(QString::number(value, 'g', 15));
    edit->setObjectName(QLatin1String(name));
    auto* numbers = new QDoubleValidator(edit);
    numbers->setLocale(QLocale::c());
    edit->setValidator(numbers);
    return edit;
}

}  // namespace

CVerticalRangeDialog::CVerticalRangeDialog(const std::optional<VerticalRange>& fixed, const VerticalRange& shown, QWidget* parent)
    : QDialog(parent), m_automatic(new QRadioButton(tr("&Automatic: round values around what is in view"))),
      m_set(new QRadioButton(tr("&Set:"))), m_low(numberEdit("low", fixed.value_or(shown).low)), m_high(numberEdit("high", fixed.value_or(shown).high))
{
    setWindowTitle(tr("Vertical Range"));
    m_automatic->setObjectName(QStringLiteral("automatic"));
    m_set->setObjectName(QStringLiteral("set"));
    (fixed ? m_set : m_automatic)->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Must be set before UpdateOk() first runs, as that uses it.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_automatic);
    layout->addWidget(m_set);
    auto* numbers = new QFormLayout;
    numbers->addRow(tr("&Bottom:"), m_low);
    numbers->addRow(tr("&Top:"), m_high);
    layout->addLayout(numbers);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_set, &QRadioButton::toggled, this, &CVerticalRangeDialog::UpdateOk);
    connect(m_low, &QLineEdit::textChanged, this, &CVerticalRangeDialog::UpdateOk);
    connect(m_high, &QLineEdit::textChanged, this, &CVerticalRangeDialog::UpdateOk);
    // The first choice was made before the signals were connected, so the fields and OK are
    // brought in line with it here.
    UpdateOk();
    (fixed ? static_cast<QWidget*>(m_low) : m_automatic)->setFocus();
}

std::optional<VerticalRange> CVerticalRangeDialog::Range() const
{
    if (!m_set->isChecked())
        return std::nullopt;
    // Text that can't be read turns into 0 here, so the numbers count only when both fields have
    // passed their validators.
    return VerticalRange{QLocale::c().toDouble(m_low->text()), QLocale::c().toDouble(m_high->text())};
}

void CVerticalRangeDialog::UpdateOk()
{
    m_low->setEnabled(m_set->isChecked());
    m_high->setEnabled(m_set->isChecked());
    // A range spans something, bottom below top.
    const std::optional<VerticalRange> range = Range();
    // Without this test an empty bottom would count as 0 and pass against a top of 10.
    const bool whole = m_low->hasAcceptableInput() && m_high->hasAcceptableInput();
    // Automatic leaves OK on whatever the fields hold. When set, 2 to 5 passes, while 5 to 5 and 5
    // to 2 don't.
    m_ok->setEnabled(!range || (whole && range->low < range->high));
}
