#pragma once

// FX EDIT: the popup that edits the selected effect unit. The unit's rack
// strip sits on top, the page of its effect type below (a registered page
// stream, or the generic page of twelve dial cells), and F1-F7 switch
// pages, open TEMPO or the effect library, or press KM-33's mode buttons;
// F8 closes. Selecting another unit rebinds everything; each unit keeps
// its page and its cursor.

#include "console/hmi/CHMICrsGroup.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/params/CPrmListener.h"
#include "console/params/CTargetRack.h"
#include "console/screens/fxedit/FxEditPages.h"
#include "console/screens/fxedit/FxValueBoxes.h"
#include "console/screens/geqfader/CLCDWinPopupGeqFader.h"

#include <array>
#include <cstdint>
#include <string>

class CHMIFKeyCmdr;

namespace fx_edit {
inline constexpr std::int32_t kFirstKey = 388;
inline constexpr std::int32_t kLastKey = 391;
inline constexpr int kTempoKey = 5;
inline constexpr int kLibraryKey = 6;
inline constexpr int kKM33 = 16;
inline constexpr std::uint32_t kWriteFlags = 15;
} // namespace fx_edit

// The page keys' labels for type t at soft key k (0..6), "" for none.
[[nodiscard]] const char* FxEditKeyLabel(int type, int key);
// What F1-F7 do (key k): TEMPO, a KM-33 mode, the library, or a page.
bool FxEditKeyAction(std::intptr_t argument, CHMIFKeyCmdr* commander);
// The library key: the effect library popup over the key's window.
bool FxEditLibraryKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
// The TEMPO popup's stream that F6 of the delay types opens over FX EDIT
// (`OpenWindowWithArg`, the key's window as opener). It belongs to the
// tempo screens, which register it at start-up; until then there is none
// and F6 stays unhandled.
void SetFxEditTempoStream(const CHMILayout* stream) noexcept;
[[nodiscard]] const CHMILayout* FxEditTempoStream() noexcept;
// The key action of 388..391.
bool FxEditKey(std::uint16_t code);

class CLCDWinPopupEditFx : public CLCDWinPopupGeqFader, public CTargetFxListener, public CUIEditFxPageListener {
public:
    explicit CLCDWinPopupEditFx(CDataStream& stream);
    ~CLCDWinPopupEditFx() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    [[nodiscard]] int GetBackColor() const override { return kLCDColorEditBack; }
    bool OnKeyDown(std::int32_t key) override;
    [[nodiscard]] prm::Address BandParamAddress(int band) override;
    [[nodiscard]] CHMICtrlLock* GetBandLock() override;
    [[nodiscard]] bool UsesWindowBands() override { return false; }
    void OnRackTargetChanged() override;
    // The page's own soft keys stand before the window's.
    bool CollectFKeys(CHMIFKeyBuffer& buffer) override;

    [[nodiscard]] int GetUnit() const noexcept { return m_unit; }
    [[nodiscard]] std::int32_t GetCachedType() const noexcept { return m_type.GetCache(); }
    [[nodiscard]] std::int32_t GetCachedLink() const noexcept { return m_link.GetCache(); }
    // The cursor record of a unit (they live for the whole run).
    [[nodiscard]] static SHMICrsMemory& CursorMemory(int unit) noexcept;

private:
    void BindListeners();
    static void OnLinkChanged(void* self);

    CFxEditPrmWatch m_type{this, [](void*) {}};
    CFxEditPrmWatch m_link{this, &OnLinkChanged};
    int m_unit = 0;
};

// The window's body: the header layout (always key 1) and the page marker.
// On a type change of the unit it resets the unit's page to 0 silently,
// before the page area inside it computes its key (it binds first).
class CLCDPanePrmBlkEditFx : public CLCDPanePrmBlk, public CTargetFxListener, public CUIEditFxPageListener {
public:
    CLCDPanePrmBlkEditFx(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkEditFx>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetMode() override { return 1; }
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnRackTargetChanged() override;
    void OnPageChanged() override { RequestRedraw(); }

private:
    static void OnTypeChanged(void* self);
    CFxEditPrmWatch m_type{this, &OnTypeChanged};
    std::int32_t m_lastType = -1;
};

// The page area: key = type << 16 | page, rebuilt from the page table (or
// the generic page) whenever the key changes.
class CLCDPanePrmBlkEditFxPrms : public CLCDPanePrmBlk, public CTargetFxListener, public CUIEditFxPageListener {
public:
    CLCDPanePrmBlkEditFxPrms(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkEditFxPrms>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnRackTargetChanged() override;
    void OnPageChanged() override { Refresh(); }

    [[nodiscard]] static int TypeOfKey(std::int32_t key) noexcept { return key >> 16; }
    [[nodiscard]] static int PageOfKey(std::int32_t key) noexcept { return key & 0xFFFF; }

private:
    static void OnTypeChanged(void* self);
    CFxEditPrmWatch m_type{this, &OnTypeChanged};
};

// A generic-page cell: 120 x 42, the dial and the wide box of parameter n.
class CLCDPaneRackEditFx : public CHMIPane {
public:
    static constexpr std::int16_t kWidth = 120;
    static constexpr std::int16_t kHeight = 42;
    // Record: position, the parameter index (u16).
    CLCDPaneRackEditFx(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneRackEditFx>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint16_t index);
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetIndex() const noexcept { return m_index; }

private:
    std::uint16_t m_index;
};

// F1-F7 of the window: labels by the unit's type and page.
class CLCDFKeyCmdrEditFx : public CLCDFKeyCmdr,
                           public CTargetFxListener,
                           public CUIGeqOnFaderListener,
                           public CUIEditFxPageListener {
public:
    explicit CLCDFKeyCmdrEditFx(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, Callback callback, std::int32_t argument)
    {
        CHMIFKeyCmdr::WriteRecord(builder, label, callback, argument);
    }
    [[nodiscard]] const std::string& GetLabel() const override;
    void OnRackTargetChanged() override;
    void OnGeqOnFaderChanged() override { AskRebuild(); }
    void OnPageChanged() override { AskRebuild(); }

protected:
    [[nodiscard]] ELCDFKeyImage GetKeyImage() override;

private:
    void AskRebuild();
    void Rebind();
    static void OnTypeChanged(void* self);

    mutable std::string m_shown;
    CFxEditPrmWatch m_type{this, &OnTypeChanged};
    CFxEditPrmWatch m_link{this, &OnTypeChanged};
};
