#pragma once

// The small pieces only the REMOTE tabs use: the "value + 1" formatter of
// the MIDI device id and the pane that names the selected serial port.

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CUIValueFormatter.h"
#include "console/runtime/CTargetSerialPortServer.h"

#include <cstdint>
#include <span>

// The value + 1 in decimal, without padding.
class CUIValueFormatterValuePlus1 : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
};

// The device id (0-31 shown as 1-32): two digits wide.
class CUIValueFormatterDeviceID : public CUIValueFormatterValuePlus1 {
public:
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// Names the serial port MIDI and RS-232C use; redrawn whenever the selection changes.
class CLCDPaneSerialPortInfo : public CHMIPaneRect, public CTargetSerialPortListener {
public:
    static constexpr const char* kText = "MIDI";

    // Record: position, size.
    CLCDPaneSerialPortInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSerialPortInfo>(stream, parent);
    }

    void DrawSelf(CHMIGraphPort& port) override;
    void OnSerialPortChanged() override { RequestRedraw(); }
};
