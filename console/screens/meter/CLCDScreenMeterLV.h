#pragma once

// The METER LAYER VIEW: one strip per fader of the panel's current layer.
// The screen keeps 16 strip targets that follow the layer; every strip pane
// and control binds to the target of its position, taken from the build
// context that SetMeterLVCurrentStrip sets while the strip is built. The
// cursor and the selected channel follow each other strip by strip.

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDScreen.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CTargetChServer.h"
#include "console/screens/meter/CMeterDeferredDraw.h"
#include "console/surface/CUIPanelChHandler.h"
#include "console/surface/CUIPanelLayer.h"

#include <array>
#include <cstdint>
#include <optional>

class CHMICursor;

namespace meter_lv {
inline constexpr int kStripCount = 16;
inline constexpr std::int16_t kStripIdBase = 1000;
inline constexpr int kKQ52Kind = 4;
} // namespace meter_lv

// What the strip being built binds to: its position and target (null
// outside a LAYER VIEW screen).
struct SMeterLVBuildContext {
    std::int8_t position = -1;
    CTargetChServer* target = nullptr;
};
[[nodiscard]] SMeterLVBuildContext& MeterLVBuildContext() noexcept;

class CLCDScreenMeterLV : public CLCDScreen, public CTargetChListener, public CUIPanelLayerListener {
public:
    explicit CLCDScreenMeterLV(CDataStream& stream);
    ~CLCDScreenMeterLV() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    using CLCDScreen::WriteRecord;

    // The strip targets follow the panel layer's strips.
    void OnLayerChanged() override;
    // The selected channel moved: the cursor moves into its strip, if shown.
    void OnTargetChanged() override;
    // A cursor in a strip selects the strip's channel, unless the screen moved it.
    void OnFocusChanged(CHMICursor* cursor) override;
    void OnOpened() override;
    bool OnScreenKeyAgain() override { return IsHomeScreenMeter(); }

    // Target of a position: 0 to 15 its strip target; any other position
    // the spare target, which stays at none.
    [[nodiscard]] CTargetChServer* GetStripTarget(int position) noexcept;
    // The strip target whose strip pane holds the point (window coordinates).
    [[nodiscard]] CTargetChServer* FindStripOfPoint(SPoint16 point);
    // The cursor to move to for the selected channel (null: none).
    [[nodiscard]] CHMICursor* FindStripCursor();

    [[nodiscard]] bool IsSyncingFocus() const noexcept { return m_focusSync; }
    void SetSyncingFocus(bool sync) noexcept { m_focusSync = sync; }

private:
    [[nodiscard]] SRect16 StripRect(int position);

    std::array<CTargetChServer, meter_lv::kStripCount> m_targets;
    CTargetChServer m_spare;
    bool m_focusSync = false;
};

// The strip target of a position in the LAYER VIEW screen at the pane's
// root; null when the root is no LAYER VIEW screen.
[[nodiscard]] CTargetChServer* GetMeterLVStripTarget(CHMIPane* pane, int position);

// Stream command: the strip built next is position p (one signed byte).
struct SetMeterLVCurrentStrip {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int8_t position);
};
// Sets the context as the command does, for a pane of the screen.
void SetMeterLVStripContext(CHMIPane* pane, int position);
// Rebuilds the pane's children (in the strip context of the position, when
// one is given) and leaves the enclosing build's contexts as they were.
void RebuildKeepingContexts(CHMIPane& pane, std::optional<int> position = std::nullopt);

// The pages and backgrounds of the switcher, by layout kind; the meter
// screens install them at start-up.
struct SMeterLVLayouts {
    const CHMILayout* kq52Page = nullptr;
    const SHMIDrawScript* kq52Back = nullptr;
};
void SetMeterLVLayouts(const SMeterLVLayouts& layouts) noexcept;

// The page pane: builds the page of the layout kind the fader-layer plan
// asks for. Record: position.
class CMeterLVPaneSwitcher : public CHMIPane, public CUIJtxFaderSplitListener {
public:
    CMeterLVPaneSwitcher(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPaneSwitcher>(stream, parent);
    }
    using CHMIPane::WriteRecord;

    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    void DrawSelf(CHMIGraphPort& port) override;
    void OnFaderSplitChanged() override { UpdateLayoutKind(); }

    // The kind from the plan; a new kind rebuilds the page.
    void UpdateLayoutKind();
    [[nodiscard]] int GetLayoutKind() const noexcept { return m_kind; }
    // The kind of the current plan and layer (-1: none).
    [[nodiscard]] static int LayoutKindOfPlan();

private:
    int m_kind = -1;
};

// The name box of a bank of the KQ-52 page: the title of the current layer.
// Record: position, size, bank byte.
class CMeterLVPaneNameBoxKQ52 : public CHMIPaneRect, public CUIPanelLayerListener {
public:
    CMeterLVPaneNameBoxKQ52(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPaneNameBoxKQ52>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t bank);

    void DrawSelf(CHMIGraphPort& port) override;
    // The title only: the names redraw themselves on the same change.
    void OnLayerChanged() override
    {
        DrawOnOwnPort([this](CHMIGraphPort& port) { DrawSelf(port); });
    }
    [[nodiscard]] int GetBackColor() const override { return kLCDColorBandBack; }
    // "CH", "AUX", "MTX" / "DCA" or "USER" by the layer.
    struct STitles {
        const char* first;
        const char* second; // bank 1 on the bus layer: the right half
    };
    [[nodiscard]] STitles GetTitles() const;

private:
    std::uint8_t m_bank;
};

// The number and name of a strip's channel. Record: position, strip position byte.
class CMeterLVPaneChNameKQ52 : public CHMIPane, public CTargetChListener, public CUIPanelLayerListener {
public:
    static constexpr std::int16_t kWidth = 37;
    static constexpr std::int16_t kHeight = 28;

    CMeterLVPaneChNameKQ52(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPaneChNameKQ52>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int8_t position);

    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override;
    void OnLayerChanged() override { RequestRedraw(); }
    // On the next tick: name, colour and target change together.
    void RequestRedraw() override { m_draw.Request(); }
    // The top row's text.
    [[nodiscard]] std::string GetNumberText() const;

private:
    CMeterDeferredDraw m_draw{this, [this] { Draw(); }};
    CPrmListenerChName m_name{static_cast<CHMIPane*>(this)};
    CPrmListener m_color{static_cast<CHMIPane*>(this)};
};
