#pragma once
// A serial device as a Line: platform::SerialLine with the rules for devices that go away, hang
// up, or come back under a number that is now somebody else's.

#include "acquisition/Line.h"
#include "platform/SerialDevices.h"
#include "platform/SerialLine.h"

class DeviceLine : public Line {
public:
    explicit DeviceLine(LineStatus status) : Line(std::move(status)) {}

    bool open() override;
    void retry() override;
    void close() override { m_line.close(); }
    bool isOpen() const override { return m_line.isOpen(); }
    qint64 read(unsigned char* data, qint64 maxSize) override;
    void wakeOnBytes(std::function<void()> wake) override { m_line.wakeOnBytes(std::move(wake)); }

private:
    // Opens the device; false (with the cause in the status) when it did not open.
    bool openDevice(bool purge);
    // The descriptor broke: opened again when the device is still there, else gone.
    void broke();
    // The state while a device that was open is gone.
    LineFault vanishedFault() const;

    platform::SerialLine m_line;
    platform::DeviceRoute m_route;  // where the device path led when it last opened
    // The device's node went away while open: a node made again under the same name is a new one,
    // even where the file system gives it the same number, inode and (coarse) change time.
    bool m_nodeGone = false;
    quint64 m_droppedBefore = 0;  // dropped by the descriptors before the open one
};
