#pragma once

// SOURCE LEV/PAN's console-layout tab: the 16 strips of the console's
// current fader layer; under each strip whose channel feeds one of the
// selected unit's sources, that source's AUX switch, pan, level, group and
// meter. The view follows the panel's layer, the unit and the output patch;
// its tab key is labelled after the console model.

#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMIPane.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CUIModelInfo.h"
#include "console/params/CPrmListener.h"
#include "console/params/CUICenterBus.h"
#include "console/screens/kp9/ZKT09SourceLevPanFader.h"
#include "console/screens/kp9/ZKT09SourceLevPanStrips.h"
#include "console/surface/CUIPanelLayer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kp9_levpan {
// The tab shown last (0 SOURCE LAYOUT, 1 the console layout), SOURCE LAYOUT at start.
inline constexpr int kTabSourceLayout = 0;
inline constexpr int kTabConsoleLayout = 1;
[[nodiscard]] int& CurrentTab() noexcept;
// "%s\rLAYOUT" with the console model's name.
[[nodiscard]] std::string ModelLayoutLabel();
// The name of a fader layer as the label shows it.
[[nodiscard]] const char* LayerLabel(int layer) noexcept;
// Whether the number boxes number the strips of a layer: not on a user
// layer, whose strips hold channels of every kind.
[[nodiscard]] bool ShowsStripNumbers(int layer);
// The element layout of each source for a layer strip (set by the screens).
void SetLayerSourceLayouts(const std::array<const CHMILayout*, 40>* layouts) noexcept;
} // namespace kp9_levpan

// The console-layout tab's window.
class CLCDWinPopupZKT09ChLayerFader : public CLCDWinPopupZKT09ChFader {
public:
    explicit CLCDWinPopupZKT09ChLayerFader(CDataStream& stream) : CLCDWinPopupZKT09ChFader(stream) {}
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

// Which of the selected unit's sources each strip of the console's current
// fader layer feeds. It watches the 40 output-patch entries of the unit's
// ZIRA port and re-binds them when the unit or the layer changes; its owner
// hears of every change that may move a strip to another source.
class CUIZKT09LayerListener : public CUIPanelLayerListener, public CTargetZKT09Listener {
public:
    CUIZKT09LayerListener();
    ~CUIZKT09LayerListener() override;
    CUIZKT09LayerListener(const CUIZKT09LayerListener&) = delete;
    CUIZKT09LayerListener& operator=(const CUIZKT09LayerListener&) = delete;

    void OnLayerChanged() override;
    void OnTargetChanged() override;
    // Unless forced, nothing while the layer is the one remembered; true when re-bound.
    bool Rebind(bool force);
    // The source strip i of the current layer feeds, -1 none.
    [[nodiscard]] int SourceOfStrip(int strip) const;
    // The channel on strip i of the current layer (kind -1 none).
    [[nodiscard]] static CTargetCh StripTarget(int strip);

protected:
    // The strips may feed other sources now (a re-binding or a patch change).
    virtual void OnLayerViewChanged() {}

private:
    class CPatchWatch : public CPrmListener {
    public:
        explicit CPatchWatch(CUIZKT09LayerListener& owner) noexcept : m_owner(owner) {}
        void OnValueChanged() override { m_owner.OnLayerViewChanged(); }

    private:
        CUIZKT09LayerListener& m_owner;
    };

    std::array<std::unique_ptr<CPatchWatch>, 40> m_patch;
    int m_layer = -2;
    int m_port = -2;
};

// One console strip's block: its number box, and the source elements while
// the strip feeds a source. Record: position, size, strip byte.
class CLCDPaneZKT09ChStripPrmBlk : public CHMIPaneRect, public CUIZKT09LayerListener {
public:
    CLCDPaneZKT09ChStripPrmBlk(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChStripPrmBlk>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t strip);
    void OnBuilt() override { Update(true); }
    void DrawSelf(CHMIGraphPort& port) override;
    // Re-evaluates the source the strip feeds and rebuilds on a change (or always).
    void Update(bool force);
    [[nodiscard]] int GetStrip() const noexcept { return m_strip; }
    // The source the block shows, -1 none.
    [[nodiscard]] int GetSource() const noexcept { return m_source; }
    [[nodiscard]] CTargetCh GetStripTarget() const { return StripTarget(m_strip); }

protected:
    void OnLayerViewChanged() override { Update(false); }

private:
    int m_strip;
    int m_source = -2;
    CHMILayout m_number;
};

// Holds one strip block per strip of a layer of the console model.
// Record: position and size.
class CLCDPaneZKT09ChLayerPrmBlk : public CHMIPaneRect, public CUIModelInfoListener {
public:
    using CHMIPaneRect::CHMIPaneRect;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChLayerPrmBlk>(stream, parent);
    }
    void OnBuilt() override;
    // Another model may have another number of strips.
    void OnModelChanged() override { BuildBlocks(); }
    // The strips of a layer, as many as the strip frame has columns for.
    [[nodiscard]] static int GetBlockCount();

private:
    void BuildBlocks();

