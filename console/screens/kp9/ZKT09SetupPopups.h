#pragma once

// The small popups of the KP-9 setup screens: KP-9 PREFERENCES, ENGINEER'S
// MONITOR SETUP, the two NAME EDIT popups (the selected unit's and the
// engineer's monitor's, with the switch that makes the unit blink its LEDs)
// and ARRANGE UNIT, with the panes only they use.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIPane.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CPrmListenerVar.h"
#include "console/screens/kp9/ZKT09Controls.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09Setup.h"

#include <cstdint>
#include <memory>
#include <string>

class CHMIFKeyCmdr;
class CHMIWindow;

namespace kp9 {
inline constexpr int kUnitNameLength = 8;
inline constexpr std::int32_t kBlinkCommand = 4;
inline constexpr prm::Address kLineOutSource = 0x10000000;
inline constexpr std::int32_t kLineOutPhones = 2;
inline constexpr prm::Address kMonitorOnly = 0x17000031;
inline constexpr std::int32_t kEngMonReleased = -2;
inline constexpr std::size_t kUnitImageSize = 2042;
} // namespace kp9

// The blink switch both NAME EDIT popups share (0 at start, 1 = blink) and
// the arrange destination row; both keep their value between openings.
[[nodiscard]] char& ZKT09BlinkSwitch() noexcept;
[[nodiscard]] std::int16_t& ZKT09ArrangeRow() noexcept;

// The engineer's monitor unit as the popups name it: always on port B.
struct SZKT09Unit {
    int port = -1;
    int unit = -1;
    [[nodiscard]] bool IsValid() const noexcept { return port >= 0 && port <= 1 && unit >= 0 && unit <= 127; }
    bool operator==(const SZKT09Unit&) const = default;
};
[[nodiscard]] SZKT09Unit SelectedZKT09Unit();
[[nodiscard]] SZKT09Unit EngMonZKT09Unit();

// Makes a unit blink its LEDs while the blink switch is on: it follows its
// unit and the switch, and a unit reporting its indicator turns the switch
// to that value. Record: position.
class CLCDPaneZKT09Indicator : public CHMIPane, public CPrmListenerVar<char>, public CZKT09IndicatorListener {
public:
    CLCDPaneZKT09Indicator(CDataStream& stream, CHMIPane* parent);
    ~CLCDPaneZKT09Indicator() override;
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& /*port*/) override {}
    // The blink switch changed.
    void OnValueChanged() override { SendBlink(Read()); }
    void OnIndicator(int port, int unit, std::int32_t value) override;

    // The unit to blink, as it stands now.
    [[nodiscard]] virtual SZKT09Unit GetIndicatorUnit() = 0;
    // Unit command 4 with the value to the pane's unit, when it has one.
    void SendBlink(std::int32_t value);
    // The unit may have changed: a blinking old unit stops, the new one starts.
    void Reidentify();
    [[nodiscard]] SZKT09Unit GetUnit() const noexcept { return m_unit; }

private:
    SZKT09Unit m_unit;
};

class CLCDPaneSelZKT09Indicator : public CLCDPaneZKT09Indicator, public CTargetZKT09Listener {
public:
    CLCDPaneSelZKT09Indicator(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelZKT09Indicator>(stream, parent);
    }
    using CHMIPane::WriteRecord;
    [[nodiscard]] SZKT09Unit GetIndicatorUnit() override { return SelectedZKT09Unit(); }
    void OnTargetChanged() override { Reidentify(); }
};

class CLCDPaneEngMonZKT09Indicator : public CLCDPaneZKT09Indicator {
public:
    CLCDPaneEngMonZKT09Indicator(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneEngMonZKT09Indicator>(stream, parent);
    }
    using CHMIPane::WriteRecord;
    [[nodiscard]] SZKT09Unit GetIndicatorUnit() override { return EngMonZKT09Unit(); }

private:
    class CWatch : public CPrmListenerSys {
    public:
        explicit CWatch(CLCDPaneEngMonZKT09Indicator& pane) noexcept : m_pane(pane) {}
        void OnValueChanged() override { m_pane.Reidentify(); }

    private:
        CLCDPaneEngMonZKT09Indicator& m_pane;
    };
    CWatch m_watch{*this};
};

// The version words of the engineer's monitor unit.
class CLCDPaneEngMonZKT09VersionBase : public CLCDPaneZKT09Version {
public:
    CLCDPaneEngMonZKT09VersionBase(CDataStream& stream, CHMIPane* parent, const char* label, int offset);
    [[nodiscard]] int GetPort() override { return EngMonZKT09Unit().port; }
    [[nodiscard]] int GetUnit() override { return EngMonZKT09Unit().unit; }

private:
    class CWatch : public CPrmListenerSys {
    public:
        explicit CWatch(CHMIPane& pane) noexcept : m_pane(pane) {}
        void OnValueChanged() override { m_pane.RequestRedraw(); }

    private:
        CHMIPane& m_pane;
    };
    CWatch m_watch{*this};
};

