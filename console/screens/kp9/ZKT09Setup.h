#pragma once

// KP-9 SETUP: the one-screen overview of the selected unit. Its row of the
// unit list and its version words, the seven front-panel knobs (display
// only), the 40 source levels as small LCD faders and the 16 group levels as
// LED dials, all bound to the selected unit. Keys 398-461 (the rows of port
// B's list) and the KP-9 SETUP user keys open it; so does the MANAGER's
// SETUP key.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CUIWindowState.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CUIDialValueConverter.h"
#include "console/lcd/CUIValueStepperTable.h"
#include "console/lcd/CUIZIRAStatusListener.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/screens/kp9/ZKT09KitPanes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CHMIFKeyCmdr;
class CHMIWindow;
class CUIActionRangeKeyHandler;
class CZKT09SetupPopups;
class CZKT09SourceAssignScreens;
class CZKT09SourceLevPanScreens;

namespace kp9 {
inline constexpr std::uint16_t kKeySetupFirst = 398;
inline constexpr std::uint16_t kKeySetupLast = 461;
inline constexpr int kSourceCount = 40;
inline constexpr prm::Address kSourceLevel = 0x0800000E;
inline constexpr prm::Address kGroupLevel = 0x30000006;
inline constexpr prm::Address kGroupSolo = 0x30000001;
inline constexpr std::int32_t kLevelIndex0dB = 97;
inline constexpr int kKnobFirstPicture = 3;
inline constexpr int kKnobLastPicture = 21;
// Where the unit keeps its two version words in its image.
inline constexpr int kSysVersionOffset = 2012;
inline constexpr int kPanelVersionOffset = 2014;
} // namespace kp9

// Knob pictures of level controls: the value index mapped onto the picture
// range, rounded by half a target step (computed the way the unit does).
class CUIDialValueCnvZKT09Vol : public CUIDialValueConverter {
public:
    constexpr CUIDialValueCnvZKT09Vol() noexcept = default;
    [[nodiscard]] std::int32_t MapToStep(std::int32_t value, std::int32_t lo, std::int32_t hi, std::int32_t first,
                                         std::int32_t last) const override;
};

// The limiter knob turns the other way: no limiting shows the first picture.
class CUIDialValueCnvZKT09Lmt : public CUIDialValueCnvZKT09Vol {
public:
    constexpr CUIDialValueCnvZKT09Lmt() noexcept = default;
    [[nodiscard]] std::int32_t MapToStep(std::int32_t value, std::int32_t lo, std::int32_t hi, std::int32_t first,
                                         std::int32_t last) const override;
};

[[nodiscard]] const CUIDialValueCnvZKT09Vol& ZKT09VolConverter() noexcept;
[[nodiscard]] const CUIDialValueCnvZKT09Lmt& ZKT09LmtConverter() noexcept;
// The console's level table as a stepper: indexes 0-127 (to +10 dB) and 0-97 (to 0 dB).
[[nodiscard]] CUIValueStepperLevelTbl& ZKT09SourceLevelStepper() noexcept;
[[nodiscard]] CUIValueStepperLevelTbl& ZKT09LevelStepperTo0dB() noexcept;

// A knob of the unit's front panel: a small dial showing pictures 3-21 that
// takes neither the mouse nor the cursor. Record: the holder's.
class CLCDPaneZKT09VolKnob : public CLCDPaneDialSS {
public:
    CLCDPaneZKT09VolKnob(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09VolKnob>(stream, parent);
    }
    [[nodiscard]] bool DialHitTest(SPoint16 /*point*/) override { return false; }
    bool HitTest(SPoint16 /*point*/) override { return false; }
};

// The 13 x 39 source fader with its 9 x 8 knob. Record: the holder's.
class CLCDPaneZKT09ChFaderV : public CLCDPaneFaderV {
public:
    CLCDPaneZKT09ChFaderV(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChFaderV>(stream, parent);
    }
};

// The same with the cursor: when its frame becomes the active one, its
// source (the index bits of its address) becomes the selected unit's
// selected source, and the frame is drawn again on the next 100 ms tick.
class CLCDCrsFaderZKT09ChV : public CLCDPaneZKT09ChFaderV, public CLCDCursorFrame, public CHMIPeriodical {
public:
    CLCDCrsFaderZKT09ChV(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsFaderZKT09ChV>(stream, parent);
    }
    void OnStateChanged() override;
    void OnPeriodic(std::int32_t ticks) override;
    // The source of the bound address (0-39), -1 without a control.
    [[nodiscard]] int GetSource();
    [[nodiscard]] bool IsJustActivated() const noexcept { return m_justActivated; }

private:
    bool m_justActivated = false;
};

// A unit's version word, 4 decimal digits with a point after the first
// ("1.003"); none when the unit has no image (ids outside 0-127).
[[nodiscard]] std::optional<std::uint16_t> ZKT09VersionWord(int port, int unit, int offset);
[[nodiscard]] std::string ZKT09VersionText(std::uint16_t word);

