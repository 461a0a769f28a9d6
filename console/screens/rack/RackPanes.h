#pragma once

// The panes of the effect rack's rows: source and destination buttons, the
// FX info pane, the LINK and BYPASS buttons that select their unit when the
// cursor arrives, the external insert's ENABLE button, block and port panes,
// and the GEQ thumbnail with its link bracket.

#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/screens/rack/CPrmListenersPeq.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerVarBitMap.h"
#include "console/params/CTargetCh.h"
#include "console/params/CTargetRack.h"
#include "console/params/CUICenterBus.h"

#include <array>
#include <cstdint>
#include <span>
#include <memory>
#include <string>
#include <vector>

class CHMIWindow;
class CUITabWindowMemorizer;

// ---- what the rack reaches through start-up hooks ---------------------------------------

// The select popups the rack's buttons open (each null: nothing opens).
struct SRackPopups {
    CUITabWindowMemorizer* fxSource = nullptr;
    CUITabWindowMemorizer* geqSource = nullptr;
    CUITabWindowMemorizer* extInsSource = nullptr;
    CUITabWindowMemorizer* fxDestination = nullptr;
};
void SetRackPopups(const SRackPopups& popups) noexcept;
[[nodiscard]] const SRackPopups& GetRackPopups() noexcept;

// Opens the FX library popup on an effect unit (-1: the selected one) over a
// window; true when it opened. Null (the start): nothing opens.
using FxLibraryOpener = bool (*)(int unit, CHMIWindow* over);
void SetFxLibraryOpener(FxLibraryOpener opener) noexcept;

// The display name of a port; false when it has none. Null (the start): no names.
using RackPortNamer = bool (*)(int port, std::string& text);
void SetRackPortNamers(RackPortNamer input, RackPortNamer output) noexcept;

// The button text of a source code ("CH1 INS", "MAIN R INS", "AUX4 OUT"...)
// and its channel; false ("NONE") for codes that name no source. The AUX
// outputs count only with the flag.
bool RackSourceText(std::int32_t code, bool auxOutputs, std::span<char> text, CTargetCh& channel);

// ---- focus selection ----------------------------------------------------------------------

// Calls SelectUnit once each time the cursor becomes the focused one.
class CRackFocusWatch {
public:
    void Update(CHMICursor& cursor);
    virtual void SelectUnit() {}

protected:
    CRackFocusWatch() = default;
    ~CRackFocusWatch() = default;

private:
    bool m_focused = false;
};

// ---- source and destination buttons -------------------------------------------------------

class CLCDCrsBtnSelSrc : public CLCDCrsPUWinBtnLF, public CUICenterBusListener, public CRackFocusWatch {
public:
    CLCDCrsBtnSelSrc(CDataStream& stream, CHMIPane* parent);

    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] bool Press() override;
    void OnStateChanged() override;
    void OnCenterBusChanged() override { RequestRedraw(); }

    // ---- virtual operations, in their fixed order ----------------------------------
    [[nodiscard]] virtual CUITabWindowMemorizer* GetPopupMemorizer() const { return nullptr; }
    [[nodiscard]] virtual bool GetSourceText(std::span<char> text, CTargetCh& channel);
    // The unit the press works on, before the popup opens.
    virtual void SelectForPress() { SelectUnit(); }

    [[nodiscard]] prm::Address GetBoundAddress();
};

class CLCDCrsBtnSelSrcRackFx : public CLCDCrsBtnSelSrc {
public:
    using CLCDCrsBtnSelSrc::CLCDCrsBtnSelSrc;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsBtnSelSrcRackFx>(stream, parent);
    }
    [[nodiscard]] CUITabWindowMemorizer* GetPopupMemorizer() const override { return GetRackPopups().fxSource; }
    [[nodiscard]] bool GetSourceText(std::span<char> text, CTargetCh& channel) override;
    void SelectUnit() override;
};

class CLCDCrsBtnSelSrcRackExtIns : public CLCDCrsBtnSelSrcRackFx {
public:
    using CLCDCrsBtnSelSrcRackFx::CLCDCrsBtnSelSrcRackFx;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsBtnSelSrcRackExtIns>(stream, parent);
    }
    [[nodiscard]] CUITabWindowMemorizer* GetPopupMemorizer() const override { return GetRackPopups().extInsSource; }
    void SelectUnit() override;
};