template <int Offset>
class CLCDPaneEngMonZKT09VersionOf : public CLCDPaneEngMonZKT09VersionBase {
public:
    CLCDPaneEngMonZKT09VersionOf(CDataStream& stream, CHMIPane* parent)
        : CLCDPaneEngMonZKT09VersionBase(stream, parent, Offset == kp9::kSysVersionOffset ? "System:" : "Panel:",
                                         Offset)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneEngMonZKT09VersionOf>(stream, parent);
    }
    using CHMIPane::WriteRecord;
};
using CLCDPaneZKT09EngMonSysVersion = CLCDPaneEngMonZKT09VersionOf<kp9::kSysVersionOffset>;
using CLCDPaneZKT09EngMonPanelVersion = CLCDPaneEngMonZKT09VersionOf<kp9::kPanelVersionOffset>;

// The 8-character unit name entry: it starts with the unit's name, blanks
// for its empty characters.
class CLCDCrsZKT09NameEdit : public CLCDCrsNameEditGen {
public:
    CLCDCrsZKT09NameEdit(CDataStream& stream, CHMIPane* parent)
        : CLCDCrsNameEditGen(stream, parent, kp9::kUnitNameLength)
    {
    }
    using CLCDCrsNameEdit::WriteRecord;
    void LoadText(char* buffer, int length) override;
    // The unit named, fixed when the entry is built.
    [[nodiscard]] SZKT09Unit GetNamedUnit() const noexcept { return m_unit; }
    // The entry's 8 characters go to the unit's name; false when nothing was written.
    bool Store();

protected:
    [[nodiscard]] virtual SZKT09Unit Identify() = 0;

private:
    SZKT09Unit m_unit;
};

class CLCDCrsSelZKT09NameEdit : public CLCDCrsZKT09NameEdit {
public:
    using CLCDCrsZKT09NameEdit::CLCDCrsZKT09NameEdit;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelZKT09NameEdit>(stream, parent);
    }

protected:
    [[nodiscard]] SZKT09Unit Identify() override { return SelectedZKT09Unit(); }
};

class CLCDCrsEngMonZKT09NameEdit : public CLCDCrsZKT09NameEdit {
public:
    using CLCDCrsZKT09NameEdit::CLCDCrsZKT09NameEdit;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsEngMonZKT09NameEdit>(stream, parent);
    }

protected:
    [[nodiscard]] SZKT09Unit Identify() override { return EngMonZKT09Unit(); }
};

// The arrange destination: a row number of the selected unit's port that
// steps within the listed units and is kept in the destination cell.
// Record: position.
class CLCDCrsSelZKT09Number : public CLCDPaneSelZKT09Number, public CLCDCursorFrame {
public:
    CLCDCrsSelZKT09Number(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelZKT09Number>(stream, parent);
    }
    using CHMIPane::WriteRecord;
    void DrawSelf(CHMIGraphPort& port) override;
    bool StepValue(std::int32_t step, std::int32_t extra) override;
    bool OnKeyDown(std::int32_t key) override;
    void OnStateChanged() override;
    void OnTargetChanged() override;
    [[nodiscard]] int GetValue() const noexcept { return m_value; }

private:
    int m_value = 0;
    int m_port = 0;
};

// A selected-unit control that writes nothing: a change only reaches its
// change callback.
class CUICtrlPrmSelZKT09Dummy : public CUICtrlPrmSelZKT09 {
public:
    using CUICtrlPrmSelZKT09::CUICtrlPrmSelZKT09;
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    void SetRaw(std::int32_t /*raw*/) override {}
};

// The window that owns a soft key (null without one).
[[nodiscard]] CHMIWindow* ZKT09KeyOwner(CHMIFKeyCmdr* commander);
// A copy of the selected unit's image with image sections reset goes back
// whole (a bulk of kind 4) or as its mix part (kind 0); false without a unit.
bool ResetSelectedZKT09Sections(std::uint32_t sections, bool wholeImage);

// Soft-key and confirmation actions.
namespace kp9_setup {
// PHONES chosen: asks, and writes 2 to LINE OUT SOURCE only on CHANGE.
void AskPhones(CHMIControl* control, std::int32_t index);
bool WritePhones(std::intptr_t argument, CHMIFKeyCmdr* commander);
// RESET of PREFERENCES: asks, then the unit's whole image with its preferences at their defaults.
bool AskResetPreferences(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ResetPreferences(std::intptr_t argument, CHMIFKeyCmdr* commander);
// RELEASE ENG MON: asks (when there is a monitor), then -2 to 0x1700003C; port B only.
bool AskReleaseEngMon(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ReleaseEngMon(std::intptr_t argument, CHMIFKeyCmdr* commander);
// OK of NAME EDIT and ARRANGE UNIT; the popup closes whatever the result.
bool StoreUnitName(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ArrangeUnit(std::intptr_t argument, CHMIFKeyCmdr* commander);
} // namespace kp9_setup

// The popups' streams; they fill the MANAGER's page seams and SETUP's PREF.
class CZKT09SetupPopups : public common::CurrentInstance<CZKT09SetupPopups> {
public:
    CZKT09SetupPopups();
    ~CZKT09SetupPopups();
    CZKT09SetupPopups(const CZKT09SetupPopups&) = delete;
    CZKT09SetupPopups& operator=(const CZKT09SetupPopups&) = delete;

    enum EPopup : int { kPreferences, kEngMonSetup, kNameEdit, kEngMonNameEdit, kArrange, kCount };
    [[nodiscard]] const CHMILayout* GetLayout(EPopup popup) const noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};
