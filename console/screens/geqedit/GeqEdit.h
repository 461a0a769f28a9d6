#pragma once

// GEQ EDIT: the popup that edits the selected GEQ unit. Its rack strip on
// top, the 31 band faders below with the "0.5dB STEP" switch, and soft
// keys for the pair link, FLAT, the library, the three band ranges that go
// onto the console faders, and CLOSE. Each GEQ keeps its band cursor.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CUIWindowState.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/params/CTargetRack.h"
#include "console/screens/geqfader/CLCDWinPopupGeqFader.h"
#include "console/screens/geqfader/GeqOnFader.h"

#include <array>
#include <memory>
#include <string>

class CUIActionRangeKeyHandler;

namespace geq_edit {
inline constexpr std::int32_t kFirstKey = 392;
inline constexpr std::int32_t kLastKey = 395;
inline constexpr int kUnits = 4;
} // namespace geq_edit

// The key action of 392..395.
bool GeqEditKey(std::uint16_t code);
// FLAT (F3): the confirmation unless the selected GEQ's lock refuses.
bool GeqEditFlatKey(std::intptr_t argument, CHMIFKeyCmdr* commander);

class CLCDWinPopupEditGeq : public CLCDWinPopupGeqFader, public CTargetGeqListener {
public:
    explicit CLCDWinPopupEditGeq(CDataStream& stream);
    ~CLCDWinPopupEditGeq() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    [[nodiscard]] int GetBackColor() const override { return kLCDColorEditBack; }
    bool OnKeyDown(std::int32_t key) override;
    [[nodiscard]] prm::Address BandParamAddress(int band) override;
    [[nodiscard]] CHMICtrlLock* GetBandLock() override;
    [[nodiscard]] bool UsesWindowBands() override { return false; }
    void OnRackTargetChanged() override;

    [[nodiscard]] static SHMICrsMemory& CursorMemory(int unit) noexcept;
};

// The band faders of the selected GEQ (pane id 1000).
class CGeqEditPaneGeqFaderHolder : public CFxEditPaneGeqFaderHolderBase, public CTargetGeqListener {
public:
    using CFxEditPaneGeqFaderHolderBase::CFxEditPaneGeqFaderHolderBase;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CGeqEditPaneGeqFaderHolder>(stream, parent);
    }
    [[nodiscard]] prm::Address BandParamAddress(int band) override;
    void OnRackTargetChanged() override { BindConsoleFaders(); }
};

// F1: the selected GEQ's pair link, with the pair's access rule; its label
// names the pair and follows the selection.
class CGeqEditFKeyGeqLink : public CGeqLinkFKeyBase, public CTargetGeqListener {
public:
    explicit CGeqEditFKeyGeqLink(CDataStream& stream);
    void OnRackTargetChanged() override;
};

class CGeqEditScreens : public common::CurrentInstance<CGeqEditScreens> {
public:
    CGeqEditScreens();
    ~CGeqEditScreens();
    CGeqEditScreens(const CGeqEditScreens&) = delete;
    CGeqEditScreens& operator=(const CGeqEditScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetWindowLayout() const noexcept { return &m_window; }
    [[nodiscard]] CLCDUniWindowWithState& Opener() noexcept { return m_opener; }

private:
    void WriteScripts();
    void WriteFaders();
    void WriteWindow();

    CHMIDrawScriptData m_stepLine;
    CHMILayout m_faders;
    CHMILayout m_window;
    CUIWindowStateServer m_state;
    CLCDUniWindowWithState m_opener{&m_window, m_state};
    std::unique_ptr<CUIActionRangeKeyHandler> m_keys;
};
