#pragma once

// SOURCE LEV/PAN's console-layout tab: the 16 strips of the console's
// current fader layer; under each strip whose channel feeds one of the
// selected unit's sources, that source's AUX switch, pan, level, group and
// meter. The view follows the panel's layer, the unit and the output patch;
// its tab key is labelled after the console model.

#include "console/hmi/CHMIPane.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUIModelInfo.h"
#include "console/params/CPrmListener.h"
#include "console/surface/CUIPanelLayer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CHMILayout;

namespace kp9_levpan {
// The tab shown last (0 SOURCE LAYOUT, 1 the console layout), SOURCE LAYOUT at start.
inline constexpr int kTabSourceLayout = 0;
inline constexpr int kTabConsoleLayout = 1;
[[nodiscard]] int& CurrentTab() noexcept;
// "%s\rLAYOUT" with the console model's name.
[[nodiscard]] std::string ModelLayoutLabel();
// The name of a fader layer as the label shows it.
[[nodiscard]] const char* LayerLabel(int layer) noexcept;
// The element layout of each source for a layer strip (set by the screens).
void SetLayerSourceLayouts(const std::array<const CHMILayout*, 40>* layouts) noexcept;
} // namespace kp9_levpan

// The console-layout tab's window.
class CLCDWinPopupZKT09ChLayerFader : public CLCDWindowPopupX {
public:
    explicit CLCDWinPopupZKT09ChLayerFader(CDataStream& stream) : CLCDWindowPopupX(stream) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
};

// The tab key labelled after the model, as the current tab or another one.
template <class Base>
class CLCDFKeyModelLayoutTab : public Base, public CUIModelInfoListener {
public:
    using Base::Base;
    [[nodiscard]] const std::string& GetLabel() const override
    {
        m_label = kp9_levpan::ModelLayoutLabel();
        return m_label;
    }
    void OnModelChanged() override;

private:
    mutable std::string m_label;
};
using CLCDFKeyModelLayoutTabCurG = CLCDFKeyModelLayoutTab<CLCDFKeyTabCurrentG>;
using CLCDFKeyModelLayoutTabOthersG = CLCDFKeyModelLayoutTab<CLCDFKeyTabOthersG>;

// One console strip's block: its number box and name cell, and the source
// elements while the strip feeds a source. Record: position, size, strip byte.
class CLCDPaneZKT09ChStripPrmBlk : public CHMIPaneRect {
public:
    CLCDPaneZKT09ChStripPrmBlk(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChStripPrmBlk>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t strip);
    void DrawSelf(CHMIGraphPort& port) override;
    // Re-evaluates the source the strip feeds and rebuilds on a change (or always).
    void Update(bool force);
    [[nodiscard]] int GetStrip() const noexcept { return m_strip; }
    // The source the block shows, -1 none.
    [[nodiscard]] int GetSource() const noexcept { return m_source; }
    [[nodiscard]] CTargetCh GetStripTarget() const;

private:
    int m_strip;
    int m_source = -2;
};

// Holds the 16 strip blocks and tells them of layer, unit and patch changes.
class CLCDPaneZKT09ChLayerPrmBlk : public CHMIPaneRect,
                                   public CPrmListener,
                                   public CUIPanelLayerListener,
                                   public CTargetZKT09Listener {
public:
    CLCDPaneZKT09ChLayerPrmBlk(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChLayerPrmBlk>(stream, parent);
    }
    void OnBuilt() override;
    void OnLayerChanged() override { Refresh(false); }
    void OnTargetChanged() override { Refresh(true); }
    void Notify(CPrmListener& /*from*/) override { Refresh(false); }
    void Refresh(bool force);

private:
    void BindPatch();

    std::array<std::unique_ptr<CPrmListener>, 40> m_patch;
    int m_port = -2;
};

// The name of the console's current fader layer. Record: position and size.
class CLCDPaneZKT09ChLayerLabel : public CHMIPaneRect, public CUIPanelLayerListener {
public:
    using CHMIPaneRect::CHMIPaneRect;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChLayerLabel>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnLayerChanged() override { RequestRedraw(); }
};
