#pragma once

// What every KP-9 screen shares: the 144-step group-level stepper, the LED
// ring steps of the KP-9 dials, the texts of unit numbers and counts, the
// panes that show the selected unit, and the soft-key actions on the
// selected unit and on every listed unit of its port.

#include "console/hmi/CHMIPane.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/kp9/CPrmListenerZKT09.h"
#include "console/lcd/CUIValueStepperTable.h"
#include "console/lcd/CUIZIRAStatusListener.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

class CHMIFKeyCmdr;
class CHMIGraphPort;
class CHMIScrollList;

namespace kp9 {
inline constexpr std::size_t kLevelSteps = 144;
inline constexpr int kPortB = 1;
// Unit id under which the offline virtual unit sits on port B.
inline constexpr int kVirtualUnit = 1;
inline constexpr prm::Address kEngMonUnit = 0x1700003C;
inline constexpr prm::Address kDisplayed = 0x1700003A;
inline constexpr prm::Address kUnitName = 0x50000000;
inline constexpr prm::Address kCurrentMemory = 0x50000001;
inline constexpr prm::Address kMemorySafe = 0x50000004;
inline constexpr prm::Address kMute = 0x28000005;
inline constexpr prm::Address kPortMask = 1u << 19;
inline constexpr prm::Address kUnitMask = 0x7Fu << 20;
// The unit icon: 43 pixels wide, two pictures of 26 rows (unmuted above).
inline constexpr std::int16_t kIconWidth = 43;
inline constexpr std::int16_t kIconRows = 26;
} // namespace kp9

// The group-level table: 144 levels in 0.1 dB, minus infinity first, 0 dB at
// 97, +20 dB at 143; its first 128 levels are the console's.
[[nodiscard]] std::span<const std::int16_t, kp9::kLevelSteps> ZKT09LevelTable() noexcept;
// The stepper of the KP-9 group levels over that table.
[[nodiscard]] CUIValueStepperLevelTbl& ZKT09LevelStepper() noexcept;

// The dial kinds whose LED ring follows a table of bounds.
enum class EZKT09Dial : std::uint8_t { kGroupLevel, kReverbSend, kPan, kEqGain, kEqFreq };
// The lit LED (0-12) of a dial kind for a raw value: the first step whose
// bound the value stays under, else 12. The pan dial counts from centre 64.
[[nodiscard]] int ZKT09LedStep(EZKT09Dial dial, std::int32_t value) noexcept;
// The dial's reference value: its mark is drawn while the value equals it.
[[nodiscard]] std::int32_t ZKT09DialReference(EZKT09Dial dial) noexcept;

// "%d unit", with an s after counts above 1.
[[nodiscard]] std::string ZKT09UnitCountText(int count);
// A list number (row + 1): 2 digits below 100, else 3; the x where it starts
// in a pane whose 2-digit numbers stand `inset` pixels in.
[[nodiscard]] std::string ZKT09ListNumberText(int row);
// A one-pixel vertical line in the port's colours; a text with its top left at (x, y).
void DrawZKT09VLine(CHMIGraphPort& port, int x, int top, int bottom);
void DrawZKT09Text(CHMIGraphPort& port, int x, int y, const std::string& text);
// A unit name as drawn: the listener's characters up to the first 0.
[[nodiscard]] std::string ZKT09NameText(const CPrmListenerZKT09Name& listener);
[[nodiscard]] int ZKT09ListNumberX(int row, int inset) noexcept;

// A KP-9 address moved onto a unit: port bit and unit bits replaced.
[[nodiscard]] constexpr prm::Address ZKT09OnUnit(prm::Address address, int port, int unit) noexcept
{
    return (address & ~(kp9::kPortMask | kp9::kUnitMask)) | (static_cast<prm::Address>(port & 1) << 19) |
           (static_cast<prm::Address>(unit & 0x7F) << 20);
}

// The engineer's monitor unit id (negative: none).
[[nodiscard]] std::int32_t GetZKT09EngMonUnit();
// Whether the link to a console is up.
[[nodiscard]] bool IsZKT09LinkOnline();

// A parameter of every listed unit of a port: on while any of them holds
// the parameter's maximum; Clear sets each one to its minimum through the
// current KP-9 store, so that each change is sent; unlisted units keep theirs.
class CZKT09AllUnitsPrm {
public:
    CZKT09AllUnitsPrm(prm::Address address, int port) noexcept : m_address(address), m_port(port) {}
    [[nodiscard]] bool IsOn() const;
    void Clear() const;
    void SetPort(int port) noexcept { m_port = port; }
    [[nodiscard]] int GetPort() const noexcept { return m_port; }

private:
    // f(store, address, minimum, maximum) for each listed unit until it answers true.
    template <class F>
    void ForEachListed(F&& f) const;

    prm::Address m_address;
    int m_port;
};

// Keys 128 and 129 of a list while the computer keyboard's shift key is
// held: the selection moves half the visible rows back or forward, and key
// repeat stops when it cannot move; true then. False for other keys and
// without shift.
bool StepZKT09ListKey(CHMIScrollList& list, std::int32_t key);

// The soft keys are built again when the key is on one of them.
void RebuildZKT09FKeys(const CHMIFKeyCmdr& key);

// Soft-key callbacks of the unit screens: the previous or next listed unit
// of the selected port becomes the selected unit; always true.
bool SelectPrevZKT09Unit(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool SelectNextZKT09Unit(std::intptr_t argument, CHMIFKeyCmdr* commander);

// The list number of the selected unit on its port, 00 while it is not
// listed: 2 digits 4 pixels in, 3 digits from the left edge. Record: position.
class CLCDPaneSelZKT09Number : public CHMIPane, public CTargetZKT09Listener, public CUIZIRAStatusListener {
public:
    static constexpr std::int16_t kWidth = 24;
    static constexpr std::int16_t kHeight = 12;
    static constexpr int kInset = 4;
    CLCDPaneSelZKT09Number(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelZKT09Number>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override { RequestRedraw(); }
    // The selected unit's row, -1 while it is not listed.
    [[nodiscard]] int GetRow() const;
};
