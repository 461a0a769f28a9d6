#pragma once

// T-WEAVE: sixteen sources, each with an input channel and a MAX and MIN
// level. A source button on a T-WEAVE tab names its source in
// CurrentTWeaveSourceAddr and opens "T-WEAVE SOURCE CHANNEL", whose radios,
// information pane and SEL keys all work on that address.

#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CPrmListenerSys.h"
#include "console/surface/CUICtrlPrm.h"
#include "console/surface/CUIPanelLayer.h"

#include <cstdint>

class CHMIFKeyCmdr;
class CHMIGraphPort;
class CHMICtrlLock;

namespace tweave {
inline constexpr int kSourceCount = 16;
inline constexpr int kSourcesPerTab = 8;
inline constexpr int kLastChannel = 31;
inline constexpr std::int32_t kNone = -1;
inline constexpr std::uint32_t kOn = 0x1700001E;
inline constexpr std::uint32_t kChannel = 0x1700001F;
inline constexpr std::uint32_t kMaxLevel = 0x17000020;
inline constexpr std::uint32_t kMinLevel = 0x17000021;
// A parameter of source s (0-15): the source is the sub-index.
[[nodiscard]] constexpr std::uint32_t SourcePrm(std::uint32_t param, int source) noexcept
{
    return param | (static_cast<std::uint32_t>(source) << 8);
}
} // namespace tweave

// The source being assigned: set by a source button before its popup is built.
[[nodiscard]] SPrmOfstAddr& CurrentTWeaveSourceAddr() noexcept;
// The source number (0-15) CurrentTWeaveSourceAddr names.
[[nodiscard]] int CurrentTWeaveSource() noexcept;

// The popup's layout (set by the REMOTE screens; null outside their life) and
// the lock every T-WEAVE control carries.
void SetTWeaveSourcePopup(const CHMILayout* layout, CHMICtrlLock* lock) noexcept;

// "SOURCE" and the number data + 1, centred on the pane's position, pen 34 on 67.
void DrawTWeaveSourceNumber(CHMIPane& pane, CHMIGraphPort& port, std::int32_t data);
// The popup's heading: "SOURCE" and the current source's number in a 126 x 40 box.
void DrawCurrentSourceNumber(CHMIPane& pane, CHMIGraphPort& port, std::int32_t data);
// SELECT NONE: -1 into the current source unless the lock refuses (then not handled).
bool SelectNoneTWeaveSource(std::intptr_t argument, CHMIFKeyCmdr* commander);

// A source's button: its channel's caption (or "NONE"), following renames;
// pressed, it opens the source popup over its own source.
class CLCDCrsBtnSelSrcTWeave : public CLCDCrsPUWinBtnLF {
public:
    CLCDCrsBtnSelSrcTWeave(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsBtnSelSrcTWeave>(stream, parent);
    }

    void DrawCaption(CHMIGraphPort& port) override;
    // Names the button's source as the current one, then gives the popup.
    [[nodiscard]] const CHMILayout* GetPopupScript() override;

private:
    CPrmListenerChName m_name{this};
};

// The control of the popup's radios: the current source, whatever its stream word says.
class CUICtrlPrmSysTargetTWeaveSrc : public CUICtrlPrmSys {
public:
    CUICtrlPrmSysTargetTWeaveSrc(CHMICtrlHolder* holder, CDataStream& stream);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// "Current Assign": the channel of the current source, or "NONE".
class CLCDPaneInfoTWeaveSrc : public CLCDPaneInfoBox {
public:
    CLCDPaneInfoTWeaveSrc(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneInfoTWeaveSrc>(stream, parent);
    }

    void DrawContent(CHMIGraphPort& port) override;
    void OnSourceChanged();
    [[nodiscard]] std::int32_t GetSourceValue() { return m_source.Read(); }
    [[nodiscard]] const CPrmListenerChName& GetName() const noexcept { return m_name; }

private:
    class CSourceListener : public CPrmListenerSys {
    public:
        explicit CSourceListener(CLCDPaneInfoTWeaveSrc& owner) noexcept : CPrmListenerSys(&owner), m_owner(owner) {}
        void OnValueChanged() override
        {
            m_owner.OnSourceChanged();
            CPrmListenerSys::OnValueChanged();
        }

    private:
        CLCDPaneInfoTWeaveSrc& m_owner;
    };

    CPrmListenerChName m_name{this};
    CSourceListener m_source{*this};
};

// "T-WEAVE SOURCE CHANNEL": while it is the active window a SEL key assigns
// the strip's input channel (again: none), and the assigned strip's SEL LED blinks.
class CLCDWinPopupSelSrcTWeave : public CLCDWindowPopup2, public CUIPanelChSelAssigner {
public:
    explicit CLCDWinPopupSelSrcTWeave(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    [[nodiscard]] CUIPanelChSelHandler* GetSelHandler() override { return this; }
    // Input channel i for 0 <= i <= 48, none otherwise.
    [[nodiscard]] CTargetCh TargetOfValue(std::int32_t value) override;
    // Input channels only; -1 when it was the assigned one.
    void AssignTarget(const CTargetCh& target, bool same) override;
};
