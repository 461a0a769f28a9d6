#pragma once

// The version pane of the SYSTEM screen: console kind and model, system
// version (with the build number when there is one), panel version and the
// state of the lithium battery. It follows the console model information.

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CUIModelInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// One text of the pane: its left end, or with `right` its right end, at (x, y).
struct SVersionInfoText {
    std::int16_t x;
    std::int16_t y;
    std::string text;
    bool right = false;
};

class CLCDPaneVersionInfo : public CHMIPaneRect, public CUIModelInfoListener {
public:
    static constexpr std::uint16_t kUnknownVersion = 0xFFFF;

    // Record: position, size. The fields are read from the model information now.
    CLCDPaneVersionInfo(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneVersionInfo>(stream, parent);
    }

    void DrawSelf(CHMIGraphPort& port) override;
    // The model changed: the fields again, then a redraw.
    void OnModelChanged() override;

    // What the pane shows, in drawing order.
    [[nodiscard]] std::vector<SVersionInfoText> Texts() const;

    [[nodiscard]] std::uint16_t GetSystemVersion() const noexcept { return m_systemVersion; }
    [[nodiscard]] std::uint16_t GetBuildNumber() const noexcept { return m_buildNumber; }
    [[nodiscard]] std::uint16_t GetPanelVersion() const noexcept { return m_panelVersion; }
    [[nodiscard]] bool GetBatteryState() const noexcept { return m_battery; }

private:
    void ReadModelInfo();

    std::uint16_t m_systemVersion = kUnknownVersion;
    std::uint16_t m_buildNumber = 0;
    std::uint16_t m_panelVersion = kUnknownVersion;
    bool m_battery = true;
    int m_modelCode = 2;
};

// A version word as four characters, one per hexadecimal digit (0x30 + d),
// with a point after the first: 0x1500 "1.500", 0xFFFF "?.???".
[[nodiscard]] std::string FormatVersionWord(std::uint16_t word);
