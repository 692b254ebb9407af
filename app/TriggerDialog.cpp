#include "app/TriggerDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {

// 00 to FF, two digits always, as the readout writes a sample.
class HexByteSpinBox : public QSpinBox {
public:
    HexByteSpinBox()
    {
        setRange(0, 0xFF);
        setDisplayIntegerBase(16);
        setPrefix(QStringLiteral("0x"));
    }

protected:
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }
};

QComboBox* choiceBox(const char* name, const QStringList& choices, int chosen)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->addItems(choices);
    box->setCurrentIndex(chosen);
    return box;
}

}  // namespace

CTriggerDialog::CTriggerDialog(const TriggerSettings& trigger, QWidget* parent)
    : QDialog(parent),
      // In the order of TriggerMode and TriggerEdge.
      m_mode(choiceBox("mode", {tr("Off"), tr("Auto"), tr("Normal"), tr("Single")}, int(trigger.mode))),
      m_edge(choiceBox("edge", {tr("Rising"), tr("Falling"), tr("Either")}, int(trigger.edge))),
      m_level(new HexByteSpinBox), m_position(new QSpinBox)
{
    setWindowTitle(tr("Trigger"));
    m_level->setObjectName(QStringLiteral("level"));
    m_level->setValue(int(trigger.level));
    m_position->setObjectName(QStringLiteral("position"));
    m_position->setRange(0, 100);
    m_position->setSuffix(QStringLiteral(" %"));
    m_position->setValue(trigger.position);
    m_position->setToolTip(tr("Where the edge stands, from the plot's left (0 %) to its right (100 %)"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* form = new QFormLayout(this);
    form->addRow(tr("&Mode:"), m_mode);
    form->addRow(tr("&Edge:"), m_edge);
    form->addRow(tr("&Level:"), m_level);
    form->addRow(tr("&Position:"), m_position);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_mode->setFocus();
}

TriggerSettings CTriggerDialog::Settings() const
{
    return {TriggerMode(m_mode->currentIndex()), TriggerEdge(m_edge->currentIndex()), double(m_level->value()), m_position->value()};
}
