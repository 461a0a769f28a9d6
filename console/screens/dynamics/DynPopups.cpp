/*
 * Builds the behaviour behind the dynamics popups: COMPRESSOR, GATE / EXPANDER and LIMITER, plus
 * the blocks that switch layout by type and the soft-key actions. CDynWinPopup takes turns of
 * encoders 1-3 only while the dynamics band handler is current. It reads that handler's band
 * (column 0 or 1) and asks the subclass's Route for a handler from the encoder set, which each
 * constructor builds from a row table. GATE and LIMITER listen to a type parameter of the selected
 * channel and remap PARAM 2 from it. COMPRESSOR and LIMITER close and open each other through the
 * popup keys when the selected channel's kind changes.
 */
#include "console/screens/dynamics/DynPopups.h"

#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/channel/ChEditGraphs.h"
#include "console/screens/channel/ChEditSoftKeys.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/CUISelectedEqBand.h"

#include <array>
#include <memory>

namespace {

// Each column spans three encoders, so an index is band * 3 + encoder - 1. For example, band 1
// with encoder 2 gives 4.
constexpr int kEncodersPerBand = 3;

// The one level formatter that the threshold, range and gain rows share.
const CUIValueFormatter* Level() { return &UIValueFormatters().level; }

} // namespace

// Returns a reference, so every attack, release and hold row steps through the same table object.
CUIValueStepperTable<short>& DynTimeStepper() { return UIValueSteppers().table0to124; }

// ---- the shared popup ---------------------------------------------------------------------------

CDynWinPopup::CDynWinPopup(CDataStream& stream) : CLCDWinPopupChEdit(stream) {}

CUIEqBandHandler* CDynWinPopup::GetEqBandHandler() { return &EqBandHandler2(); }

bool CDynWinPopup::OnEncoder(int encoder, std::int32_t delta)
{
    CUISelectedEqBand* bands = GetSelectedEqBand();
    // A turn is left unhandled (false) for encoders outside 1-3, when there is no selected band,
    // or when another band handler is current.
    if (encoder < 1 || encoder > kEncodersPerBand || bands == nullptr || &bands->GetHandler() != &EqBandHandler2()) {
        return false;
    }
    const std::int32_t band = EqBandHandler2().GetBand();
    // Only the two columns, PARAM 1 and PARAM 2, exist.
    if (band < 0 || band > 1) {
        return false;
    }
    // A null handler means the slot has no control for the current type. The turn still returns
    // true, so it counts as consumed.
    if (CUIEncoderHndlrSelChDyn* handler = Route(band, encoder); handler != nullptr) {
        (void)handler->OnTurn(delta);
    }
    return true;
}

void CDynWinPopup::HandOver(CHMIUniWindow* other)
{
    // The close deletes this window: only locals are used afterwards.
    (void)RequestClose();
    // A null `other` leaves the key with no popup open; the close still happens.
    if (other != nullptr) {
        (void)other->Open(nullptr, 0);
    }
}

// ---- COMPRESSOR ---------------------------------------------------------------------------------

CLCDWinPopupCOMP::CLCDWinPopupCOMP(CDataStream& stream) : CDynWinPopup(stream)
{
    CUIValueStepperTable<short>& times = DynTimeStepper();
    // The row order fixes the encoder indices: 0-2 are PARAM 1 (threshold, attack, release) and
    // 3-5 are PARAM 2 (ratio, knee, gain), which is what Route's arithmetic relies on. Ratio and
    // knee have no stepper.
    const std::array<SEncoderRow, 6> rows = {{
        {42, "THRE", Level(), &UIValueSteppers().gain},
        {45, "ATTACK", &UIValueFormatters().ms01, &times},
        {46, "RELEASE", &UIValueFormatters().msec, &times},
        {43, "RATIO", &ChEditRatioFormatter(), nullptr},
        {44, "KNEE", &ChEditKneeFormatter(), nullptr},
        {47, "GAIN", Level(), &UIValueSteppers().gain},
    }};
    AddEncoders<CUIEncoderHndlrSelChComp>(rows);
}

CHMIPane* CLCDWinPopupCOMP::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The unique_ptr frees the window if Build throws; release hands ownership to the caller.
    auto window = std::make_unique<CLCDWinPopupCOMP>(stream);
    window->Build();
    return window.release();
}

CUIEncoderHndlrSelChDyn* CLCDWinPopupCOMP::Route(int band, int encoder)
{
    // For example, band 0 with encoder 3 gives index 2 (release), and band 1 with encoder 1 gives
    // index 3 (ratio).
    return &GetEncoder(band * kEncodersPerBand + encoder - 1);
}

void CLCDWinPopupCOMP::OnTargetChanged()
{
    const std::uint32_t flags = SelectedChKindFlags();
    // The popup stays while the selected channel still has the compressor bit.
    if ((flags & ch_edit::kMaskComp) != 0) {
        return;
    }
    CChEditPopupKeys* keys = CChEditPopupKeys::Get();
    // The LIMITER opens only if the limiter bit is set and the popup keys exist; otherwise the
    // popup just closes.
    HandOver((flags & ch_edit::kMaskLimiter) != 0 && keys != nullptr ? &keys->Limiter() : nullptr);
}