class CLCDCrsBtnSelSrcRackGeq : public CLCDCrsBtnSelSrc {
public:
    using CLCDCrsBtnSelSrc::CLCDCrsBtnSelSrc;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsBtnSelSrcRackGeq>(stream, parent);
    }
    [[nodiscard]] CUITabWindowMemorizer* GetPopupMemorizer() const override { return GetRackPopups().geqSource; }
    [[nodiscard]] bool GetSourceText(std::span<char> text, CTargetCh& channel) override;
    void SelectUnit() override;
};

// Names the input channel patched from one FX output port; built by the
// destination block only.
class CLCDCrsBtnSelDstFx : public CLCDCrsBtnSelSrc, public CPrmListenerInPbChSrc {
public:
    // Record: the source button's, then the port (32-bit).
    CLCDCrsBtnSelDstFx(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsBtnSelDstFx>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int32_t port);

    [[nodiscard]] CUITabWindowMemorizer* GetPopupMemorizer() const override { return GetRackPopups().fxDestination; }
    [[nodiscard]] bool GetSourceText(std::span<char> text, CTargetCh& channel) override;
    // The unit and side of the port, telling no FX-selection listener.
    void SelectUnit() override;
    [[nodiscard]] std::int32_t GetPort() const noexcept { return m_port; }

private:
    std::int32_t m_port = -2;
};

// The destination buttons of one effect unit (255: the selected one), one
// per side fed from an AUX output; rebuilt when that set or the unit changes.
class CLCDPanePrmBlkRackFxDst : public CLCDPanePrmBlk, public CTargetFxListener {
public:
    static constexpr std::uint8_t kSelectedUnit = 255;

    // Record: position, size, unit (8-bit).
    CLCDPanePrmBlkRackFxDst(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkRackFxDst>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t unit);

    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    void DrawSelf(CHMIGraphPort& port) override;
    void ReadProperties(CHMIPaneStream& stream) override;
    void OnRackTargetChanged() override;
    // Rebuilds when the mode changed or a rebuild is forced.
    void UpdateMode();

    [[nodiscard]] int GetUnit() const;

private:
    class CSourceListener : public CPrmListener {
    public:
        explicit CSourceListener(CLCDPanePrmBlkRackFxDst& owner) noexcept : m_owner(owner) {}
        void OnValueChanged() override { m_owner.UpdateMode(); }

    private:
        CLCDPanePrmBlkRackFxDst& m_owner;
    };
    void BindSources();
    void WriteButtons();

    CHMILayout m_buttons;
    std::uint8_t m_unit;
    bool m_forced = false;
    std::int32_t m_shownMode = 0;
    CSourceListener m_left{*this};
    CSourceListener m_right{*this};
};

// ---- LINK, BYPASS and ENABLE buttons ------------------------------------------------------

// A framed colour button that selects its control's unit when it takes the focus.
class CLCDCrsColorBtnXwBFRack : public CLCDCrsColorBtnXwBF, public CRackFocusWatch {
public:
    using CLCDCrsColorBtnXwBF::CLCDCrsColorBtnXwBF;
    void OnStateChanged() override;

protected:
    [[nodiscard]] prm::Address ControlAddress() const;
};

class CLCDCrsColorBtnXwBFRackFx : public CLCDCrsColorBtnXwBFRack {
public:
    using CLCDCrsColorBtnXwBFRack::CLCDCrsColorBtnXwBFRack;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnXwBFRackFx>(stream, parent);
    }
    void SelectUnit() override;
};

class CLCDCrsColorBtnXwBFRackGeq : public CLCDCrsColorBtnXwBFRack {
public:
    using CLCDCrsColorBtnXwBFRack::CLCDCrsColorBtnXwBFRack;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnXwBFRackGeq>(stream, parent);
    }
    void SelectUnit() override;
};

