/*
 * Keeps the library popups' run-long state in function-local statics, routes the channel select
 * buttons into their recall filters, and opens each popup over a window. The screens' constructor
 * writes every layout once, and OpenLibPopup then looks a popup up by its enum. Opening the
 * channel popup sets the defaults of both channel filters on the first opening only, then copies
 * both filters into the words behind the select buttons, so the buttons start from what each
 * filter holds.
 */
#include "console/screens/library/LibPopups.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/library/CLibRecallFilter.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/library/CLCDWinPopupChLib.h"

#include <utility>

namespace {

// Sections cleared by the first-opening defaults; every other channel section is left set.
constexpr int kDefaultRecalled[] = {5, 6, 7, 8, 9};

// The word of a box mirrors its filter: bit n set while section n is.
void MirrorFilter(const CLibRecallFilter& filter, std::uint32_t& word)
{
    // The word is cleared first, so a section turned off since the last copy loses its bit; only
    // bits 0 to 16 are written.
    word = 0;
    for (int n = 0; n < lib_popup::kChSections; ++n) {
        word |= filter.Test(n) ? 1u << n : 0u;
    }
}

void SetFirstDefaults(CLibRecallFilter& filter)
{
    for (int n = 0; n < lib_popup::kChSections; ++n) {
        (void)filter.Set(n);
    }
    // Clearing runs after setting all sections: section 4 ends set, section 5 ends cleared.
    for (const int n : kDefaultRecalled) {
        (void)filter.Reset(n);
    }
}

void FollowButton(CLibRecallFilter& filter, CHMIControl* control, std::int32_t value)
{
    // A control that is not a bit control leaves the filter as it was.
    auto* bit = dynamic_cast<CHMICtrlBit*>(control);
    if (bit == nullptr) {
        return;
    }
    if (value != 0) {
        (void)filter.Set(bit->GetBit());
    } else {
        (void)filter.Reset(bit->GetBit());
    }
}

// A null commander gives a null opener.
CHMIWindow* OwnerOf(CHMIFKeyCmdr* commander) { return commander != nullptr ? commander->GetOwnerWindow() : nullptr; }

} // namespace

// ---- run-long state ----------------------------------------------------------------------------

CLibRecallFilter& ChLibRecallFilterCh() noexcept
{
    // Built on the first call and kept for the run; the input and output boxes have separate
    // filters, so each keeps its own choices.
    static CLibRecallFilter filter(lib_popup::kChSections);
    return filter;
}

CLibRecallFilter& ChLibRecallFilterOut() noexcept
{
    static CLibRecallFilter filter(lib_popup::kChSections);
    return filter;
}

std::uint32_t& ChLibRecallBitsCh() noexcept
{
    static std::uint32_t bits = 0;
    return bits;
}

std::uint32_t& ChLibRecallBitsOut() noexcept
{
    static std::uint32_t bits = 0;
    return bits;
}

std::uint8_t& ChLibFirstOpen() noexcept
{
    static std::uint8_t first = 1;
    return first;
}

CLibRecallFilter& EqLibRecallFilter() noexcept
{
    static CLibRecallFilter filter(lib_popup::kEqSections, true);
    return filter;
}

std::uint32_t& EqLibRecallBits() noexcept
{
    static std::uint32_t bits = 0;
    return bits;
}

char& FxLibListDetail() noexcept
{
    static char detail = 0;
    return detail;
}

SHMIScrollMemory& LibPopupScrollMemory(lib_popup::EScrollMemory list) noexcept
{
    static std::array<SHMIScrollMemory, lib_popup::kScrollCount> memories{};
    // The modulo keeps any value in range; kScrollCount itself (11) wraps to slot 0.
    return memories[static_cast<std::size_t>(list) % memories.size()];
}

void ChLibInputButtonChanged(CHMIControl* control, std::int32_t value)
{
    FollowButton(ChLibRecallFilterCh(), control, value);
}

void ChLibOutputButtonChanged(CHMIControl* control, std::int32_t value)
{
    FollowButton(ChLibRecallFilterOut(), control, value);
}

// ---- the screens -----------------------------------------------------------------------------

CLibPopupScreens::CLibPopupScreens() : CurrentInstance(this)
{
    WriteScripts();
    WriteShared();
    WriteChannel();
    WriteDynamics();
    WriteEq();
    WritePatchbays();
    WriteFx();
    WriteGeq();
}

CLibPopupScreens::~CLibPopupScreens() = default;

