#pragma once

// The panes of the rack strips that follow the selected effect unit or GEQ
// (the heads of FX EDIT and GEQ EDIT): unit labels, meters, and the buttons
// and info pane whose focus keeps the selected unit.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/screens/rack/RackPanes.h"

#include <cstdint>

// The selected unit's label in the row-label place.
class CLCDPaneSelFxNumber : public CHMIPane, public CTargetFxListener {
public:
    using CHMIPane::CHMIPane;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelFxNumber>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnRackTargetChanged() override { RequestRedraw(); }
};

class CLCDPaneSelGeqNumber : public CHMIPane, public CTargetGeqListener {
public:
    using CHMIPane::CHMIPane;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelGeqNumber>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnRackTargetChanged() override { RequestRedraw(); }
};

[[nodiscard]] inline int SelectedFxUnit() { return GetTargetFxServer().GetTarget(); }
[[nodiscard]] inline int SelectedGeqUnit() { return GetTargetGeqServer().GetTarget(); }

// A meter whose slot is a base plus a step per selected unit.
template <class Listener, ELvMeterKind Kind, int Step, int (*Selected)()>
class CLCDPaneLvMeterSel : public CLCDPaneLvMeterVSF, public Listener {
public:
    // Record: the meter's (its slot written -1), then the base slot (16-bit).
    CLCDPaneLvMeterSel(CDataStream& stream, CHMIPane* parent)
        : CLCDPaneLvMeterVSF(stream, parent, Kind), m_base(HMIReadS16(stream))
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneLvMeterSel>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t base)
    {
        CLCDPaneLvMeter::WriteRecord(builder, x, y, -1);
        builder.S16(base);
    }
    void ReadProperties(CHMIPaneStream& stream) override
    {
        CLCDPaneLvMeterVSF::ReadProperties(stream);
        Follow();
    }
    void OnRackTargetChanged() override
    {
        Follow();
        RequestRedraw();
    }
    [[nodiscard]] std::int32_t GetSlot() const noexcept { return m_slot; }

private:
    void Follow()
    {
        m_slot = m_base + Step * Selected();
        SetSlot(m_slot);
    }
    std::int16_t m_base;
    std::int32_t m_slot = -1;
};

using CLCDPaneLvMeterVSFSelFx_L = CLCDPaneLvMeterSel<CTargetFxListener, ELvMeterKind::kVSF_L, 2, &SelectedFxUnit>;
using CLCDPaneLvMeterVSFSelFx_R = CLCDPaneLvMeterSel<CTargetFxListener, ELvMeterKind::kVSF_R, 2, &SelectedFxUnit>;
using CLCDPaneLvMeterVSFSelGeq = CLCDPaneLvMeterSel<CTargetGeqListener, ELvMeterKind::kVSF, 1, &SelectedGeqUnit>;

// The strip's source buttons: the FX one only sets the side of the selected
// FX (silently), the GEQ one selects nothing.
class CLCDCrsBtnSelSrcEditFx : public CLCDCrsBtnSelSrcRackFx {
public:
    using CLCDCrsBtnSelSrcRackFx::CLCDCrsBtnSelSrcRackFx;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsBtnSelSrcEditFx>(stream, parent);
    }
    void SelectUnit() override;
};

class CLCDCrsBtnSelSrcEditGeq : public CLCDCrsBtnSelSrcRackGeq {
public:
    using CLCDCrsBtnSelSrcRackGeq::CLCDCrsBtnSelSrcRackGeq;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsBtnSelSrcEditGeq>(stream, parent);
    }
    void SelectUnit() override {}
};

class CLCDCrsColorBtnXwBFEditFx : public CLCDCrsColorBtnXwBFRackFx {
public:
    using CLCDCrsColorBtnXwBFRackFx::CLCDCrsColorBtnXwBFRackFx;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnXwBFEditFx>(stream, parent);
    }
    void SelectUnit() override;
};

class CLCDCrsColorBtnXwBFEditGeq : public CLCDCrsColorBtnXwBFRackGeq {
public:
    using CLCDCrsColorBtnXwBFRackGeq::CLCDCrsColorBtnXwBFRackGeq;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnXwBFEditGeq>(stream, parent);
    }
    void SelectUnit() override {}
};

// The base of the GEQ strip's LINK button; no stream builds it.
class CLCDCrsColorBtnXwBFRackSelGeqLink : public CLCDCrsColorBtnXwBFRack {
public:
    using CLCDCrsColorBtnXwBFRack::CLCDCrsColorBtnXwBFRack;
};

class CLCDCrsColorBtnXwBFEditSelGeqLink : public CLCDCrsColorBtnXwBFRackSelGeqLink {
public:
    using CLCDCrsColorBtnXwBFRackSelGeqLink::CLCDCrsColorBtnXwBFRackSelGeqLink;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnXwBFEditSelGeqLink>(stream, parent);
    }
};

// The info pane of the selected FX: its name follows the selection; focus
// keeps the unit and sets its side to -1 silently.
class CLCDCrsRackSelFxInfo : public CLCDCrsRackFxInfo, public CTargetFxListener {
public:
    using CLCDCrsRackFxInfo::CLCDCrsRackFxInfo;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsRackSelFxInfo>(stream, parent);
    }
    void SelectUnit() override;
    void OnRackTargetChanged() override;
};