class CLCDCrsColorBtnXwBFRackExtIns : public CLCDCrsColorBtnXwBFRack {
public:
    using CLCDCrsColorBtnXwBFRack::CLCDCrsColorBtnXwBFRack;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnXwBFRackExtIns>(stream, parent);
    }
    void SelectUnit() override;
};

// A level dial of an external insert row: selects the insert on focus.
class CLCDCrsDialSPRackExtIns : public CLCDCrsDialSP, public CRackFocusWatch {
public:
    using CLCDCrsDialSP::CLCDCrsDialSP;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsDialSPRackExtIns>(stream, parent);
    }
    void OnStateChanged() override;
    void SelectUnit() override;
};

// The ENABLE button of an external insert: its own 0/1 control mirrors the
// enable parameter; only a press acts, and enabling a pair that patches
// still use asks first.
class CLCDCrsColorBtnXwBFRackExtInsDummy : public CLCDCrsColorBtnXwBFRackExtIns, public CPrmListener {
public:
    // Record: the colour button's, then the enable address (32-bit).
    CLCDCrsColorBtnXwBFRackExtInsDummy(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnXwBFRackExtInsDummy>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const char* label,
                            std::uint8_t color, std::int16_t width, std::int16_t height, prm::Address enable);

    [[nodiscard]] bool Press() override;
    void OnValueChanged() override;
    void SelectUnit() override;
    // True when it changed the parameter or opened the confirmation.
    bool SetEnable(std::int32_t requested);
};

// The confirmation's answer: writes 1 with every flag, so the external
// insert checker clears the pair's patches.
bool ConfirmExtInsEnable(std::intptr_t address, CHMIFKeyCmdr* commander);

// Shows the insert's sub-layout while it is enabled. Inset by 3 pixels.
class CLCDPanePrmBlkRackExtIns : public CLCDPanePrmBlk, public CPrmListener {
public:
    // Record: position, size, the sub-layout, no second, insert (8-bit).
    CLCDPanePrmBlkRackExtIns(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkRackExtIns>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const CHMILayout* layout, std::uint8_t insert);

    [[nodiscard]] std::int32_t GetMode() override { return GetCache() != 0 ? 1 : 0; }
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    void OnValueChanged() override { Refresh(); }
};

// SEND and RETURN: the label and the port's name.
class CLCDPaneRackExtInsInfo : public CHMIPaneCtrlHolder {
public:
    CLCDPaneRackExtInsInfo(CDataStream& stream, CHMIPane* parent, const char* label);
    void DrawSelf(CHMIGraphPort& port) override;
    virtual void DrawPortName(CHMIGraphPort& port) = 0;

private:
    const char* m_label;
};

class CLCDPaneRackExtInsSendInfo : public CLCDPaneRackExtInsInfo {
public:
    CLCDPaneRackExtInsSendInfo(CDataStream& stream, CHMIPane* parent)
        : CLCDPaneRackExtInsInfo(stream, parent, "SEND")
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneRackExtInsSendInfo>(stream, parent);
    }
    void DrawPortName(CHMIGraphPort& port) override;
};

class CLCDPaneRackExtInsRtnInfo : public CLCDPaneRackExtInsInfo {
public:
    CLCDPaneRackExtInsRtnInfo(CDataStream& stream, CHMIPane* parent)
        : CLCDPaneRackExtInsInfo(stream, parent, "RETURN")
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneRackExtInsRtnInfo>(stream, parent);
    }
    void DrawPortName(CHMIGraphPort& port) override;
};

// ---- FX info pane -----------------------------------------------------------------------------

// Pictogram of the algorithm's category, unit name and algorithm name of
// the unit of its control (on the algorithm); redrawn when the name changes.
class CLCDPaneRackFxInfo : public CLCDPaneVImgBtn {
public:
    static constexpr std::int16_t kWidth = 109;
    static constexpr std::int16_t kHeight = 71;

    CLCDPaneRackFxInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneRackFxInfo>(stream, parent);
    }

    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetUnit() const;

protected:
    // The name listeners follow the unit of the control.
    void BindName();

private:
    std::vector<std::unique_ptr<CPrmListener>> m_name;
};

