#pragma once

// The graph panes of the dynamics popups and overviews: the transfer curves
// of the compressor, gate and limiter over their parameter sets, the graph
// frames with their dB scales, the key-in filter graphs and the make-up
// gain box that warns of a lift above +6 dB.

#include "console/lcd/CLCDPaneEQGraph.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/params/CPrmListener.h"
#include "console/screens/channel/ChEditGraphs.h"
#include "console/screens/dynamics/DynCurves.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace dyn_graph {
inline constexpr int kMaxValues = 6;
} // namespace dyn_graph

// Draws a point list as joined lines in pen 1 (the curve buffer's ink).
void DrawCurvePoints(CHMIGraphPort& port, const CurvePoints& points);

namespace dyn_graph {
// A curve's values, a base of its own so that they exist before the
// parameter set that points at them.
struct SValueStore {
    std::array<std::int32_t, kMaxValues> values{};
};
} // namespace dyn_graph

// The values of one curve and the graph area it is drawn for.
class CDynGraphPrms : private dyn_graph::SValueStore, public CChEditGraphPrms {
public:
    explicit CDynGraphPrms(int count) noexcept : CChEditGraphPrms(values.data(), count) {}
    // A new area makes the set dirty.
    void SetArea(int width, int height) noexcept
    {
        if (width != m_width || height != m_height) {
            m_width = width;
            m_height = height;
            SetDirty(true);
        }
    }
    [[nodiscard]] int GetWidth() const noexcept { return m_width; }
    [[nodiscard]] int GetHeight() const noexcept { return m_height; }

private:
    int m_width = 0;
    int m_height = 0;
};

// Threshold, ratio, knee, gain, AUTO GAIN.
class CChEditGraphPrmsComp : public CDynGraphPrms {
public:
    CChEditGraphPrmsComp() noexcept : CDynGraphPrms(5) {}
    void Compute() override;
    void DrawCurve(CHMIGraphPort& port) override;
    [[nodiscard]] const SCompCurveShape& GetShape() const noexcept { return m_shape; }

private:
    SCompCurveShape m_shape;
};

// Type, threshold, ratio, range, knee.
class CChEditGraphPrmsGate : public CDynGraphPrms {
public:
    CChEditGraphPrmsGate() noexcept : CDynGraphPrms(5) {}
    void Compute() override;
    void DrawCurve(CHMIGraphPort& port) override;
    [[nodiscard]] const SGateCurveShape& GetShape() const noexcept { return m_shape; }

private:
    SGateCurveShape m_shape;
};

// Type, threshold, ratio, knee, gain, auto gain.
class CChEditGraphPrmsLmt : public CDynGraphPrms {
public:
    CChEditGraphPrmsLmt() noexcept : CDynGraphPrms(6) {}
    void Compute() override;
    void DrawCurve(CHMIGraphPort& port) override;

private:
    SCompCurveShape m_shape;
};

// A transfer-curve pane bound to the strip of a target server: one switch
// listener (the curve's colour) and a value listener per curve value, all
// through the server's section references (the gate's type-dependent
// parameters through its gate offsets).
class CDynPaneGraph : public CChEditPaneGraph {
public:
    CDynPaneGraph(CDataStream& stream, CHMIPane* parent, CDynGraphPrms& prms, CTargetChServer* server,
                  int switchParam, std::span<const int> valueParams);

    // Rebinds, colours and feeds the set; true when the colour or a value changed.
    [[nodiscard]] bool Update() override;
    // The 8 x 8 grid: dotted rows, dashed columns.
    void DrawDecoration(CHMIGraphPort& port) override;
    // The curve is computed for the pane's size as placed.
    void DrawSelf(CHMIGraphPort& port) override;

private:
    CDynGraphPrms& m_dynPrms;
    std::vector<std::unique_ptr<CPrmListenerSub>> m_values;
    std::span<const int> m_params;
    int m_switchParam;
    bool m_on = false;
    bool m_first = true;
};