// A label and the version word of one unit after it, font 14 proportional,
// pen 34 on 0. Record: position.
class CLCDPaneZKT09Version : public CHMIPane {
public:
    static constexpr std::int16_t kWidth = 110;
    static constexpr std::int16_t kHeight = 14;
    CLCDPaneZKT09Version(CDataStream& stream, CHMIPane* parent, const char* label, int offset);
    void DrawSelf(CHMIGraphPort& port) override;
    // The drawn text: the label alone, or the label, a blank and the version.
    [[nodiscard]] std::string GetText();
    [[nodiscard]] virtual int GetPort() = 0;
    [[nodiscard]] virtual int GetUnit() = 0;

private:
    const char* m_label;
    int m_offset;
};

// The selected unit's version word.
class CLCDPaneSelZKT09VersionBase : public CLCDPaneZKT09Version, public CTargetZKT09Listener {
public:
    CLCDPaneSelZKT09VersionBase(CDataStream& stream, CHMIPane* parent, const char* label, int offset);
    void OnTargetChanged() override { RequestRedraw(); }
    [[nodiscard]] int GetPort() override;
    [[nodiscard]] int GetUnit() override;
};

template <int Offset>
class CLCDPaneSelZKT09VersionOf : public CLCDPaneSelZKT09VersionBase {
public:
    CLCDPaneSelZKT09VersionOf(CDataStream& stream, CHMIPane* parent)
        : CLCDPaneSelZKT09VersionBase(stream, parent, Offset == kp9::kSysVersionOffset ? "System:" : "Panel:", Offset)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelZKT09VersionOf>(stream, parent);
    }
    using CHMIPane::WriteRecord;
};
using CLCDPaneZKT09SelSysVersion = CLCDPaneSelZKT09VersionOf<kp9::kSysVersionOffset>;
using CLCDPaneZKT09SelPanelVersion = CLCDPaneSelZKT09VersionOf<kp9::kPanelVersionOffset>;

// The screens SETUP's soft keys open; each answers none until its screen
// exists (GROUP MIX is the MANAGER page table's kGroupMix).
enum class EZKT09SetupPage : std::uint8_t { kSourceLevPan, kSourceAssign, kGroupMix, kPreferences, kCount };
using ZKT09SetupPageGetter = const CHMILayout* (*)();
void SetZKT09SetupPageLayout(EZKT09SetupPage page, ZKT09SetupPageGetter getter) noexcept;
// Soft-key callback: opens the page over the key's window; always true.
bool OpenZKT09SetupPageKey(std::intptr_t page, CHMIFKeyCmdr* commander);

// The SETUP window: the toolkit's keys first; a panel SEL or SOLO key it
// leaves that would open the channel's display presses the CH DISPLAY
// screen key. The key itself stays unhandled.
class CLCDWinPopupZKT09Overview : public CLCDWinPopupSelZKT09 {
public:
    static constexpr std::int32_t kChDisplayKey = 257;
    explicit CLCDWinPopupZKT09Overview(CDataStream& stream) : CLCDWinPopupSelZKT09(stream) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    bool OnKeyDown(std::int32_t key) override;
    // Opened by any opener: the state server hears of it.
    void OnOpened() override;
    // Whether a panel channel key opens the channel's display from here.
    [[nodiscard]] static bool OpensChannelDisplay(std::int32_t key);
};

// SETUP's stream, its single-instance opener with its state server and
// cursor memory, and keys 398-461.
class CZKT09SetupScreens : public common::CurrentInstance<CZKT09SetupScreens> {
public:
    CZKT09SetupScreens();
    ~CZKT09SetupScreens();
    CZKT09SetupScreens(const CZKT09SetupScreens&) = delete;
    CZKT09SetupScreens& operator=(const CZKT09SetupScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetLayout() const noexcept;
    [[nodiscard]] CLCDUniWindowWithState& Window() noexcept { return m_window; }
    [[nodiscard]] CUIWindowStateServer& State() noexcept { return m_state; }
    // Key 398 + n: the key of the unit shown closes the open window; else
    // port B's unit in row n is selected and the window opens. A row
    // without a unit does nothing.
    bool OnUnitKey(std::uint16_t code);
    // Opens or raises the window over an opener; false when it did not open.
    bool Open(CHMIWindow* opener);

private:
    struct SData;
    std::unique_ptr<SData> m_data;
    CUIWindowStateServer m_state;
    CLCDUniWindowWithState m_window;
    std::unique_ptr<CUIActionRangeKeyHandler> m_keys;
    std::unique_ptr<CZKT09SetupPopups> m_popups;
    std::unique_ptr<CZKT09SourceAssignScreens> m_assign;
    std::unique_ptr<CZKT09SourceLevPanScreens> m_levPan;
};