    CHMILayout m_blocks;
    int m_built = -1;
};

// The number box above a layer strip: the strip's number on the caption
// colour while the strip feeds a source (else on the strip colour), with
// the rules that close it off. Record: position.
class CLCDPaneZKT09ChLayerNumber : public CHMIPane, public CUIZKT09LayerListener, public CUICenterBusListener {
public:
    static constexpr std::int16_t kWidth = 37;
    static constexpr std::int16_t kHeight = 15;
    // How far down the bars beside it reach.
    static constexpr int kBarBottom = 29;

    CLCDPaneZKT09ChLayerNumber(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChLayerNumber>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t strip);
    void DrawSelf(CHMIGraphPort& port) override;
    void OnCenterBusChanged() override { RequestRedraw(); }
    // The text of the box: "" on a layer without strip numbers or a strip without channel.
    [[nodiscard]] std::string GetText() const;

protected:
    void OnLayerViewChanged() override { RequestRedraw(); }

private:
    int m_strip;
};

// The names of the current layer's strips above their blocks: a strip that
// feeds a source of the unit has its name on its channel's colour. The
// cells follow their channels' names and colours. Record: position.
class CLCDPaneZKT09ChLayerNames : public CLCDPaneZKT09ChNames, public CUIZKT09LayerListener, public CUICenterBusListener {
public:
    CLCDPaneZKT09ChLayerNames(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChLayerNames>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnCenterBusChanged() override { RequestRedraw(); }
    // Cell i: whether its strip feeds a source, its back colour and its text.
    [[nodiscard]] bool HasSignal(int cell) const { return SourceOfStrip(cell) >= 0; }
    [[nodiscard]] int GetCellBack(int cell) const override;
    [[nodiscard]] std::string GetCellText(int cell) const override;
    // Drawings of the cells, counted (each redraw draws them all).
    [[nodiscard]] int GetDrawCount() const noexcept { return m_draws; }

protected:
    void OnLayerViewChanged() override;

private:
    // Each cell follows the channel on its strip.
    void BindNames();

    int m_draws = 0;
};

// Keeps a focus in the window when the layer view is rebuilt: once the
// strips are re-bound and the focused element has gone with its block, the
// window's first cursor takes the focus. Record: position.
class CLCDPaneZKT09ChStripCrsChecker : public CHMIPane, public CUIZKT09LayerListener {
public:
    using CHMIPane::CHMIPane;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChStripCrsChecker>(stream, parent);
    }
    // Focuses the first cursor of the window when it has none.
    void Check();

protected:
    void OnLayerViewChanged() override { Check(); }
};

// The focusable pan dial and level fader of a layer strip: taking the focus
// makes their strip's source the selected source of the unit.
template <class Element>
class CLCDCrsZKT09ChLayerElement : public Element {
public:
    using Element::Element;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09ChLayerElement>(stream, parent);
    }
    void OnStateChanged() override
    {
        Element::OnStateChanged();
        if (this->GetHighlightState() == CHMICursor::kFocused) SelectZKT09LayerSource(*this);
    }
};
// Selects the source of the strip block a pane lies in.
void SelectZKT09LayerSource(CHMIPane& element);
using CLCDCrsZKT09ChStripDialSSN = CLCDCrsZKT09ChLayerElement<CLCDCrsDialSSN>;
using CLCDCrsZKT09ChStripFaderVS = CLCDCrsZKT09ChLayerElement<CLCDCrsFaderVS>;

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
