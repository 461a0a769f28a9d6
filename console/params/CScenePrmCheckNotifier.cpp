/*
 * Gathers refused gate and compressor switches into one 16-bit pending word and turns them into a
 * single caution message on each 200 ms tick. Post only merges into the word. OnPeriodic reads it,
 * clears it and hands two lines to the view. Scene stores reach the notifier through the
 * process-wide pointer, which stays null until one is set.
 */
#include "console/params/CScenePrmCheckNotifier.h"

namespace {

CScenePrmCheckNotifier* g_notice = nullptr;

// The low four bits hold the kinds, and the reason sits above them.
constexpr int kKindMask = 0x000F;
constexpr int kReasonShift = 4;

} // namespace

CScenePrmCheckNotifier::CScenePrmCheckNotifier(CPeriodicalService* service, CScenePrmCheckNoticeView* view)
    : CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), true), m_view(view)
{
    // Works before the service runs too: the interval waits for the
    // start-up's ReapplyIntervals, which arms it.
    SetInterval(kIntervalMs);
    if (GetService() != nullptr && GetService()->IsRunning()) {
        Restart();
    } else {
        Arm();
    }
}

void CScenePrmCheckNotifier::Post(int kind, int reason) noexcept
{
    // Kinds accumulate but the reason is overwritten, so the last poster decides the wording.
    // Post(1,3) then Post(2,1) leaves 0x13: both kinds, reason 1.
    const int kinds = (m_pending & kKindMask) | (kind & kKindMask);
    m_pending = static_cast<std::uint16_t>(kinds | ((reason & 0x0FFF) << kReasonShift));
}

const char* CScenePrmCheckNotifier::FirstLine(int kinds, int reason) noexcept
{
    const bool gate = (kinds & kKindGate) != 0;
    const bool comp = (kinds & kKindComp) != 0;
    if (gate && comp) {
        // Reason 1 and reason 3 each have their own wording; any other reason, 0 and 2 included,
        // gets the generic line.
        return reason == kReasonLinkOff ? "GATE/COMP are turned off."
               : reason == kReasonImage ? "Cannot turn on GATE/COMP at some channels."
                                        : "Cannot turn on GATE/COMP.";
    }
    if (gate) {
        return reason == kReasonLinkOff ? "GATE is turned off."
               : reason == kReasonImage ? "Cannot turn on GATE at some channels."
                                        : "Cannot turn on GATE.";
    }
    // Reached for compressor alone, and also when neither kind bit is set.
    return reason == kReasonLinkOff ? "COMP is turned off."
           : reason == kReasonImage ? "Cannot turn on COMP at some channels."
                                    : "Cannot turn on COMP.";
}

void CScenePrmCheckNotifier::OnPeriodic(std::int32_t /*ticks*/)
{
    const int kinds = m_pending & (kKindGate | kKindComp);
    if (kinds == 0) {
        return;
    }
    const int reason = m_pending >> kReasonShift;
    // Cleared even with no view attached, so a notice raised while no view is attached is dropped
    // rather than kept for later.
    m_pending = 0;
    if (m_view != nullptr) {
        m_view->ShowNotice(FirstLine(kinds, reason), kSecondLine);
    }
}

CScenePrmCheckNotifier* GetScenePrmCheckNotifier() noexcept { return g_notice; }

void SetScenePrmCheckNotifier(CScenePrmCheckNotifier* notifier) noexcept { g_notice = notifier; }