// The focusable form: ENTER or a click opens the FX library; taking the
// focus selects its unit.
class CLCDCrsRackFxInfo : public CLCDPaneRackFxInfo, public CLCDCursorFrame, public CRackFocusWatch {
public:
    // Pixels the cursor highlight grows beyond the pane on every side.
    static constexpr std::int16_t kHighlightGrowth = 4;

    CLCDCrsRackFxInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsRackFxInfo>(stream, parent);
    }

    bool OnKeyDown(std::int32_t key) override;
    [[nodiscard]] bool Press() override { return OpenLibrary(); }
    // A click focuses the pane first (selecting its unit), then opens the library.
    void OnClick() override;
    void OnStateChanged() override;
    void SelectUnit() override;
    bool OpenLibrary();
};

// The pictogram of an algorithm category at the port's origin, in pen 10.
void DrawFxPictogram(CHMIGraphPort& port, int category);

// ---- GEQ thumbnail and link bracket -----------------------------------------------------------

// Band faders while the GEQ's curve mode is 0, its PEQ layout while 1,
// nothing for other types or modes.
class CLCDPanePrmBlkGeqPeq : public CLCDPanePrmBlk, public CPrmListener {
public:
    // Record: position, size, band-fader layout, PEQ layout, GEQ unit (8-bit).
    CLCDPanePrmBlkGeqPeq(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkGeqPeq>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const CHMILayout* faders,
                            const CHMILayout* peq, std::uint8_t unit);

    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    void OnValueChanged() override { Refresh(); }
    // The pair's link changed: the type and curve-mode listeners bind again and re-read.
    void Rebind();

private:
    template <void (CLCDPanePrmBlkGeqPeq::*Action)()>
    class COwnerListener : public CPrmListener {
    public:
        explicit COwnerListener(CLCDPanePrmBlkGeqPeq& owner) noexcept : m_owner(owner) {}
        void OnValueChanged() override { (m_owner.*Action)(); }

    private:
        CLCDPanePrmBlkGeqPeq& m_owner;
    };
    void RefreshMode() { Refresh(); }

    int m_unit;
    COwnerListener<&CLCDPanePrmBlkGeqPeq::RefreshMode> m_curve{*this};
    COwnerListener<&CLCDPanePrmBlkGeqPeq::Rebind> m_link{*this};
};

// The curve of a GEQ's 8 PEQ bands; binds its bands again when the pair's link changes.
class CLCDPaneRackPeqGraph : public CLCDPanePEQGraphS, public CPrmListener {
public:
    // Record: position, GEQ unit (8-bit).
    CLCDPaneRackPeqGraph(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneRackPeqGraph>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t unit);

    void GetBandParams(int band, SPEQBandParams& params) override;
    void OnValueChanged() override;

    [[nodiscard]] CPrmListenersPeqGeq& Band(int band) noexcept { return m_bands[static_cast<std::size_t>(band)]; }

private:
    class CBandChanged : public CPrmListener {
    public:
        explicit CBandChanged(CLCDPaneRackPeqGraph& owner) noexcept : m_owner(owner) {}
        void OnValueChanged() override { m_owner.UpdateCurves(); }

    private:
        CLCDPaneRackPeqGraph& m_owner;
    };
    void BindBands();

    CBandChanged m_changed{*this};
    std::array<CPrmListenersPeqGeq, kBands> m_bands;
};

// The bracket of a GEQ pair: colour 34 while linked, 76 otherwise.
class CLCDPaneRackGeqLinkInfo : public CHMIPaneCtrlHolder {
public:
    using CHMIPaneCtrlHolder::CHMIPaneCtrlHolder;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneRackGeqLinkInfo>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
};

// ---- row labels -------------------------------------------------------------------------------

// "%3s%1d" of the kind and unit + 1, centred on (34, 36), pen 34, 20-point font.
void DrawRackUnitLabel(CHMIGraphPort& port, const char* kind, int unit);
void DrawFxRowLabel(CHMIPane& pane, CHMIGraphPort& port, std::int32_t unit);
void DrawGeqRowLabel(CHMIPane& pane, CHMIGraphPort& port, std::int32_t unit);
void DrawExtInsRowLabel(CHMIPane& pane, CHMIGraphPort& port, std::int32_t unit);
