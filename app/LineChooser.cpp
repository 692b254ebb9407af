/*
 * Lets the user name a line and set its rate, framing and sample format, which the caller reads
 * back through getters that look at the widgets each time. The address field alone decides the
 * line: picking a device only copies its name there. While the dialog is visible a timer asks the
 * source for the devices present and rebuilds the list when they changed, marking those that came
 * since it opened. Each change of address or rate passes through UpdateOk, which allows OK only
 * when both can be used.
 */
#include "app/LineChooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/LineAddress.h"

namespace {

// Kept in ascending order: the constructor's search for the place of the current rate relies on
// it.
constexpr qint32 kCommonRates[] = {300,    600,    1200,   2400,   4800,    9600,    19200,   38400,   57600,
                                   115200, 230400, 460800, 500000, 921600, 1000000, 1500000, 2000000, 3000000};

// ColumnCount stays last so that it equals the number of columns, and the order matches the header
// labels.
enum Column { NameColumn, PathColumn, DescriptionColumn, MakerColumn, SerialNumberColumn, ColumnCount };

// The buddy is what gets the focus when the user presses Alt and the label's marked letter.
QLabel* buddyLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// The framing boxes hold their values by position: 8 data bits is index 3, 2 stop bits index 1,
// and parity and flow control use the enum's value as the index. The choices must therefore keep
// the enums' order, and Framing() must undo the same offsets.
CLineChooser::CLineChooser(const QString& line, qint32 baudRate, const platform::SerialFraming& framing, const SampleFormatSettings& format,
                           SerialDeviceSource devices, QWidget* parent)
    : QDialog(parent), m_source(std::move(devices)), m_relist(new QTimer(this)), m_address(new QLineEdit), m_devices(new QTreeWidget),
      m_rate(new QComboBox),
      m_dataBits(FramingBox("dataBits", {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}, framing.dataBits - 5)),
      m_parity(FramingBox("parity", {tr("None"), tr("Even"), tr("Odd"), tr("Mark"), tr("Space")}, int(framing.parity))),
      m_stopBits(FramingBox("stopBits", {QStringLiteral("1"), QStringLiteral("2")}, framing.stopBits - 1)),
      m_flow(FramingBox("flow", {tr("None"), tr("RTS/CTS"), tr("XON/XOFF")}, int(framing.flow))),
      m_format(FramingBox("format", SampleFormatNames(), SampleFormatNames().indexOf(SampleFormatName(format.format)))), m_channels(new QSpinBox),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
{
    setWindowTitle(tr("Choose Line"));
    m_address->setObjectName(QStringLiteral("address"));
    m_devices->setObjectName(QStringLiteral("devices"));
    m_rate->setObjectName(QStringLiteral("rate"));

    m_address->setText(line);
    m_address->selectAll();
    m_address->setFocus();
    auto* forms = new QLabel(tr("A device (/dev/ttyUSB0, ttyUSB0, COM1), tcp://HOST:PORT or rfc2217://HOST:PORT"));
    forms->setEnabled(false);

    m_devices->setColumnCount(ColumnCount);
    m_devices->setHeaderLabels({tr("Line"), tr("Device"), tr("Description"), tr("Maker"), tr("Serial number")});
    m_devices->setRootIsDecorated(false);
    m_devices->setUniformRowHeights(true);
    m_devices->setAllColumnsShowFocus(true);
    m_devices->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_devices->setMinimumWidth(720);

    m_rate->setEditable(true);
    // Otherwise Enter in the box would add the typed rate to the list.
    m_rate->setInsertPolicy(QComboBox::NoInsert);
    // Completing "5760" to "57600" would take a rate nobody typed.
    m_rate->setCompleter(nullptr);
    for (const qint32 rate : kCommonRates)
        m_rate->addItem(QString::number(rate));
    // Whole numbers only, without group separators, whatever the user's locale writes.
    auto* rates = new QIntValidator(1, MAX_BAUD_RATE, m_rate);
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    rates->setLocale(plain);
    // BaudRate() asks this same validator, so what the box accepts and what the dialog answers
    // agree.
    m_rate->setValidator(rates);
    // Wide enough for the largest rate the box takes, not only for the listed ones.
    m_rate->setMinimumContentsLength(int(QString::number(MAX_BAUD_RATE).size()) + 1);
    // The rate in force has its place in the list, so the arrows step on from there.
    int inForce = 0;
    // A rate of 250000 stops at index 11 and goes in between 230400 and 460800. One above 3000000
    // runs to the end, where the item text is empty and reads as 0, so it is appended.
    while (inForce < m_rate->count() && m_rate->itemText(inForce).toInt() < baudRate)
        ++inForce;
    if (m_rate->itemText(inForce).toInt() != baudRate)
        m_rate->insertItem(inForce, QString::number(baudRate));
    m_rate->setCurrentIndex(inForce);

    m_channels->setObjectName(QStringLiteral("channels"));
    m_channels->setRange(1, MAX_CHANNELS);
    m_channels->setValue(format.channels);
    m_format->setToolTip(tr("bytes: each byte a sample; text: lines of numbers (\"512\", \"a:1,b:2\"); "
                            "u16/i16/f32: binary numbers, little (le) or big (be) end first"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buddyLabel(tr("&Line:"), m_address));
    layout->addWidget(m_address);
    layout->addWidget(forms);
    layout->addWidget(buddyLabel(tr("&Devices present:"), m_devices));
    layout->addWidget(m_devices, 1);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(buddyLabel(tr("&Rate (baud):"), m_rate));
    rateRow->addWidget(m_rate);
    rateRow->addSpacing(12);
    rateRow->addWidget(buddyLabel(tr("Data &bits:"), m_dataBits));
    rateRow->addWidget(m_dataBits);
    rateRow->addWidget(buddyLabel(tr("&Parity:"), m_parity));
    rateRow->addWidget(m_parity);
    rateRow->addWidget(buddyLabel(tr("&Stop bits:"), m_stopBits));
    rateRow->addWidget(m_stopBits);
    rateRow->addWidget(buddyLabel(tr("&Flow control:"), m_flow));
    rateRow->addWidget(m_flow);
    rateRow->addStretch(1);
    layout->addLayout(rateRow);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(buddyLabel(tr("S&amples:"), m_format));
    formatRow->addWidget(m_format);
    formatRow->addWidget(buddyLabel(tr("C&hannels:"), m_channels));
    formatRow->addWidget(m_channels);
    formatRow->addStretch(1);
    layout->addLayout(formatRow);
    layout->addWidget(m_buttons);
    // Each call continues the chain from the widget before it, so the calls must stay in this
    // sequence.
    setTabOrder(m_address, m_devices);
    setTabOrder(m_devices, m_rate);
    setTabOrder(m_rate, m_dataBits);
    setTabOrder(m_dataBits, m_parity);
    setTabOrder(m_parity, m_stopBits);
    setTabOrder(m_stopBits, m_flow);
    setTabOrder(m_flow, m_format);
    setTabOrder(m_format, m_channels);
    setTabOrder(m_channels, m_buttons->button(QDialogButtonBox::Ok));
    setTabOrder(m_buttons->button(QDialogButtonBox::Ok), m_buttons->button(QDialogButtonBox::Cancel));

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected once the fields are filled, so the setup above triggers nothing; the UpdateOk at
    // the end sets the first state.
    connect(m_address, &QLineEdit::textChanged, this, &CLineChooser::UpdateOk);
    connect(m_rate, &QComboBox::currentTextChanged, this, &CLineChooser::UpdateOk);
    // The list makes an item current without selecting it when it takes the focus (Tab): only a
    // pick selects.
    connect(m_devices, &QTreeWidget::itemSelectionChanged, this, &CLineChooser::DevicePicked);
    // Typing leaves the list's pick behind: Enter takes what was typed.
    connect(m_address, &QLineEdit::textEdited, m_devices, &QTreeWidget::clearSelection);
    // A double click on a device takes it, as Enter on it does through OK.
    connect(m_devices, &QTreeWidget::itemDoubleClicked, this, [this] {
        // accept() does not go through the button, so its state has to be checked here.
        if (m_buttons->button(QDialogButtonBox::Ok)->isEnabled())
            accept();
    });
    // Text finds its channels in the lines; binary samples interleave as many as the user says.
    const auto showChannels = [this] { m_channels->setEnabled(BinaryValueSize(Format().format) > 0); };
    connect(m_format, &QComboBox::currentIndexChanged, this, showChannels);
    // The signal comes only with a change, so the format chosen at the start needs this call.
    showChannels();
    connect(m_relist, &QTimer::timeout, this, &CLineChooser::ListDevices);
    m_relist->setInterval(RELIST_MS);

    // Filled directly and not through ListDevices, so the devices already present at the start do
    // not count as new.
    m_listed = m_source();
    ShowDevices(QString());
    UpdateOk();
}

QString CLineChooser::Line() const { return LineForAddress(m_address->text()); }

platform::SerialFraming CLineChooser::Framing() const
{
    // The reverse of the constructor's offsets: index 3 gives 8 data bits, index 0 gives 1 stop
    // bit.
    return {m_dataBits->currentIndex() + 5, platform::Parity(m_parity->currentIndex()), m_stopBits->currentIndex() + 1,
            platform::FlowControl(m_flow->currentIndex())};
}

SampleFormatSettings CLineChooser::Format() const
{
    const SampleFormat format = ParseSampleFormat(m_format->currentText()).value_or(SampleFormat::Bytes);
    // The channel box keeps its number while disabled, so for bytes and text it is passed over and
    // 1 is answered.
    return {format, BinaryValueSize(format) > 0 ? m_channels->value() : 1};
}

// Also makes the sample format box. The box has no parent until a layout of the dialog takes it
// in.
QComboBox* CLineChooser::FramingBox(const char* name, const QStringList& choices, int chosen)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->addItems(choices);
    box->setCurrentIndex(chosen);
    return box;
}

qint32 CLineChooser::BaudRate() const
{
    QString text = m_rate->currentText();
    int position = 0;
    // Unfinished input counts as no rate: an empty box gives 0, and so does a number outside the
    // validator's range. The validator may alter the text it is given, hence the copy.
    return m_rate->validator()->validate(text, position) == QValidator::Acceptable ? text.toInt() : 0;
}

void CLineChooser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The timer runs only between show and hide, so a hidden dialog does not keep asking for
    // devices.
    m_relist->start();
}

