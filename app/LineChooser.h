#pragma once
// The line chooser: which line COM1 reads, at which rate and framing. It opens on the current
// line, with the serial devices present listed as they come and go; the device list, the rate and
// the framing, and how its bytes are taken as samples, are a Tab away, Enter takes the line and Esc leaves everything as it was. What the
// user typed stays until a device is picked in the list.

#include <QDialog>
#include <QSet>
#include <functional>

#include "acquisition/SampleFormat.h"
#include "app/NamedSerialDevices.h"
#include "platform/SerialFraming.h"

class QComboBox;
class QDialogButtonBox;
class QSpinBox;
class QLineEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

using SerialDeviceSource = std::function<QList<NamedSerialDevice>()>;

class CLineChooser : public QDialog {
    Q_OBJECT

public:
    // Lists the devices devices answers, now and every RELIST_MS while the chooser shows.
    CLineChooser(const QString& line, qint32 baudRate, const platform::SerialFraming& framing, const SampleFormatSettings& format,
                 SerialDeviceSource devices, QWidget* parent = nullptr);

    // The line and rate chosen (see LineForAddress); OK is live only while both are whole.
    QString Line() const;
    qint32 BaudRate() const;
    platform::SerialFraming Framing() const;
    SampleFormatSettings Format() const;

    // Lists the devices again. A device that was not there before is marked new and chosen.
    void ListDevices();

    static constexpr int RELIST_MS = 1000;
    static constexpr qint32 MAX_BAUD_RATE = 20000000;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowDevices(const QString& chosen);
    // A device picked in the list (arrows, click) is the line; the list's own moves are not.
    void DevicePicked();
    QComboBox* FramingBox(const char* name, const QStringList& choices, int chosen);
    void UpdateOk();

    SerialDeviceSource m_source;
    QList<NamedSerialDevice> m_listed;
    QSet<QString> m_new;  // devices that came while the chooser was open, by name
    bool m_listing = false;  // the list is being filled: its selection is not the user's
    QTimer* m_relist;
    QLineEdit* m_address;
    QTreeWidget* m_devices;
    QComboBox* m_rate;
    QComboBox* m_dataBits;
    QComboBox* m_parity;
    QComboBox* m_stopBits;
    QComboBox* m_flow;
    QComboBox* m_format;
    QSpinBox* m_channels;
    QDialogButtonBox* m_buttons;
};
