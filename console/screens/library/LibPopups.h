#pragma once

// The library popups that the edit screens open with their LIBRARY soft
// key: channel, gate/expander, compressor, EQ, limiter, input and output
// patchbay, FX and GEQ. Each is a layout stream docked at the bottom of the
// screen area; the popups keep their recall selections, their view choice
// and the place of each list for the whole run. The screens are built once
// at start-up; the openers open them over the window whose key was pressed.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIScrollList.h"
#include "console/hmi/CHMIStream.h"

#include <array>
#include <cstdint>
#include <memory>

class CHMIFKeyCmdr;
class CHMIWindow;
class CLibRecallFilter;

// The popups, in the order of their scroll memories.
enum class ELibPopup : std::uint8_t { kChannel, kGate, kComp, kEq, kLimiter, kInPb, kOutPb, kFx, kGeq };

namespace lib_popup {

inline constexpr int kChSections = 17;
inline constexpr int kEqSections = 2;
inline constexpr int kPbSections = 104;
inline constexpr std::int16_t kPopupHeight = 295;
inline constexpr std::int16_t kChPopupHeight = 335;
inline constexpr std::int16_t kFxPopupHeight = 333;
// The output dynamics type of a channel: 1 compressor, else limiter.
inline constexpr int kDynTypeComp = 1;

// The place of every list (the channel and EQ popups keep one per library).
enum EScrollMemory : std::uint8_t {
    kScrollCh, kScrollOutCh, kScrollGate, kScrollComp, kScrollEq, kScrollOutEq, kScrollLimiter,
    kScrollInPb, kScrollOutPb, kScrollFx, kScrollGeq, kScrollCount
};

} // namespace lib_popup

// ---- run-long state (set at start, kept when a popup closes) -------------------------------
// The channel library's recall filters and the words behind their select buttons.
[[nodiscard]] CLibRecallFilter& ChLibRecallFilterCh() noexcept;
[[nodiscard]] CLibRecallFilter& ChLibRecallFilterOut() noexcept;
[[nodiscard]] std::uint32_t& ChLibRecallBitsCh() noexcept;
[[nodiscard]] std::uint32_t& ChLibRecallBitsOut() noexcept;
// 1 until the first opening of the channel library sets the filters' defaults.
[[nodiscard]] std::uint8_t& ChLibFirstOpen() noexcept;
// The 4-band EQ list's filter (HPF, EQ) and the word of its two buttons.
[[nodiscard]] CLibRecallFilter& EqLibRecallFilter() noexcept;
[[nodiscard]] std::uint32_t& EqLibRecallBits() noexcept;
// 0 the FX library's normal view, else its detail view.
[[nodiscard]] char& FxLibListDetail() noexcept;
[[nodiscard]] SHMIScrollMemory& LibPopupScrollMemory(lib_popup::EScrollMemory list) noexcept;

// ---- the streams ----------------------------------------------------------------------------
class CLibPopupScreens : public common::CurrentInstance<CLibPopupScreens> {
public:
    // Written once; the library managers must exist (they are found by id).
    CLibPopupScreens();
    ~CLibPopupScreens();
    CLibPopupScreens(const CLibPopupScreens&) = delete;
    CLibPopupScreens& operator=(const CLibPopupScreens&) = delete;

    [[nodiscard]] const CHMILayout& Layout(ELibPopup popup) const noexcept;
    // The one-key layout of the patchbay question ("DON'T\rDISABLE").
    [[nodiscard]] const CHMILayout& ExtFxKeepLayout() const noexcept { return m_extFxKeep; }
    [[nodiscard]] const SHMIDrawScript* FxHeader(bool detail) const noexcept;

private:
    void WriteScripts();
    void WriteShared();
    void WriteChannel();
    void WriteDynamics();
    void WriteEq();
    void WritePatchbays();
    void WriteFx();
    void WriteGeq();

    CHMIDrawScriptData m_listHeader;
    CHMIDrawScriptData m_caption;
    CHMIDrawScriptData m_fxHeader;
    CHMIDrawScriptData m_fxDetailHeader;
    CHMIDrawScriptData m_ramCaption;
    CHMILayout m_chNameWindow;
    CHMILayout m_chStoreWindow;
    CHMILayout m_chInputBox;
    CHMILayout m_chOutputBox;
    CHMILayout m_lcrOn;
    CHMILayout m_lcrOff;
    CHMILayout m_chList;
    CHMILayout m_outChList;
    CHMILayout m_eqList;
    CHMILayout m_outEqList;
    CHMILayout m_eqBox;
    CHMILayout m_fxNormal;
    CHMILayout m_fxDetail;
    CHMILayout m_extFxKeep;
    std::array<CHMILayout, 9> m_popups;
};

// ---- openers ---------------------------------------------------------------------------------
// Opens a popup over the opener window (closing the opener closes the
// popup); true when a window was built. The channel library first sets its
// recall selections' defaults at the first opening of the run.
bool OpenLibPopup(ELibPopup popup, CHMIWindow* opener);
bool OpenChannelLibrary(CHMIWindow* opener);
bool OpenGateLibrary(CHMIWindow* opener);
bool OpenCompLibrary(CHMIWindow* opener);
bool OpenEqLibPopup(CHMIWindow* opener);
// The compressor popup while the selected channel's dynamics type is 1, else the limiter popup.
bool OpenOutDynLibrary(CHMIWindow* opener);
bool OpenInPbLibrary(CHMIWindow* opener);
bool OpenOutPbLibrary(CHMIWindow* opener);
bool OpenFxLibrary(CHMIWindow* opener);
bool OpenGeqLibrary(CHMIWindow* opener);

// The same as soft-key callbacks: the key's window opens the popup.
bool OpenChLibWindow(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool OpenGateLibWindow(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool OpenCompLibWindow(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool OpenEqLibWindow(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool OpenOutDynLibWindow(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool OpenInPbLibWindow(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool OpenOutPbLibWindow(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool OpenFxLibWindow(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool OpenGeqLibWindow(std::intptr_t argument, CHMIFKeyCmdr* commander);

// The select buttons' change callbacks: section n of the box's filter
// follows bit n of the button's word.
void ChLibInputButtonChanged(CHMIControl* control, std::int32_t value);
void ChLibOutputButtonChanged(CHMIControl* control, std::int32_t value);
