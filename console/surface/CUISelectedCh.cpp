/*
 * Keeps the selected strip as a pending target and applies it on the next periodic tick. Requests
 * are checked at once, so a refused one is reported to the caller and leaves the pending target
 * alone. Next and previous step through a fixed, wrapping order of 47 strips, counted from the
 * pending target. When the same strip is requested again with the display flag, the installed
 * opener shows the channel display, if the user setting allows it and no window sits in layers 0
 * to 699.
 */
#include "console/surface/CUISelectedCh.h"

#include "console/hmi/CHMIWindow.h"
#include "console/params/CPrmRW.h"
#include "console/surface/UILedState.h"

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that
// instance.
CUISelectedCh* g_selected = nullptr;
CUIChDisplayOpener* g_opener = nullptr;

// The order in which next and previous step through the strips.
struct SStepKind {
    int kind;
    int count;
};
constexpr SStepKind kStepOrder[] = {
    {CTargetCh::kCh, 32},
    {CTargetCh::kAux, 8},
    {CTargetCh::kMtx, 4},
    {CTargetCh::kMain, 2},
    {CTargetCh::kMainC, 1},
};
// Must equal the sum of the counts in kStepOrder (32 + 8 + 4 + 2 + 1).
constexpr int kStepCount = 47;

// The strip's place in the step order, -1 when it has none.
[[nodiscard]] int StepPosition(int kind, int index) noexcept
{
    int base = 0;
    for (const SStepKind& step : kStepOrder) {
        // For example, AUX index 2 gives base 32 + 2 = 34; an index outside the kind's count gives
        // -1.
        if (step.kind == kind) return index >= 0 && index < step.count ? base + index : -1;
        base += step.count;
    }
    return -1;
}

[[nodiscard]] CTargetCh StripAt(int position) noexcept
{
    for (const SStepKind& step : kStepOrder) {
        // For example, position 44 gives 44 - 32 - 8 - 4 = 0, which is {kMain, 0}; a position of
        // 47 or more falls through to a default target.
        if (position < step.count) return {step.kind, position};
        position -= step.count;
    }
    return {};
}

// Windows in front of the screen (popups, message boxes).
constexpr std::int32_t kFirstScreenLayer = 700;

} // namespace

void SetChDisplayOpener(CUIChDisplayOpener* opener) noexcept { g_opener = opener; }

CUISelectedCh* GetSelectedCh() noexcept { return g_selected; }

const CTargetCh* GetSelectedChTarget() noexcept { return g_selected; }

CUISelectedCh::CUISelectedCh(CPeriodicalService* service)
    : CTargetChServer(true), CUIGlobalKeyHandler(kModeKey),
      CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), true),
      CUICenterBusListener(false), m_sysListener(static_cast<CPrmListener*>(this))
{
    SetInterval(kIntervalMs);
    // Nothing runs until a request arms the tick.
    Halt();
    g_selected = this;
}

CUISelectedCh::~CUISelectedCh()
{
    if (g_selected == this) g_selected = nullptr;
}

bool CUISelectedCh::Validate(int& kind, int& index) const
{
    switch (kind) {
    case kCh:
    case kMain:
    case kDca:
    case kMtx:
    case kMainC: return CTargetCh::Validate(kind, index);
    case kAux:
        // AUX with index -1 falls through and is refused.
        if (index != -1) return CTargetCh::Validate(kind, index);
        break;
    default: break;
    }
    kind = kNone;
    return false;
}

bool CUISelectedCh::Set(int kind, int index) { return Request(kind, index, false); }

bool CUISelectedCh::SelectWithDisplay(int kind, int index) { return Request(kind, index, true); }

bool CUISelectedCh::Request(int kind, int index, bool display)
{
    // A request the selection itself would refuse at the tick is refused now,
    // so that the caller learns of it and nothing pending changes.
    int k = kind;
    int i = index;
    // Validation runs on copies because it may rewrite kind and index; the request is stored as
    // given.
    if (!Validate(k, i)) return false;
    m_pending.InitKindIndex(kind, index);
    if (display) m_showDisplay = true;
    Arm();
    return true;
}

bool CUISelectedCh::SelectNext(bool display)
{
    const int position = StepPosition(m_pending.GetKind(), m_pending.GetIndex());
    // Steps from the pending target, so repeated calls before a tick keep advancing. A strip
    // outside the order, such as a DCA, goes to CH 1. MAIN C at position 46 wraps to (46 + 1) % 47
    // = 0.
    const CTargetCh next = StripAt(position < 0 ? 0 : (position + 1) % kStepCount);
    return Request(next.GetKind(), next.GetIndex(), display);
}

bool CUISelectedCh::SelectPrevious(bool display)
{
    const int position = StepPosition(m_pending.GetKind(), m_pending.GetIndex());
    // A strip outside the order goes to {kMain, 1}; CH 1 at position 0 goes to 46, which is MAIN
    // C.
    const CTargetCh previous = position < 0 ? CTargetCh(kMain, 1) : StripAt((position + kStepCount - 1) % kStepCount);
    return Request(previous.GetKind(), previous.GetIndex(), display);
}

void CUISelectedCh::RebindOffsets()
{
    CTargetChServer::RebindOffsets();
    // The flags follow the applied index. For example, index 3 with a stereo link gives odd 1,
    // oddUnlinked 0, linkedOrOdd 1.
    const bool odd = (GetIndex() & 1) != 0;
    const bool linked = IsStereoLinked();
    m_watched[kIndexOdd].Set(odd ? 1 : 0);
    m_watched[kIndexOddUnlinked].Set(odd && !linked ? 1 : 0);
    m_watched[kLinkedOrOdd].Set(linked || odd ? 1 : 0);
}

void CUISelectedCh::OnPeriodic(std::int32_t /*ticks*/)
{
    // Each armed request gets only one tick.
    Halt();
    const bool changed = CTargetChServer::Set(m_pending.GetKind(), m_pending.GetIndex());
    if (!m_showDisplay) return;
    // The display opens only when the applied target did not change and equals the pending one,
    // which is how a reselection looks.
    m_showDisplay = false;
    // The display opens when the selected strip was selected again.
    if (!changed && *this == m_pending && MayOpenChDisplay() && g_opener != nullptr) g_opener->OpenChDisplay();
}

bool CUISelectedCh::MayOpenChDisplay() const
{
    if (GetUsrPrmRW().Get(kShowChDisplay) == 0) return false;
    const CHMIWindowGroup* group = GetCurrentWindowGroup();
    // With no window group, nothing counts as being in front.
    return group == nullptr || group->CountLayerRange(0, kFirstScreenLayer - 1) == 0;
}

void CUISelectedCh::Start()
{
    Halt();
    // Pending and applied targets are set together, so no tick is needed and SelectNext steps from
    // CH 1.
    m_pending.InitKindIndex(kCh, 0);
    (void)CTargetChServer::Set(kCh, 0);
    LinkCenterBus();
}

bool CUISelectedCh::OnOwnKey()
{
    // The key is always consumed.
    ToggleMode();
    return true;
}

void CUISelectedCh::ToggleMode()
{
    m_mode = !m_mode;
    ui_led::ShowOn(kModeLed, m_mode);
}
