#pragma once

// The console link's side of the KP-9 sends: values and unit commands as
// KP-9 data sets, images, parts and memory names as KP-9 library messages
// (big-endian, as the unit takes them), requests as GET1 to the unit.
// Installed while the link exists; nothing leaves while its port is closed.

#include "console/kp9/CZKT09LinkSends.h"

class CConsoleLink;

class CZKT09LinkSender : public CZKT09LinkSends {
public:
    // Installs itself; the destructor takes itself out again.
    explicit CZKT09LinkSender(CConsoleLink& link) noexcept;
    ~CZKT09LinkSender() override;
    CZKT09LinkSender(const CZKT09LinkSender&) = delete;
    CZKT09LinkSender& operator=(const CZKT09LinkSender&) = delete;

    void SendValue(prm::Address address, std::int32_t value) override;
    void SendBulk(int port, int unit, int kind, int entry, int device) override;
    void SendMemoryName(int port, int unit, int entry, const char* name16, int device) override;
    void RequestBulk(int port, int unit, int kind, int entry) override;
    void SendUnitList(int port) override;
    void SendTransferEnd(int port, int unit) override;

private:
    CConsoleLink& m_link;
};
