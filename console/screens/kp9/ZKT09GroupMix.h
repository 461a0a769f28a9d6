#pragma once

// GROUP MIX: the 16 group mixes of the selected unit in two tab windows
// (groups 1-8 and 9-16), each with a normal and an EQ view that share one
// switch. RESET sets all 16 groups (their names kept) and the unit's reverb
// settings to their defaults and sends the mix part to the unit once.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/params/CPrmListenerVar.h"

#include <cstdint>
#include <memory>

class CHMIFKeyCmdr;
class CHMIWindow;

// The unit's groups and reverb at their defaults, the names kept, written
// back through the current store; false without such a unit slot.
bool ResetZKT09GroupMix(int port, int unit);

// F7 RESET: asks first, then resets the selected unit's group mix.
bool ZKT09GroupMixResetKey(std::intptr_t argument, CHMIFKeyCmdr* commander);

// ---- the GROUP MIX windows ---------------------------------------------------------------------

// The group block of a GROUP MIX window: the normal columns while the EQ
// view flag is 0, the EQ columns while it is 1; a change of the flag
// rebuilds the columns and the soft keys. Record: position, size, the
// normal layout, the EQ layout.
class CLCDPanePrmBlkGrpMix : public CLCDPanePrmBlk, public CPrmListenerVar<char> {
public:
    CLCDPanePrmBlkGrpMix(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkGrpMix>(stream, parent);
    }
    using CLCDPanePrmBlk::WriteRecord;

    // 2 in the EQ view, else 1.
    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override { return LayoutOfTwoModes(); }
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    void OnValueChanged() override { OnEqEditChanged(); }
    void OnEqEditChanged();
};

// A group's SOLO button: focusing it makes its group (the index bits of its
// parameter) the selected unit's selected group.
class CLCDCrsVImgBtnZKT09Grp : public CLCDCrsVImgBtn2S {
public:
    using CLCDCrsVImgBtn2S::CLCDCrsVImgBtn2S;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsVImgBtnZKT09Grp>(stream, parent);
    }
    void OnStateChanged() override;
    // The group of its parameter, -1 without one.
    [[nodiscard]] int GetGroup();
};

namespace kp9_mix {
inline constexpr int kTabCount = 2;
inline constexpr int kColumns = 8;
inline constexpr std::int16_t kColumnStep = 72;
inline constexpr prm::Address kReverbOn = 0x20000000;
inline constexpr prm::Address kGroupArea = 0x30000000;
} // namespace kp9_mix

// The two GROUP MIX windows (groups 1-8 and 9-16), their block layouts,
// scripts and the tab memoriser; SETUP's GROUP MIX key opens the tab used last.
class CZKT09GroupMixScreens : public common::CurrentInstance<CZKT09GroupMixScreens> {
public:
    CZKT09GroupMixScreens();
    ~CZKT09GroupMixScreens();
    CZKT09GroupMixScreens(const CZKT09GroupMixScreens&) = delete;
    CZKT09GroupMixScreens& operator=(const CZKT09GroupMixScreens&) = delete;

    [[nodiscard]] CUITabWindowMemorizer& Tabs() noexcept;
    [[nodiscard]] const CHMILayout* GetTab(int tab) const noexcept;
    // The tab used last over the opener.
    bool Open(CHMIWindow* opener);

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};