const CHMILayout& CLibPopupScreens::Layout(ELibPopup popup) const noexcept
{
    // Wraps any value into the nine layouts, so an out-of-range popup gets a layout rather than an
    // overrun.
    return m_popups[static_cast<std::size_t>(popup) % m_popups.size()];
}

const SHMIDrawScript* CLibPopupScreens::FxHeader(bool detail) const noexcept
{
    return detail ? m_fxDetailHeader.Script() : m_fxHeader.Script();
}

// ---- openers -----------------------------------------------------------------------------------

bool OpenLibPopup(ELibPopup popup, CHMIWindow* opener)
{
    const CLibPopupScreens* screens = CLibPopupScreens::Get();
    // With no screens instance nothing is touched, not even the first-opening flag.
    if (screens == nullptr) {
        return false;
    }
    // std::exchange reads the flag and stores 0 in one step, so the defaults are applied on the
    // first channel opening only.
    if (popup == ELibPopup::kChannel && std::exchange(ChLibFirstOpen(), 0) != 0) {
        SetFirstDefaults(ChLibRecallFilterCh());
        SetFirstDefaults(ChLibRecallFilterOut());
    }
    // The copy runs on every channel opening and after the defaults, so the buttons show the
    // filters' current state.
    if (popup == ELibPopup::kChannel) {
        MirrorFilter(ChLibRecallFilterCh(), ChLibRecallBitsCh());
        MirrorFilter(ChLibRecallFilterOut(), ChLibRecallBitsOut());
    }
    // True only when a window was built over the opener.
    return OpenWindow(&screens->Layout(popup), opener) != nullptr;
}

bool OpenChannelLibrary(CHMIWindow* opener) { return OpenLibPopup(ELibPopup::kChannel, opener); }
bool OpenGateLibrary(CHMIWindow* opener) { return OpenLibPopup(ELibPopup::kGate, opener); }
bool OpenCompLibrary(CHMIWindow* opener) { return OpenLibPopup(ELibPopup::kComp, opener); }
bool OpenEqLibPopup(CHMIWindow* opener) { return OpenLibPopup(ELibPopup::kEq, opener); }
bool OpenInPbLibrary(CHMIWindow* opener) { return OpenLibPopup(ELibPopup::kInPb, opener); }
bool OpenOutPbLibrary(CHMIWindow* opener) { return OpenLibPopup(ELibPopup::kOutPb, opener); }
bool OpenFxLibrary(CHMIWindow* opener) { return OpenLibPopup(ELibPopup::kFx, opener); }
bool OpenGeqLibrary(CHMIWindow* opener) { return OpenLibPopup(ELibPopup::kGeq, opener); }

bool OpenOutDynLibrary(CHMIWindow* opener)
{
    const CTargetChServer* selected = GetHMISelectedChServer();
    // Every other case opens the limiter popup: no selected channel, an invalid one, or a dynamics
    // type other than 1.
    const bool comp = selected != nullptr && selected->IsValid() &&
                      GetCurrentPrmRW().Get(selected->PrmAddress(prm::kDynamicsType)) == lib_popup::kDynTypeComp;
    return OpenLibPopup(comp ? ELibPopup::kComp : ELibPopup::kLimiter, opener);
}

// The key's argument is unused; the popup opens over the commander's owner window.
bool OpenChLibWindow(std::intptr_t, CHMIFKeyCmdr* commander) { return OpenChannelLibrary(OwnerOf(commander)); }
bool OpenGateLibWindow(std::intptr_t, CHMIFKeyCmdr* commander) { return OpenGateLibrary(OwnerOf(commander)); }
bool OpenCompLibWindow(std::intptr_t, CHMIFKeyCmdr* commander) { return OpenCompLibrary(OwnerOf(commander)); }
bool OpenEqLibWindow(std::intptr_t, CHMIFKeyCmdr* commander) { return OpenEqLibPopup(OwnerOf(commander)); }
bool OpenOutDynLibWindow(std::intptr_t, CHMIFKeyCmdr* commander) { return OpenOutDynLibrary(OwnerOf(commander)); }
bool OpenInPbLibWindow(std::intptr_t, CHMIFKeyCmdr* commander) { return OpenInPbLibrary(OwnerOf(commander)); }
bool OpenOutPbLibWindow(std::intptr_t, CHMIFKeyCmdr* commander) { return OpenOutPbLibrary(OwnerOf(commander)); }
bool OpenFxLibWindow(std::intptr_t, CHMIFKeyCmdr* commander) { return OpenFxLibrary(OwnerOf(commander)); }
bool OpenGeqLibWindow(std::intptr_t, CHMIFKeyCmdr* commander) { return OpenGeqLibrary(OwnerOf(commander)); }
