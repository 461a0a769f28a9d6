#pragma once

// KEY-IN SELECT: five tabbed pages that choose the key-in source of the
// compressor or gate a key-in button opened them for. Radios, the strips'
// SEL keys and SELECT SELF write the source, each only after the shared
// key-in lock allows it; the upper half shows the current source and the
// dynamics it feeds.

#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CUICenterBus.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUIPanelLayer.h"

#include <cstdint>

class CHMIFKeyCmdr;
class CHMILayoutBuilder;

namespace key_in_select {
inline constexpr int kGateKeyIn = 18;
inline constexpr int kCompKeyIn = 41;
inline constexpr int kPages = 5;
} // namespace key_in_select

// The opening context: the key-in parameter of the edited channel (absolute,
// none without a context) and the shared lock with the opener's groups.
[[nodiscard]] prm::Address KeyInSelectAddress();
[[nodiscard]] int KeyInSelectParam();
[[nodiscard]] CUICtrlLockSelCh& KeyInSelectLock();
// Writes a code unless the lock refuses; true when it was not refused.
bool WriteKeyInCode(std::int32_t code);

// The second line of the "Current KEY" box for a code of a key-in
// parameter: "POST HPF" (gate) or "POST GATE" (compressor) for SELF,
// "DIRECT OUT" for a channel, "OUTPUT" for a bus; null for anything else.
[[nodiscard]] const char* KeyInSourceSecondLine(std::int32_t code, int keyInParam);

// A page. Its SEL assigner picks the source with the strips' SEL keys (a
// part of its own: a window's key handling and a SEL handler's strip
// presses share a name).
class CLCDWinPopupKeyIn : public CLCDWindowPopup2 {
public:
    explicit CLCDWinPopupKeyIn(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    [[nodiscard]] CUIPanelChSelHandler* GetSelHandler() override { return &m_assigner; }

    // ---- virtual operations, in their fixed order ----------------------------------
    [[nodiscard]] virtual CTargetCh ValueToTarget(std::int32_t value);
    virtual void OnSelKey(const CTargetCh& strip);
    // The code a SEL press of the strip writes (-1 SELF, -2 nothing).
    [[nodiscard]] virtual std::int32_t ValueForStrip(const CTargetCh& strip);

    [[nodiscard]] CUIPanelChSelAssigner& GetAssigner() noexcept { return m_assigner; }

private:
    class CAssigner : public CUIPanelChSelAssigner {
    public:
        explicit CAssigner(CLCDWinPopupKeyIn& owner);
        [[nodiscard]] CTargetCh TargetOfValue(std::int32_t value) override { return m_owner.ValueToTarget(value); }
        void OnKeyDown(int strip) override;

    private:
        CLCDWinPopupKeyIn& m_owner;
    };

    CAssigner m_assigner{*this};
};

// The control of every radio of a page: the context's key-in parameter,
// behind the shared lock.
class CChEditCtrlPrmKeyIn : public CHMICtrlPrm {
public:
    CChEditCtrlPrmKeyIn(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// A column of channel or bus radios. Record: position, kind, first index, count (u8 each).
class CChEditPaneKeyInHolder : public CHMIPane {
public:
    CChEditPaneKeyInHolder(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneKeyInHolder>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t kind,
                            std::uint8_t first, std::uint8_t count);
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override { return &m_items; }

private:
    CHMILayout m_items;
};

// A column of port radios. Record: position, first code (s16), first number, count (u8).
class CChEditPaneKeyInHolderP : public CHMIPane {
public:
    CChEditPaneKeyInHolderP(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneKeyInHolderP>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t firstCode,
                            std::uint8_t firstNumber, std::uint8_t count);
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override { return &m_items; }

private:
    CHMILayout m_items;
};

// A port radio: "IN" and its number. Record: the blue radio's, code (s16), number (u8).
class CChEditCrsRadioKeyInP : public CLCDCrsRadioBlue {
public:
    CChEditCrsRadioKeyInP(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditCrsRadioKeyInP>(stream, parent);
    }
    void DrawCaption(CHMIGraphPort& port) override;

private:
    int m_number;
};

// The "Current KEY" box.
class CLCDPaneInfoKeyInSrc : public CLCDPaneInfoBox, public CPrmListener {
public:
    CLCDPaneInfoKeyInSrc(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneInfoKeyInSrc>(stream, parent);
    }
    void DrawContent(CHMIGraphPort& port) override;
};

// The "Assign KEY for this DYNAMICS" box; redrawn when the centre-bus setting changes.
class CLCDPaneInfoKeyInDst : public CLCDPaneInfoBox, public CUICenterBusListener {
public:
    CLCDPaneInfoKeyInDst(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneInfoKeyInDst>(stream, parent);
    }
    void DrawContent(CHMIGraphPort& port) override;
    void OnCenterBusChanged() override { RequestRedraw(); }
    [[nodiscard]] const CPrmListenerChName& GetName() const noexcept { return m_name; }

private:
    CPrmListenerChName m_name{this};
};

// The control record of the SELF radio and every other radio of a page.
[[nodiscard]] SHMICtrlRecord KeyInSelfControl();

// SELECT SELF: handled unless the lock refuses.
bool SelectKeyInSelf(std::intptr_t argument, CHMIFKeyCmdr* commander);
