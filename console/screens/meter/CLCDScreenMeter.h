#pragma once

// The METER screen: a level meter and a small fader for every channel and
// bus, the metering points, the monitor level, the mute group switches and
// the DCA faders, with a frame around the strips of the panel's current
// fader layer. The cursor and the selected channel follow each other.

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDScreen.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CTargetChServer.h"
#include "console/surface/CUIPanelLayer.h"

#include <array>
#include <cstdint>
#include <span>

class CHMICursor;

// The backgrounds of the METER screen's bus row and channel rows.
namespace meter_colors {} // namespace meter_colors

// The selected channel's cursor on a screen whose strip cursors carry the
// control id kind x 256 + index.
[[nodiscard]] CHMICursor* FindCursorOfChannel(CHMIWindow& window, const CTargetCh& channel);

class CLCDScreenMeter : public CLCDScreen, public CTargetChListener {
public:
    // Record: title, draw script.
    explicit CLCDScreenMeter(CDataStream& stream);
    ~CLCDScreenMeter() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    using CLCDScreen::WriteRecord;

    // A strip's cursor selects its channel (the selected channel refuses
    // cursors without one), unless the screen itself moved it.
    void OnFocusChanged(CHMICursor* cursor) override;
    // The first focus lands on the selected channel's strip.
    void OnOpened() override;
    // The selected channel moved: its strip takes the cursor, selecting nothing.
    void OnTargetChanged() override;
    // The METER key again does nothing while METER is the home screen.
    bool OnScreenKeyAgain() override { return IsHomeScreenMeter(); }

    [[nodiscard]] bool IsSyncingFocus() const noexcept { return m_focusSync; }

private:
    bool m_focusSync = false;
};

// One remembered layer frame: a rectangle and the colour that erases it.
struct SMeterLayerFrame {
    SRect16 rect{};
    std::uint8_t erase = 0;
    [[nodiscard]] bool IsEmpty() const noexcept { return rect.right <= rect.left || rect.bottom <= rect.top; }
};

// The frames of one layer of a layout: up to two rectangles.
struct SMeterLayerFrames {
    SMeterLayerFrame first;
    SMeterLayerFrame second;
};

// The pane that holds the strips of the layout the fader-layer plan asks
// for and draws the frame of the current layer. Record: position, size;
// the pane stands 2 pixels out on every side, and its children are placed
// from (2,2), so their positions are positions in the screen.
class CLCDPaneMeterLayer : public CHMIPaneRect, public CUIPanelLayerListener {
public:
    static constexpr std::int16_t kInset = 2;
    static constexpr std::uint32_t kFrameOption = 0x18000020;
    static constexpr int kKQ52Code = 3;

    CLCDPaneMeterLayer(CDataStream& stream, CHMIPane* parent);
    ~CLCDPaneMeterLayer() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneMeterLayer>(stream, parent);
    }
    using CHMIPaneRect::WriteRecord;

    // Reads the layout code once and builds that layout's strips.
    void ReadProperties(CHMIPaneStream& stream) override;
    // The layout's background, then the frames.
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] SRect16 GetClientRect() const override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    // Only the frames redraw.
    void OnLayerChanged() override;

    // Erases the remembered frames and draws the current layer's.
    void DrawFrames(CHMIGraphPort& port);
    [[nodiscard]] int GetLayoutCode() const noexcept { return m_code; }
    [[nodiscard]] const SMeterLayerFrames& GetDrawnFrames() const noexcept { return m_drawn; }
    // The listener of the frame option; a change of the option redraws the pane.
    [[nodiscard]] CPrmListenerUser& GetFrameOptionListener() noexcept { return m_option; }

private:
    int m_code = -1;
    SMeterLayerFrames m_drawn{};
    CPrmListenerUser m_option{static_cast<CHMIPane*>(this)};
};

// The layouts and background scripts of the layer pane, by layout code
// (null: none). The meter screens install them at start-up.
struct SMeterLayerLayouts {
    const CHMILayout* kq52 = nullptr;
    const SHMIDrawScript* kq52Back = nullptr;
};
void SetMeterLayerLayouts(const SMeterLayerLayouts& layouts) noexcept;

// The KQ-52 layer frames (layers 0 to 2).
[[nodiscard]] std::span<const SMeterLayerFrames> MeterLayerFramesKQ52() noexcept;
// Draws a frame 2 pixels wide: the outline, then the outline inset by one.
void DrawMeterFrame(CHMIGraphPort& port, const SRect16& rect);