// ---- GATE / EXPANDER ----------------------------------------------------------------------------

namespace {

// The enumerators follow the constructor's row order, so each one is also the encoder index of its
// row.
enum EGateEncoder { kThreshold, kAttack, kRelease, kRange, kRatio, kKnee, kHold };

} // namespace

CLCDWinPopupGATE::CLCDWinPopupGATE(CDataStream& stream)
    : CDynWinPopup(stream), CPrmListener(static_cast<CPrmListener*>(nullptr))
{
    CUIValueStepperTable<short>& times = DynTimeStepper();
    const std::array<SEncoderRow, 7> rows = {{
        {19, "THRE", Level(), &UIValueSteppers().gain},
        {21, "ATTACK", &UIValueFormatters().ms01, &times},
        {22, "RELEASE", &UIValueFormatters().msec, &times},
        {20, "RANGE", Level(), &UIValueSteppers().fineLevelTo0dB},
        {25, "RATIO", &ChEditRatioFormatter(), nullptr},
        {26, "KNEE", &ChEditKneeFormatter(), nullptr},
        {23, "HOLD", &UIValueFormatters().msec, &times},
    }};
    AddEncoders<CUIEncoderHndlrSelChGate>(rows);
    // With no selected channel the listener stays unbound.
    if (CUISelectedCh* selected = GetSelectedCh(); selected != nullptr) {
        // Binds the listener to the gate type cell of the selected channel's section, so a type
        // change calls OnValueChanged.
        const SPrmOfstAddr type = selected->GetSectionPrmRef(prm::kGateType);
        (void)Bind(type.base, type.cell);
    }
}

CHMIPane* CLCDWinPopupGATE::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupGATE>(stream);
    window->Build();
    return window.release();
}

CUIEncoderHndlrSelChDyn* CLCDWinPopupGATE::Route(int band, int encoder)
{
    if (band == 0) {
        // Column 0 maps straight to threshold, attack and release.
        return &GetEncoder(encoder - 1);
    }
    (void)RefreshCache();
    const bool expander = GetCache() == dyn_popup::kExpander;
    static constexpr std::array<int, 3> kGateColumn = {kRange, -1, kHold};
    static constexpr std::array<int, 3> kExpanderColumn = {kRatio, kKnee, -1};
    // The encoder (1-3, already checked by OnEncoder) indexes the column. Expander gives encoder 1
    // ratio, 2 knee and 3 nothing. Gate or ducking gives 1 range, 2 nothing and 3 hold. This
    // matches the PARAM 2 blocks of the layout.
    const int n = (expander ? kExpanderColumn : kGateColumn)[static_cast<std::size_t>(encoder - 1)];
    return n >= 0 ? &GetEncoder(n) : nullptr;
}

void CLCDWinPopupGATE::OnValueChanged() { RefreshEncoderLed(-1); }

// ---- LIMITER ------------------------------------------------------------------------------------

namespace {

// The knee comes before the ratio here, unlike COMPRESSOR's rows; Route uses these names rather
// than positions.
enum ELmtEncoder { kLmtThreshold, kLmtAttack, kLmtRelease, kLmtKnee, kLmtRatio, kLmtGain };

} // namespace

CLCDWinPopupLMT::CLCDWinPopupLMT(CDataStream& stream)
    : CDynWinPopup(stream), CPrmListener(static_cast<CPrmListener*>(nullptr))
{
    CUIValueStepperTable<short>& times = DynTimeStepper();
    const std::array<SEncoderRow, 6> rows = {{
        {64, "THRE", Level(), &UIValueSteppers().gain},
        {67, "ATTACK", &UIValueFormatters().ms01, &times},
        {68, "RELEASE", &UIValueFormatters().msec, &times},
        {66, "KNEE", &ChEditKneeFormatter(), nullptr},
        {43, "RATIO", &ChEditRatioFormatter(), nullptr},
        {47, "GAIN", Level(), &UIValueSteppers().gain},
    }};
    AddEncoders<CUIEncoderHndlrSelChLmt>(rows);
    if (CUISelectedCh* selected = GetSelectedCh(); selected != nullptr) {
        (void)Bind(selected->GetSectionPrmRef(prm::kDynamicsType).base,
                   selected->GetSectionPrmRef(prm::kDynamicsType).cell);
    }
    // Called last, after binding, so the captions match the type at construction.
    NameEncoders();
}

CHMIPane* CLCDWinPopupLMT::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupLMT>(stream);
    window->Build();
    return window.release();
}

CUIEncoderHndlrSelChDyn* CLCDWinPopupLMT::Route(int band, int encoder)
{
    if (band == 0) {
        return &GetEncoder(encoder - 1);
    }
    (void)RefreshCache();
    switch (encoder) {
    // Encoder 2 is always the knee. Encoders 1 and 3 reach ratio and gain only while the dynamics
    // type reads as compressor (cache 1).
    case 1: return IsCompressorType() ? &GetEncoder(kLmtRatio) : nullptr;
    case 2: return &GetEncoder(kLmtKnee);
    default: return IsCompressorType() ? &GetEncoder(kLmtGain) : nullptr;
    }
}

