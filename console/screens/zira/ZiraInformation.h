#pragma once

// ZIRA INFORMATION (SYSTEM's SHIFT+F2): both ports at once, each with its
// unit, the console's role on it, the signal directions and a "Receiving"
// timer that counts while the port has a unit.

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CUIZIRAStatusListener.h"
#include "console/runtime/CHMIPeriodical.h"

#include <cstdint>
#include <string>

class CHMILayoutBuilder;

namespace zira_info {
inline constexpr double kTimerIntervalMs = 500.0;
} // namespace zira_info

// "NB-70S-3208" for an NB-70S with 32 inputs and 8 outputs, else the model name.
[[nodiscard]] std::string ZiraPeerUnitName(std::int32_t port);
// hh:mm:ss of the milliseconds.
[[nodiscard]] std::string FormatZiraReceivingTime(std::int32_t milliseconds);
// 1 while the port's peer-unit pane last drew a unit.
[[nodiscard]] std::uint8_t GetZiraUnitShown(std::int32_t port) noexcept;

class CLCDPanePeerZiraUnit : public CHMIPane, public CUIZIRAStatusListener {
public:
    // Record: position, port byte; the size is 100 x 187.
    CLCDPanePeerZiraUnit(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePeerZiraUnit>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t port);

    // Role texts: "SLAVE"/"FOH" and "ZIRA"/"SPLIT".
    [[nodiscard]] const char* RoleText() const;
    [[nodiscard]] const char* LinkText() const;
    [[nodiscard]] std::int32_t GetPort() const noexcept { return m_port; }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnZiraRefresh() override { RequestRedraw(); }
    void OnZiraPortChanged(std::int32_t port) override;

private:
    std::int32_t m_port;
};

class CLCDPaneZiraMode : public CHMIPane, public CUIZIRAStatusListener {
public:
    // Record: position, port byte; the size is 51 x 10.
    CLCDPaneZiraMode(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZiraMode>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t port);

    // "MASTER" or "SPLIT".
    [[nodiscard]] const char* ModeText() const;
    [[nodiscard]] std::int32_t GetPort() const noexcept { return m_port; }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnZiraRefresh() override { RequestRedraw(); }
    void OnZiraPortChanged(std::int32_t /*port*/) override { RequestRedraw(); }

private:
    std::int32_t m_port;
};

class CLCDPaneZiraPacketError : public CHMIPane, public CUIZIRAStatusListener, public CHMIPeriodical {
public:
    // Record: position, port byte, an unused byte, background colour byte; the size is 63 x 44.
    CLCDPaneZiraPacketError(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZiraPacketError>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t port,
                            std::uint8_t unused, std::uint8_t back);

    [[nodiscard]] std::int32_t GetElapsed() const noexcept { return m_elapsed; }
    [[nodiscard]] std::int32_t GetPort() const noexcept { return m_port; }
    // Whether the timer is drawn now.
    [[nodiscard]] bool IsShown() const;
    void OnPeriodic(std::int32_t ticks) override;
    void DrawSelf(CHMIGraphPort& port) override;
    void OnZiraRefresh() override { RequestRedraw(); }
    void OnZiraPortChanged(std::int32_t port) override;

private:
    std::int32_t m_port;
    std::uint8_t m_back;
    std::int32_t m_elapsed = 0;
};
