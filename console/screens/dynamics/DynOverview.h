#pragma once

// The COMPRESSOR OVERVIEW and GATE / EXPANDER OVERVIEW: one narrow strip per
// input channel with its number, name and colour, the section's on button,
// a miniature transfer curve, the gain-reduction meter and a threshold dial.
// Each strip follows its own channel, not the selection.

#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/lcd/CLCDColors.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CTargetChServer.h"
#include "console/screens/dynamics/DynGraphs.h"

#include <cstdint>

class CHMILayoutBuilder;
struct SHMIPackedImage;

namespace dyn_overview {
inline constexpr std::int16_t kStripWidth = 37;
inline constexpr std::int16_t kStripHeight = 153;
inline constexpr std::int32_t kCompGrSlot = 112;
inline constexpr std::int32_t kGateGrSlot = 80;
} // namespace dyn_overview

// The ON face of the strips' buttons: off above on, our own pixels.
[[nodiscard]] const SHMIPackedImage& DynOverviewOnFace() noexcept;

// One strip. Record: position, channel index (u8). While its content is
// built, its channel is the strip target of the controls and graphs.
class CDynPaneOvChStrip : public CHMIPane {
public:
    CDynPaneOvChStrip(CDataStream& stream, CHMIPane* parent, bool gate);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t index);

    // Announces the strip's channel, builds the content, binds the
    // gain-reduction meter built last.
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] int GetBackColor() const override { return kLCDColorStripBack; }
    void DrawSelf(CHMIGraphPort& port) override;

    [[nodiscard]] int GetIndex() const noexcept { return m_index; }
    [[nodiscard]] CTargetChServer& GetTarget() noexcept { return m_target; }
    [[nodiscard]] std::int32_t GetMeterSlot() const noexcept { return m_meterSlot; }

private:
    int m_index;
    bool m_gate;
    std::int32_t m_meterSlot = -1;
    CTargetChServer m_target;
    CPrmListenerChName m_name{this}; // the name and the colour label: either redraws the strip
};

class CLCDPaneCompOvChStrip : public CDynPaneOvChStrip {
public:
    CLCDPaneCompOvChStrip(CDataStream& stream, CHMIPane* parent) : CDynPaneOvChStrip(stream, parent, false) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneCompOvChStrip>(stream, parent);
    }
};

class CLCDPaneGateOvChStrip : public CDynPaneOvChStrip {
public:
    CLCDPaneGateOvChStrip(CDataStream& stream, CHMIPane* parent) : CDynPaneOvChStrip(stream, parent, true) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneGateOvChStrip>(stream, parent);
    }
};

// The miniature curves of the strip being built, with a centre cross behind.
class CCompOvPaneCompGraph : public CChEditPaneGraphComp {
public:
    CCompOvPaneCompGraph(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CCompOvPaneCompGraph>(stream, parent);
    }
    void DrawDecoration(CHMIGraphPort& port) override;
};

class CGateOvPaneGateGraph : public CChEditPaneGraphGate {
public:
    CGateOvPaneGateGraph(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CGateOvPaneGateGraph>(stream, parent);
    }
    void DrawDecoration(CHMIGraphPort& port) override;
};

// "GATE", "DUCK" or "EXP" by the gate type of the strip being built.
// Record: the holder's (a control on parameter 17 of the strip target).
class CGateOvPaneGateType : public CHMIPaneCtrlHolder {
public:
    CGateOvPaneGateType(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CGateOvPaneGateType>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnChanged(std::int32_t /*index*/) override { RequestRedraw(); }

    // The text of a type, empty for an unknown one.
    [[nodiscard]] static const char* TypeText(std::int32_t type) noexcept;
};