void CLineChooser::hideEvent(QHideEvent* event)
{
    m_relist->stop();
    QDialog::hideEvent(event);
}

void CLineChooser::ListDevices()
{
    const QList<NamedSerialDevice> listed = m_source();
    // An unchanged list is not rebuilt, which leaves the user's selection and scroll position in
    // peace at each tick.
    if (listed == m_listed)
        return;
    QSet<QString> before;
    for (const NamedSerialDevice& device : std::as_const(m_listed))
        before.insert(device.name);
    QString chosen;
    QSet<QString> present;
    for (const NamedSerialDevice& device : listed) {
        present.insert(device.name);
        // Devices are compared by name. If the list held ttyUSB0 and now holds ttyUSB0 and
        // ttyUSB1, then ttyUSB1 is marked new and chosen; if several came at once, the last one
        // listed is chosen.
        if (!before.contains(device.name)) {
            m_new.insert(device.name);
            chosen = device.name;
        }
    }
    // A device that went away loses its mark, and counts as new again when it returns.
    m_new.intersect(present);
    m_listed = listed;
    ShowDevices(chosen);
}

void CLineChooser::ShowDevices(const QString& chosen)
{
    // Read before clear() deletes the items; the name is copied out for the same reason.
    const QTreeWidgetItem* current = m_devices->currentItem();
    // A device that just came is the one chosen; else the selection stays where it was, or on
    // the current line when the chooser opens.
    const QString selected = !chosen.isEmpty() ? chosen : current ? current->data(NameColumn, Qt::UserRole).toString() : Line();
    // Clearing the list and setting the current item both change the selection. While this is set
    // DevicePicked ignores that, so a rebuild does not overwrite what the user typed.
    m_listing = true;
    m_devices->clear();
    QTreeWidgetItem* select = nullptr;
    for (const NamedSerialDevice& device : std::as_const(m_listed)) {
        const bool isNew = m_new.contains(device.name);
        auto* item = new QTreeWidgetItem(m_devices);
        item->setText(NameColumn, isNew ? tr("%1 (new)").arg(device.name) : device.name);
        // The plain name is kept beside the shown text, which may carry the "(new)" mark and could
        // not be used as an address.
        item->setData(NameColumn, Qt::UserRole, device.name);
        item->setText(PathColumn, device.info.path == device.name ? QString() : device.info.path);
        item->setText(DescriptionColumn, device.info.description);
        item->setText(MakerColumn, device.info.manufacturer);
        item->setText(SerialNumberColumn, device.info.serialNumber);
        if (isNew) {
            QFont bold = item->font(NameColumn);
            bold.setBold(true);
            for (int column = 0; column < ColumnCount; ++column)
                item->setFont(column, bold);
        }
        // The wanted line may be given as a name or as a path, so either one finds the device; the
        // first match wins.
        if (!select && (device.name == selected || device.info.path == selected))
            select = item;
    }
    if (select)
        m_devices->setCurrentItem(select);
    m_listing = false;
    // The pick was ignored during the rebuild, so a device that just came is put in the address
    // here. Without a new device the address stays as it is.
    if (!chosen.isEmpty() && select)
        DevicePicked();
}

void CLineChooser::DevicePicked()
{
    const QList<QTreeWidgetItem*> picked = m_devices->selectedItems();
    // Typing clears the selection and so also leads here, with nothing picked: the typed text must
    // stay.
    if (m_listing || picked.isEmpty())
        return;
    // Setting the text by code emits textChanged but not textEdited, so OK is updated while the
    // selection in the list is kept.
    m_address->setText(picked.first()->data(NameColumn, Qt::UserRole).toString());
    m_address->selectAll();
}

void CLineChooser::UpdateOk() { m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!Line().isEmpty() && BaudRate() > 0); }
