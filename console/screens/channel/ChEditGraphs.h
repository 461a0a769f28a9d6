#pragma once

// The graph parts of the dynamics and EQ popups: the parameter set behind a
// transfer-curve graph and its pane, the GATE/COMP overview's cell rule,
// the EQ band header, the ratio and knee texts, and where the channel
// display's main meter stands.

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUITargetChCrsSync.h"
#include "console/lcd/CUIValueFormatter.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CTargetChServer.h"
#include "console/surface/CUISelectedEqBand.h"

#include <cstdint>

// ---- graphs ---------------------------------------------------------------------------

// The values a graph is computed from (the subclass owns the array).
class CChEditGraphPrms {
public:
    CChEditGraphPrms(std::int32_t* values, int count) noexcept : m_values(values), m_count(count) {}
    CChEditGraphPrms(const CChEditGraphPrms&) = delete;
    CChEditGraphPrms& operator=(const CChEditGraphPrms&) = delete;
    virtual ~CChEditGraphPrms() = default;

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void Compute() {}
    virtual void DrawCurve(CHMIGraphPort& /*port*/) {}

    // Stores the value; a different one makes the set dirty.
    void SetPrm(int index, std::int32_t value);
    [[nodiscard]] std::int32_t GetPrm(int index) const;
    [[nodiscard]] bool IsDirty() const noexcept { return m_dirty; }
    void SetDirty(bool dirty) noexcept { m_dirty = dirty; }

private:
    std::int32_t* m_values;
    int m_count;
    bool m_dirty = true;
};

// The point of fractions (fx, fy) of a graph rect, y counted upwards:
// x = round(width x fx) - 1, y = height - round(height x fy).
[[nodiscard]] SPoint16 MapGraphPoint(const SRect16& rect, double fx, double fy);

// A graph pane over a parameter set: the curve is drawn into a 1-bit image
// and copied over the background and the subclass's decoration.
class CChEditPaneGraph : public CHMIPaneRect, public CTargetChListener, public CPrmListener {
public:
    CChEditPaneGraph(CDataStream& stream, CHMIPane* parent, CChEditGraphPrms& prms, CTargetChServer* server);

    void DrawSelf(CHMIGraphPort& port) override;
    void OnValueChanged() override { Refresh(); }
    void OnTargetChanged() override { Refresh(); }

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void DrawDecoration(CHMIGraphPort& /*port*/) {}
    // A repaint when Update says so.
    virtual void Refresh();
    virtual void RefreshNow() { Refresh(); }
    // Binds, feeds the set; true when a repaint is needed.
    [[nodiscard]] virtual bool Update() { return false; }

    [[nodiscard]] CChEditGraphPrms& GetPrms() noexcept { return m_prms; }
    [[nodiscard]] CHMIOffScreen1& GetImage() noexcept { return m_image; }
    void SetCurveColor(std::uint8_t color) noexcept { m_curveColor = color; }
    [[nodiscard]] std::uint8_t GetCurveColor() const noexcept { return m_curveColor; }

private:
    CHMIOffScreen1 m_image;
    CChEditGraphPrms& m_prms;
    std::uint8_t m_curveColor = kLCDColorDynamicsCurve;
    std::uint8_t m_backColor = kLCDColorGraphBack;
};

// ---- the GATE/COMP overview -------------------------------------------------------------

// 32 cells, one per input channel; the focused cell is the selected channel.
class CLCDWinPopupGCOvView : public CLCDWindowPopup, public CUITargetChCrsSync {
public:
    static constexpr int kCells = 32;

    explicit CLCDWinPopupGCOvView(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    [[nodiscard]] static SPoint16 GetCellPosition(int cell);
    [[nodiscard]] static SRect16 GetCellRect(int cell);
    [[nodiscard]] static CTargetCh GetCellTarget(int cell);

    [[nodiscard]] int GetItemCount() const override { return kCells; }
    [[nodiscard]] SRect16 GetItemRect(int item) const override { return GetCellRect(item); }
    [[nodiscard]] CTargetCh GetItemTarget(int item) const override { return GetCellTarget(item); }

    // The cell of the selected channel takes the cursor.
    void OnOpened() override;
    // The focused cell's channel becomes the selected one.
    void OnFocusChanged(CHMICursor* cursor) override;
};

// ---- EQ band header -----------------------------------------------------------------------

// The caption over a band. Record: rect, label, band owner (the band
// handler), band (s8).
class CChEditPaneEqBandHeader : public CHMIPaneRect, public CUISelEqBandListener {
public:
    CChEditPaneEqBandHeader(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneEqBandHeader>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const char* label, CUIEqBandHandler* owner, std::int8_t band);

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return kLCDColorBackground; }
    void OnSelBandChanged() override { RequestRedraw(); }

    [[nodiscard]] const char* GetLabel() const noexcept { return m_label; }

private:
    const char* m_label;
};

// ---- value texts --------------------------------------------------------------------------

// The compressor ratios in hundredths by index 0-12; 0 for other indexes.
[[nodiscard]] std::int32_t GetCompRatioValue(std::int32_t index) noexcept;

// "1.00:1" .. "16.0:1", "INF:1".
class CUIValueFrmtChEditRatio : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// "HARD", "SOFT1" .. "SOFT9", else empty.
class CUIValueFrmtChEditKnee : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

[[nodiscard]] const CUIValueFrmtChEditRatio& ChEditRatioFormatter() noexcept;
[[nodiscard]] const CUIValueFrmtChEditKnee& ChEditKneeFormatter() noexcept;

// ---- the channel display's main meter -------------------------------------------------------

// The main meter's position by the metering point of the selected channel's
// kind: outputs 1, 2, 4 give 2, 3, 5; inputs 0, 6, 7 give 1, 3, 4; other
// points keep the position.
class CChDispMainMeterPos : public CTargetChListener {
public:
    static constexpr prm::Address kInputPoint = 0x17000007;
    static constexpr prm::Address kOutputPoint = 0x17000008;

    CChDispMainMeterPos();
    ~CChDispMainMeterPos() override = default;

    void OnTargetChanged() override { UpdatePosition(); }
    void OnTargetKindChanged() override { UpdatePosition(); }
    void UpdatePosition();

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void OnPositionChanged() {}

    [[nodiscard]] int GetPosition() const noexcept { return m_position; }

private:
    // A system listener that asks its owner again.
    class CPointListener : public CPrmListenerSys {
    public:
        CPointListener(CChDispMainMeterPos& owner, prm::Address address);
        void OnValueChanged() override;

    private:
        CChDispMainMeterPos& m_owner;
    };

    CPointListener m_input;
    CPointListener m_output;
    int m_position = 0;
};