class CChEditPaneGraphComp : public CDynPaneGraph {
public:
    CChEditPaneGraphComp(CDataStream& stream, CHMIPane* parent, CTargetChServer* server);
    [[nodiscard]] const CChEditGraphPrmsComp& GetCompPrms() const noexcept { return m_prms; }

private:
    CChEditGraphPrmsComp m_prms;
};

class CChEditPaneGraphCompSelCh : public CChEditPaneGraphComp {
public:
    CChEditPaneGraphCompSelCh(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneGraphCompSelCh>(stream, parent);
    }
};

class CChEditPaneGraphGate : public CDynPaneGraph {
public:
    CChEditPaneGraphGate(CDataStream& stream, CHMIPane* parent, CTargetChServer* server);
    [[nodiscard]] const CChEditGraphPrmsGate& GetGatePrms() const noexcept { return m_prms; }

private:
    CChEditGraphPrmsGate m_prms;
};

class CChEditPaneGraphGateSelCh : public CChEditPaneGraphGate {
public:
    CChEditPaneGraphGateSelCh(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneGraphGateSelCh>(stream, parent);
    }
};

class CChEditPaneGraphLmt : public CDynPaneGraph {
public:
    CChEditPaneGraphLmt(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneGraphLmt>(stream, parent);
    }

private:
    CChEditGraphPrmsLmt m_prms;
};

// ---- frames -------------------------------------------------------------------------------

// The dB labels beside and under a 163 x 163 graph frame, every `step` dB
// down to 8 x step.
void DrawDynScaleLabels(CHMIGraphPort& port, const SRect16& frame, int step);

template <class Frame, int Step>
class CDynPaneGraphFrm : public Frame {
public:
    using Frame::Frame;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CDynPaneGraphFrm>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override
    {
        Frame::DrawSelf(port);
        DrawDynScaleLabels(port, this->GetSizeRect(), Step);
    }
};

using CChEditPaneCompGraphFrm = CDynPaneGraphFrm<CLCDPaneFrameBlueS, 6>;
using CChEditPaneLmtGraphFrm = CDynPaneGraphFrm<CLCDPaneFrameBlueS, 6>;
using CChEditPaneGateGraphFrm = CDynPaneGraphFrm<CLCDPaneFrameBlueQS, 12>;

// ---- key-in filter graphs ---------------------------------------------------------------------

// A key-in filter graph of the selected channel over four parameters (on,
// type, frequency, Q), with five dotted level lines and the frequency
// columns of its scale drawer.
class CDynPaneKeyInFltGraph : public CLCDPaneKeyInFltGraph, public CTargetChListener {
public:
    static constexpr int kLevelLines = 5;
    static constexpr int kOverhang = 2;

    CDynPaneKeyInFltGraph(CDataStream& stream, CHMIPane* parent, std::span<const int, 4> params);
    // The scale lines, behind the curve on the back colour.
    bool DrawUnderlay(CHMIGraphPort& port) override;
    void OnTargetChanged() override { Refresh(); }
    [[nodiscard]] const CLCDGraphScaleDraw5& GetScale() const noexcept { return m_scale; }

private:
    CLCDGraphScaleDraw5 m_scale;
};

class CCompPaneKeyInFltGraph : public CDynPaneKeyInFltGraph {
public:
    CCompPaneKeyInFltGraph(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CCompPaneKeyInFltGraph>(stream, parent);
    }
};

class CGatePaneKeyInFltGraph : public CDynPaneKeyInFltGraph {
public:
    CGatePaneKeyInFltGraph(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CGatePaneKeyInFltGraph>(stream, parent);
    }
};

// ---- the make-up gain box ------------------------------------------------------------------

// With AUTO GAIN on, a gain above +6.0 dB is drawn in pen 20.
class CChDetailPaneVBoxCompGain : public CLCDPaneValueBoxDSH, public CPrmListener, public CTargetChListener {
public:
    static constexpr std::int32_t kWarnAbove = 60;

    CChDetailPaneVBoxCompGain(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDetailPaneVBoxCompGain>(stream, parent);
    }
    void SetValueColors(CHMIGraphPort& port) override;
    void OnTargetChanged() override { RequestRedraw(); }
};
