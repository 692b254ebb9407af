#pragma once
// A pseudo-terminal pair standing in for a serial device: the program opens the slave path,
// the test or demo writes into the master.

#include <string>

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return m_master >= 0; }
    const std::string& slavePath() const { return m_slavePath; }

    // Writes all bytes into the master side; answers whether every byte went out.
    bool write(const void* data, std::size_t size);
    bool write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }

    // Closes both ends: the device vanishes for whoever holds the slave open.
    void close();

    // Bytes written into the master and not yet read from the slave side.
    int pendingOnSlave() const;

    // The line rate the terminal is set to (whoever set it), in baud; -1 when closed.
    int lineRate() const;

private:
    int m_master = -1;
    int m_slave = -1;  // kept open so the master never sees a hang-up between readers
    std::string m_slavePath;
};
