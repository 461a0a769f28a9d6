#pragma once

// The REMOTE settings: six tab windows under one title (MIDI, USB MIDI,
// T-WEAVE 1-8, T-WEAVE 9-16, RS-232C, WIRELESS LAN), the tab memory that
// SYSTEM's REMOTE key opens, and the cursor memory of each tab.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/hmi/CHMIStream.h"
#include "console/screens/remote/RemotePanes.h"

#include <array>
#include <cstdint>
#include <initializer_list>

class CHMILayoutBuilder;
class CLCDDrawObjects;

namespace remote_screen {
enum ETab : int { kMidi, kUsbMidi, kTWeave1, kTWeave9, kRs232c, kWirelessLan, kTabCount };
inline constexpr std::uint32_t kDeviceId = 0x1700001B;
inline constexpr std::uint32_t kSend = 0x17000019;
inline constexpr std::uint32_t kReceive = 0x1700001A;
inline constexpr std::uint32_t kOutThru = 0x1700001C;
inline constexpr std::uint32_t kRs232cRate = 0x1700001D;
// A port's option of the SEND or RECEIVE array: index byte the port, sub-index the option.
[[nodiscard]] constexpr std::uint32_t PortOption(std::uint32_t base, int port, int option) noexcept
{
    return base | (static_cast<std::uint32_t>(port) << 16) | (static_cast<std::uint32_t>(option) << 8);
}
} // namespace remote_screen

class CRemoteScreens : public common::CurrentInstance<CRemoteScreens> {
public:
    explicit CRemoteScreens(const CLCDDrawObjects& objects);
    ~CRemoteScreens();
    CRemoteScreens(const CRemoteScreens&) = delete;
    CRemoteScreens& operator=(const CRemoteScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetTab(int tab) const noexcept { return m_tabs.GetEntry(tab); }
    [[nodiscard]] CUITabWindowMemorizer& GetTabs() noexcept { return m_tabs; }
    [[nodiscard]] const CHMILayout* GetTWeavePopup() const noexcept { return &m_tweavePopup; }

private:
    struct STabScripts {
        CHMIDrawScriptData window; // the window's own drawing
        CHMIDrawScriptData frame;  // the same, drawn again by the frame that covers the client area
    };

    void WriteScripts(const CLCDDrawObjects& objects);
    // A drawing of a tab's window script and where it goes.
    struct SScriptPart {
        const SHMIDrawScript* script;
        SPoint16 at;
    };
    void WriteTabScript(int tab, std::initializer_list<SScriptPart> parts);
    void WriteSharedKeys();
    // The frame every tab shares around its controls (writes the window and the frame's children).
    void BeginTab(CHMILayoutBuilder& b, int tab);
    void EndTab(CHMILayoutBuilder& b, int tab);
    void WriteMidi(int tab, int port);
    void WriteRs232c();
    void WriteWirelessLan();
    void WriteTWeave(int tab, int firstSource);
    void WriteTWeavePopup(const CLCDDrawObjects& objects);
    void DeviceId(CHMILayoutBuilder& b);

    CHMIDrawScriptData m_selBox;
    CHMIDrawScriptData m_common;
    CHMIDrawScriptData m_sourceGrid;
    std::array<STabScripts, remote_screen::kTabCount> m_scripts;
    std::array<CHMILayout, remote_screen::kTabCount> m_layouts;
    std::array<SHMICrsMemory, remote_screen::kTabCount> m_cursorMemory; // WIRELESS LAN uses none
    CHMILayout m_sharedKeys;
    CHMIDrawScriptData m_tweavePopupScript;
    CHMILayout m_tweavePopup;
    CUIValueFormatterDeviceID m_deviceIdFormatter;
    CUITabWindowMemorizer m_tabs;
};
