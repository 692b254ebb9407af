/*
 * Asks whether a sample's time follows the line or a rate typed in, and hands the answer back as
 * one number. Two radio buttons make the choice, and the number box is enabled only while the
 * second is checked. The caller reads SamplesPerSecond() once the dialog is accepted.
 */
#include "app/SampleRateDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "acquisition/LineTiming.h"

CSampleRateDialog::CSampleRateDialog(double samplesPerSecond, double lineRate, QWidget* parent)
    : QDialog(parent),
      m_fromLine(new QRadioButton(tr("From the &line's rate: %1 samples a second").arg(QString::number(lineRate, 'g', 9)))),
      m_set(new QRadioButton(tr("&Set:"))), m_rate(new QDoubleSpinBox)
{
    setWindowTitle(tr("Sample Rate"));
    m_fromLine->setObjectName(QStringLiteral("fromLine"));
    m_set->setObjectName(QStringLiteral("set"));
    m_rate->setObjectName(QStringLiteral("samplesPerSecond"));
    // What CLineTiming keeps: whole millihertz up to its most.
    m_rate->setDecimals(3);
    // The decimals are set before this because the box rounds its limits to them: at the default
    // two, 0.001 would become 0.
    m_rate->setRange(0.001, CLineTiming::MAX_SAMPLE_RATE);
    m_rate->setSuffix(tr(" samples a second"));
    m_rate->setGroupSeparatorShown(false);
    // Set from the line's rate, the box starts where the line is.
    m_rate->setValue(samplesPerSecond > 0 ? samplesPerSecond : lineRate);
    (samplesPerSecond > 0 ? m_set : m_fromLine)->setChecked(true);
    // Set by hand, since the toggled signal is connected further down and missed the first check.
    m_rate->setEnabled(m_set->isChecked());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fromLine);
    auto* setRow = new QHBoxLayout;
    setRow->addWidget(m_set);
    setRow->addWidget(m_rate, 1);
    layout->addLayout(setRow);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_set, &QRadioButton::toggled, m_rate, &QWidget::setEnabled);
    (m_set->isChecked() ? static_cast<QWidget*>(m_rate) : m_fromLine)->setFocus();
}

// The box goes no lower than 0.001, so a rate set by the user can't be mistaken for the 0 that
// means the line's.
double CSampleRateDialog::SamplesPerSecond() const { return m_set->isChecked() ? m_rate->value() : 0; }
