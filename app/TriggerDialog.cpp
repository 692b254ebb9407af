/*
 * Edits a copy of the trigger settings and gives it back through Settings(). The level has two
 * forms, fixed when the dialog is built: without channels m_level is a hexadecimal byte box, and
 * with them m_number takes a decimal number and m_channel the channel. The members of the form not
 * used stay null, and Settings() goes by that.
 */
#include "app/TriggerDialog.h"

#include <algorithm>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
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
    // Ten is shown as 0A. The box adds the 0x prefix itself afterwards, so toUpper() doesn't touch
    // its x.
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }
};

// The chosen index is the enum's value, so the order of the choices must stay that of the enum:
// Settings() casts the index straight back.
QComboBox* choiceBox(const char* name, const QStringList& choices, int chosen)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->addItems(choices);
    box->setCurrentIndex(chosen);
    return box;
}

}  // namespace

CTriggerDialog::CTriggerDialog(const TriggerSettings& trigger, const QStringList& channels, QWidget* parent)
    : QDialog(parent),
      // In the order of TriggerMode and TriggerEdge.
      m_mode(choiceBox("mode", {tr("Off"), tr("Auto"), tr("Normal"), tr("Single")}, int(trigger.mode))),
      m_edge(choiceBox("edge", {tr("Rising"), tr("Falling"), tr("Either")}, int(trigger.edge))), m_position(new QSpinBox)
{
    setWindowTitle(tr("Trigger"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Points to whichever level field is made below, so that naming it and adding its row are
    // written once.
    QWidget* level = nullptr;
    if (channels.isEmpty()) {
        m_level = new HexByteSpinBox;
        m_level->setValue(int(trigger.level));
        level = m_level;
    } else {
        // The trigger may name a channel the line no longer has: channel 5 of three is shown as
        // the last, index 2. The list isn't empty in this branch, so the upper limit is at least
        // 0.
        m_channel = choiceBox("channel", channels, std::clamp(trigger.channel, 0, int(channels.size()) - 1));
        // Seventeen significant digits bring a double back unchanged, so OK without an edit keeps
        // the exact level.
        m_number = new QLineEdit(QString::number(trigger.level, 'g', 17));
        // The program's own notation, whatever the user's locale writes.
        auto* numbers = new QDoubleValidator(m_number);
        numbers->setLocale(QLocale::c());
        m_number->setValidator(numbers);
        // Nothing, or a lone minus sign, is not yet a number: OK stays off until the text can be
        // read.
        connect(m_number, &QLineEdit::textChanged, this,
                [this, buttons] { buttons->button(QDialogButtonBox::Ok)->setEnabled(m_number->hasAcceptableInput()); });
        level = m_number;
    }
    level->setObjectName(QStringLiteral("level"));
    m_position->setObjectName(QStringLiteral("position"));
    m_position->setRange(0, 100);
    m_position->setSuffix(QStringLiteral(" %"));
    m_position->setValue(trigger.position);
    m_position->setToolTip(tr("Where the edge stands, from the plot's left (0 %) to its right (100 %)"));

    auto* form = new QFormLayout(this);
    form->addRow(tr("&Mode:"), m_mode);
    form->addRow(tr("&Edge:"), m_edge);
    if (m_channel)
        form->addRow(tr("&Channel:"), m_channel);
    form->addRow(tr("&Level:"), level);
    form->addRow(tr("&Position:"), m_position);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_mode->setFocus();
}

TriggerSettings CTriggerDialog::Settings() const
{
    TriggerSettings settings{TriggerMode(m_mode->currentIndex()), TriggerEdge(m_edge->currentIndex()), 0, m_position->value()};
    // For bytes the channel isn't filled in and keeps the default of TriggerSettings.
    if (m_level) {
        settings.level = m_level->value();
    } else {
        // Read in the same C locale the validator checks with; the user's locale might want a
        // comma where this has a point.
        settings.level = QLocale::c().toDouble(m_number->text());
        settings.channel = m_channel->currentIndex();
    }
    return settings;
}
