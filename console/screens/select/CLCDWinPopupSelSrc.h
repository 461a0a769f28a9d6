#pragma once

// The source select popups of the effect units, GEQs and external inserts:
// each edits the source parameter of the unit (and, for an effect, the
// input) selected when it opens. While it is the topmost window it is the
// panel's SEL-key handler: the strip of the chosen source blinks, and a SEL
// press chooses that strip's insert point (a second press clears it).

#include "console/hmi/CHMIFKeyManager.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/screens/rack/CUICtrlPrmRack.h"
#include "console/surface/CUIPanelLayer.h"

#include <cstdint>

class CLCDWinPopupSelSrc : public CLCDWindowPopup2, public CUIPanelChSelAssigner {
public:
    // The SEL handler while the popup is topmost: the popup itself.
    [[nodiscard]] CUIPanelChSelHandler* GetSelHandler() override { return this; }
    // The strip's channel, or the next one of the master strip; none for other kinds.
    [[nodiscard]] CTargetCh TargetOfValue(std::int32_t value) override;
    // Writes the pressed strip's insert point (-1 when it was the source already).
    void AssignTarget(const CTargetCh& target, bool same) override;

protected:
    // Record: the window record. The source listener binds the parameter now.
    CLCDWinPopupSelSrc(CDataStream& stream, prm::Address source, CHMICtrlLock& lock, bool auxOutputs);
    // The value a SEL press writes; -1 clears, none (kNoValue) writes nothing.
    [[nodiscard]] virtual std::int32_t ValueForTarget(const CTargetCh& target, bool same);

    static constexpr std::int32_t kNoValue = -2;

private:
    CHMICtrlLock& m_lock;
    bool m_auxOutputs;
};

// FX INSERT/SOURCE SELECT: the selected unit's selected input; AUX outputs too.
class CLCDWinPopupSelSrcFx : public CLCDWinPopupSelSrc {
public:
    explicit CLCDWinPopupSelSrcFx(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

protected:
    // An AUX strip keeps the kind of the current choice: insert, output, none in turn.
    [[nodiscard]] std::int32_t ValueForTarget(const CTargetCh& target, bool same) override;
};

// GEQ INSERT SELECT.
class CLCDWinPopupSelSrcGeq : public CLCDWinPopupSelSrc {
public:
    explicit CLCDWinPopupSelSrcGeq(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
};

// EXT FX INSERT SELECT.
class CLCDWinPopupSelSrcExtIns : public CLCDWinPopupSelSrc {
public:
    explicit CLCDWinPopupSelSrcExtIns(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
};

// The control of the FX source radios: the source parameter of the selected
// unit's selected input (its stream word is not used).
class CUICtrlPrmRackFxIn : public CUICtrlPrmSelUnit {
public:
    CUICtrlPrmRackFxIn(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder)
    {
        return Make<CUICtrlPrmRackFxIn>(stream, holder);
    }
};

// SELECT NONE: -1 into the selected unit's source, unless its lock refuses.
bool SelectNoneFxSource(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool SelectNoneGeqSource(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool SelectNoneExtInsSource(std::intptr_t argument, CHMIFKeyCmdr* commander);
