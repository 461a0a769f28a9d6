#pragma once

// The EQUALIZER popup of the selected channel: a 4-band page with the HPF
// for input channels, an 8-band page for the buses, each with its response
// graph, band columns, input and output meters and the soft keys HPF ON, EQ
// ON, LIBRARY, PEAK CLEAR, FLAT and CLOSE. The EQ key (386) opens it.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/params/CTargetChServer.h"
#include "console/screens/channel/ChEditPopup.h"
#include "console/surface/CChDispPaneEqBandHolder.h"

#include <array>
#include <cstdint>
#include <memory>

class CLCDDrawObjects;
class CLCDFrameDraw;
class CUIPUWKeyChEdit;

namespace eq_popup {
inline constexpr std::int32_t kEqKey = 386;
inline constexpr std::int16_t kEqLed = 15;
inline constexpr const char* kFlatQuestion = "Are you sure you want to make EQ flat?";
} // namespace eq_popup

// The popup window: the channel-edit popup in the EQ's own background.
class CLCDWinPopupEQ : public CLCDWinPopupChEdit {
public:
    using CLCDWinPopupChEdit::CLCDWinPopupChEdit;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    [[nodiscard]] int GetBackColor() const override { return kLCDColorEditBack; }
};

// The page holder: block 1 the 4-band page (CH), block 2 the 8-band page
// (AUX, MAIN, MTX, MAIN C), block 0 none. It rebuilds only when the block
// changes; within a block the controls follow the selected channel.
class CChEditPaneEqBlkSwitcher : public CLCDPanePrmBlkSelChF {
public:
    enum EBlock : std::int32_t { kNone = 0, k4Band = 1, k8Band = 2 };

    CChEditPaneEqBlkSwitcher(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneEqBlkSwitcher>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height);

    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override;
};

// A 4-band column, 118 x 171: header, rows, separators and the band marker.
class CChEditPaneEqBandHolder : public CChDispPaneEqBandHolder {
public:
    static constexpr std::int16_t kWidth4 = 118;
    static constexpr std::int16_t kHeight4 = 171;

    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return 67; }

protected:
    CChEditPaneEqBandHolder(CDataStream& stream, CHMIPane* parent, int band);
};

template <int Band>
class CChEditPaneEqBandHolder4 : public CChEditPaneEqBandHolder {
public:
    CChEditPaneEqBandHolder4(CDataStream& stream, CHMIPane* parent) : CChEditPaneEqBandHolder(stream, parent, Band) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneEqBandHolder4>(stream, parent);
    }
};
using CChEditPaneEqBandHolderLO = CChEditPaneEqBandHolder4<0>;
using CChEditPaneEqBandHolderLM = CChEditPaneEqBandHolder4<1>;
using CChEditPaneEqBandHolderHM = CChEditPaneEqBandHolder4<2>;
using CChEditPaneEqBandHolderHI = CChEditPaneEqBandHolder4<3>;

// An 8-band column, 81 x 114. Record: position, band (u8, 0-7).
class CChEditPaneEqBandHolder8 : public CChDispPaneEqBandHolder {
public:
    static constexpr std::int16_t kWidth8 = 81;
    static constexpr std::int16_t kHeight8 = 114;

    CChEditPaneEqBandHolder8(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneEqBandHolder8>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t band);

    // The column's rows bind to its band.
    void BuildBandPanes() override;
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return 68; }
};

// The type selector of the first and last 8-band bands: its text right-aligned.
class CEqEditCrsValueBoxSqr : public CLCDCrsValueBoxSqr {
public:
    using CLCDCrsValueBoxSqr::CLCDCrsValueBoxSqr;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CEqEditCrsValueBoxSqr>(stream, parent);
    }
    void DrawValueText(CHMIGraphPort& port, const char* text) override;
};

// HPF ON: offered only for input channels.
class CChDetailFKeyCmdrFlt : public CLCDFKeyCmdrCtrl, public CTargetChListener {
public:
    explicit CChDetailFKeyCmdrFlt(CDataStream& stream);
    template <class C, class... A>
    static void WriteRecord(CHMILayoutBuilder& builder, std::type_identity<C> kind, const char* label, A&&... fields)
    {
        CLCDFKeyCmdrCtrl::WriteRecord(builder, kind, label, std::forward<A>(fields)...);
    }

    [[nodiscard]] bool IsAvailable() override;
    void OnTargetChanged() override { RebuildKeysIfAssigned(); }
    void OnTargetKindChanged() override { RebuildKeysIfAssigned(); }
};

// FLAT: the confirmation, under the EQ's lock.
bool AskEqFlat(std::intptr_t argument, CHMIFKeyCmdr* commander);
// The confirmation's FLAT: every band's gain to 0.
bool ApplyEqFlat(std::intptr_t argument, CHMIFKeyCmdr* commander);
// LIBRARY: the 4- or 8-band EQ library over the popup (none until libraries have popups).
bool OpenEqLibrary(std::intptr_t argument, CHMIFKeyCmdr* commander);
// PEAK CLEAR: every meter's held peak.
bool ClearEqPeaks(std::intptr_t argument, CHMIFKeyCmdr* commander);

// The popup's streams and scripts and its key; built once by the console's
// start-up, after the selection state and the drawing objects.
class CEqPopupScreens : public common::CurrentInstance<CEqPopupScreens> {
public:
    explicit CEqPopupScreens(const CLCDDrawObjects& objects);
    ~CEqPopupScreens();
    CEqPopupScreens(const CEqPopupScreens&) = delete;
    CEqPopupScreens& operator=(const CEqPopupScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetPopupLayout() const noexcept { return &m_popup; }
    [[nodiscard]] const CHMILayout* Get4BandLayout() const noexcept { return &m_page4; }
    [[nodiscard]] const CHMILayout* Get8BandLayout() const noexcept { return &m_page8; }
    [[nodiscard]] const SHMIDrawScript* Get4BandDraw() const noexcept { return m_draw4.Script(); }
    [[nodiscard]] const SHMIDrawScript* Get8BandDraw() const noexcept { return m_draw8.Script(); }
    [[nodiscard]] const CHMILayout* GetBandLayout(int band4) const;
    [[nodiscard]] const CHMILayout* GetBand8Layout(int band) const;
    [[nodiscard]] CUIPUWKeyChEdit& GetKey() const noexcept { return *m_key; }

private:
    struct SLayouts;
    void WriteScripts(const CLCDDrawObjects& objects);
    void WriteLayouts();

    CHMIDrawScriptData m_labels;
    CHMIDrawScriptData m_draw4;
    CHMIDrawScriptData m_draw8;
    std::unique_ptr<SLayouts> m_bands;
    CHMILayout m_page4;
    CHMILayout m_page8;
    CHMILayout m_popup;
    std::unique_ptr<CUIPUWKeyChEdit> m_key;
};
