#pragma once

// The columns of the channel EQ screens: a holder per band that draws the
// band's header and frame and builds the band's widgets from its layout
// stream. The holder tells its children the style they draw in (its owner
// context: 1 for the 8-band column, 2 for the 4-band ones) and follows the
// selected EQ band.

#include "console/hmi/CHMIOwnerContext.h"
#include "console/hmi/CHMIPane.h"
#include "console/surface/CUISelectedEqBand.h"

#include <cstdint>

class CHMILayout;

class CChDispPaneEqBandHolder : public CHMIPane, public CUISelEqBandListener {
public:
    static constexpr std::int16_t kWidth = 62;
    static constexpr std::int16_t kHeight = 221;
    static constexpr int kStyle = 2;

    // Record: the position word.
    CChDispPaneEqBandHolder(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneEqBandHolder>(stream, parent);
    }

    // The selection state, then the band's widgets.
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    // 5 in style 1, else 67.
    [[nodiscard]] int GetBackColor() const override;
    [[nodiscard]] CHMIOwnerContext* GetOwnerContext() override { return &m_context; }
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override { return m_stream; }

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void BuildBandPanes() { (void)BuildFromLayoutScript(); }
    void OnSelBandChanged() override { RequestRedraw(); }

    [[nodiscard]] int GetStyle() const noexcept { return m_context.GetKind(); }
    [[nodiscard]] const char* GetHeader() const noexcept { return m_header; }
    [[nodiscard]] int GetSeparatorOffset() const noexcept { return m_separator; }

protected:
    // A holder of one band of a handler, its header, stream, style and
    // separator offset.
    void Setup(CUIEqBandHandler* handler, int band, const char* header, const CHMILayout* layout, int style,
               int separator);

private:
    const char* m_header = nullptr;
    const CHMILayout* m_stream = nullptr;
    int m_separator = 0;
    CHMIOwnerContext m_context{kStyle};
};

// The four bands of an input channel.
template <int Band>
class CChDispPaneEqBandHolder4 : public CChDispPaneEqBandHolder {
public:
    CChDispPaneEqBandHolder4(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneEqBandHolder4>(stream, parent);
    }
};
using CChDispPaneEqBandHolderLO = CChDispPaneEqBandHolder4<0>;
using CChDispPaneEqBandHolderLM = CChDispPaneEqBandHolder4<1>;
using CChDispPaneEqBandHolderHM = CChDispPaneEqBandHolder4<2>;
using CChDispPaneEqBandHolderHI = CChDispPaneEqBandHolder4<3>;

// One band of the 8-band EQ, 31 x 114: the band's digit and marker.
class CChDispPaneEqBandHolder8 : public CChDispPaneEqBandHolder {
public:
    static constexpr std::int16_t kWidth8 = 31;
    static constexpr std::int16_t kHeight8 = 114;

    // Record: the position word, the band byte (0..7).
    CChDispPaneEqBandHolder8(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneEqBandHolder8>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t band);

    // Every control of the column binds to the holder's band.
    void BuildBandPanes() override;
    void DrawSelf(CHMIGraphPort& port) override;
    // 0 in style 1, else 71.
    [[nodiscard]] int GetBackColor() const override;
};

// The band's 11 x 11 marker with its top-left at p: the band colour's
// diamond (open for bands 0-3, filled for 4-7) on black.
void DrawEqBandMarker(CHMIGraphPort& port, SPoint16 p, int band);

// Installs the owner-context answer: a pane inside a band holder lies in
// the holder's style.
void InstallEqBandOwnerContext() noexcept;