void CLCDWinPopupLMT::OnTargetChanged()
{
    const std::uint32_t flags = SelectedChKindFlags();
    if ((flags & ch_edit::kMaskLimiter) != 0) {
        // The type listener follows the selected channel through its cell.
        (void)RefreshCache();
        NameEncoders();
        return;
    }
    CChEditPopupKeys* keys = CChEditPopupKeys::Get();
    // The COMPRESSOR opens only for a channel with the compressor bit and when the popup keys
    // exist.
    HandOver((flags & ch_edit::kMaskComp) != 0 && keys != nullptr ? &keys->Comp() : nullptr);
}

void CLCDWinPopupLMT::OnValueChanged()
{
    RefreshEncoderLed(-1);
    NameEncoders();
}

void CLCDWinPopupLMT::NameEncoders()
{
    // While the type is compressor every caption is "COMP"; otherwise each encoder index takes its
    // own entry of the six-name table.
    const bool comp = IsCompressorType();
    const std::array<const char*, 6> names = {"LIMITER", "LMT", "LMT", "LIMITER", "LMT", "LIMITER"};
    for (int n = 0; n < GetEncoderCount(); ++n) {
        GetEncoder(n).SetCaption(comp ? "COMP" : names[static_cast<std::size_t>(n)]);
    }
}

// ---- type blocks -----------------------------------------------------------------------------------

CDynPanePrmBlkType::CDynPanePrmBlkType(CDataStream& stream, CHMIPane* parent, int typeParam)
    : CLCDPanePrmBlk(stream, parent, ESecond::kLayout), CPrmListener(static_cast<CPrmListener*>(nullptr)),
      CTargetChListener(GetSelectedCh())
{
    if (CUISelectedCh* selected = GetSelectedCh(); selected != nullptr) {
        // Binds to whichever type parameter the subclass passes, so OnValueChanged refreshes the
        // block on a type change.
        const SPrmOfstAddr type = selected->GetSectionPrmRef(typeParam);
        (void)Bind(type.base, type.cell);
    }
}

const CHMILayout* CDynPanePrmBlkType::GetLayoutScript() const
{
    // The stored mode comes from the subclass's GetMode: 1 picks the first layout, 2 the second,
    // and anything else (0) shows nothing.
    switch (GetStoredMode()) {
    case 1: return GetFirstLayout();
    case 2: return GetSecondLayout();
    default: return nullptr;
    }
}

std::int32_t CDynPanePrmBlkType::ReadType()
{
    if (!GetOfstAddr().IsValid()) {
        // An unbound listener yields -1, which both GetMode overrides map to 0, so no layout is
        // shown.
        return -1;
    }
    (void)RefreshCache();
    return GetCache();
}

std::int32_t CLCDPanePrmBlkGatePrm::GetMode()
{
    // Expander picks the second layout; gate and ducking share the first.
    switch (ReadType()) {
    case dyn_popup::kExpander: return 2;
    case dyn_popup::kGate:
    case dyn_popup::kDucking: return 1;
    default: return 0;
    }
}

std::int32_t CLCDPanePrmBlkLmtPrm::GetMode()
{
    // Type 1 is the one IsCompressorType tests, so the compressor gets the second layout and type
    // 0 the first.
    switch (ReadType()) {
    case 0: return 1;
    case 1: return 2;
    default: return 0;
    }
}

// ---- soft keys -------------------------------------------------------------------------------------

bool OpenDynLibrary(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    auto library = static_cast<EChEditLibrary>(argument);
    CHMIWindow* owner = commander != nullptr ? commander->GetOwnerWindow() : nullptr;
    // The LIMITER popup's key always passes kLimiter. The override picks the compressor library
    // while that popup's type is compressor.
    if (auto* limiter = dynamic_cast<CLCDWinPopupLMT*>(owner); limiter != nullptr && limiter->IsCompressorType()) {
        library = EChEditLibrary::kComp;
    }
    return OpenChEditLibrary(library, owner);
}

bool OpenDynOverview(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    CDynamicsScreens* screens = CDynamicsScreens::Get();
    if (screens == nullptr) {
        return false;
    }
    // Argument 0 picks the compressor overview; any other value picks the gate overview. The
    // overview opens from the commander's owner window, or from null.
    CHMIUniWindow& overview = argument == 0 ? screens->GetCompOverview() : screens->GetGateOverview();
    return overview.Open(commander != nullptr ? commander->GetOwnerWindow() : nullptr, 0);
}

bool ClearDynPeaks(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    CLevelMeterManager* meters = GetLevelMeterManager();
    // Returns false when no meter manager exists, so nothing is cleared.
    if (meters == nullptr) {
        return false;
    }
    meters->ClearPeaks();
    return true;
}
