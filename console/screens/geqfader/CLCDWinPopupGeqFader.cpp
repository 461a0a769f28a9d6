/*
 * Implements the popup base that decides which handlers drive the console strips while a GEQ band
 * popup is in front. It also holds the gain-to-fader law. Handlers find their owner by walking up
 * the pane parents and register on construction; they unregister on destruction. Each
 * strip-handler getter returns the first registered handler that reports active. It returns none
 * when the window uses its own bands.
 */
#include "console/screens/geqfader/CLCDWinPopupGeqFader.h"

#include <array>

namespace {

// Every listener joins this list on construction and leaves it on destruction.
constinit CObjAnchor<CUIGeqOnFaderListener> g_onFaderListeners;

constexpr std::array<const char*, geq_fader::kBands> kBandLabels = {
    "20",  "25",  "31.5", "40",   "50",   "63",  "80", "100", "125", "160", "200",  "250", "315", "400", "500", "630",
    "800", "1k",  "1.25", "1.6k", "2k",   "2.5k", "3.15", "4k", "5k",  "6.3k", "8k",  "10k", "12.5", "16k", "20k"};

} // namespace

CUIGeqOnFaderListener::CUIGeqOnFaderListener() noexcept { g_onFaderListeners.Append(this); }
CUIGeqOnFaderListener::~CUIGeqOnFaderListener() { (void)g_onFaderListeners.Remove(this); }

// ---- CFxEditOnFaderHandler ----------------------------------------------------------------

CFxEditOnFaderHandler::CFxEditOnFaderHandler(CHMIPane* pane) : m_owner(CLCDWinPopupGeqFader::OwnerOf(pane))
{
    if (m_owner != nullptr) {
        m_owner->RegisterOnFaderHandler(*this);
    }
}

CFxEditOnFaderHandler::~CFxEditOnFaderHandler()
{
    if (m_owner != nullptr) {
        m_owner->UnregisterOnFaderHandler(*this);
    }
}

// ---- CLCDWinPopupGeqFader -----------------------------------------------------------------

CLCDWinPopupGeqFader::~CLCDWinPopupGeqFader() = default;

CLCDWinPopupGeqFader* CLCDWinPopupGeqFader::OwnerOf(CHMIPane* pane)
{
    for (CHMIPane* p = pane; p != nullptr; p = p->GetParent()) {
        if (auto* popup = dynamic_cast<CLCDWinPopupGeqFader*>(p); popup != nullptr) {
            return popup;
        }
    }
    return nullptr;
}

void CLCDWinPopupGeqFader::RegisterOnFaderHandler(CFxEditOnFaderHandler& handler)
{
    // A second registration of the same handler is ignored, so the list holds each handler once.
    if (!m_handlers.Contains(&handler)) {
        m_handlers.Append(&handler);
    }
}

void CLCDWinPopupGeqFader::UnregisterOnFaderHandler(CFxEditOnFaderHandler& handler)
{
    (void)m_handlers.Remove(&handler);
}

CFxEditOnFaderHandler* CLCDWinPopupGeqFader::ActiveOnFaderHandler()
{
    // Windows that act as the strip handlers themselves never hand the strips to a pane's handler.
    if (UsesWindowBands()) {
        return nullptr;
    }
    for (CFxEditOnFaderHandler* h = m_handlers.Head(); h != nullptr; h = h->GetNextLinked()) {
        if (h->IsActive()) {
            return h;
        }
    }
    return nullptr;
}

CUIPanelChSelHandler* CLCDWinPopupGeqFader::GetSelHandler() { return ActiveOnFaderHandler(); }
CUIPanelChSoloHandler* CLCDWinPopupGeqFader::GetSoloHandler() { return ActiveOnFaderHandler(); }
CUIPanelChMuteHandler* CLCDWinPopupGeqFader::GetMuteHandler() { return ActiveOnFaderHandler(); }
CUIPanelFaderHandler* CLCDWinPopupGeqFader::GetFaderHandler() { return ActiveOnFaderHandler(); }
CUIPanelChMeterHandler* CLCDWinPopupGeqFader::GetMeterHandler() { return ActiveOnFaderHandler(); }

// ---- fader law --------------------------------------------------------------------------------

std::int32_t MapValueRounded(std::int32_t x, std::int32_t lo, std::int32_t hi, std::int32_t first,
                             std::int32_t last) noexcept
{
    // An empty source range returns first instead of dividing by zero.
    if (hi == lo) {
        return first;
    }
    // Equal spans need no scaling: the value is just shifted.
    if (hi - lo == last - first) {
        return x - lo + first;
    }
    const std::int64_t span = static_cast<std::int64_t>(last) - first;
    // Rounds to nearest by doubling the quotient and adding one before halving. For x -60 in
    // [-150, 0] onto [0, 127]: 2*127*90/150 = 152, then (152+1)/2 = 76. The 64-bit span keeps the
    // product from overflowing.
    return static_cast<std::int32_t>(first + (2 * span * (x - lo) / (hi - lo) + 1) / 2);
}

std::int32_t GeqGainToFader(std::int32_t value, std::int32_t minimum, std::int32_t maximum) noexcept
{
    using geq_fader::kPivot;
    if (value < 0) {
        // The negative side fills 0..127. With minimum -150, -150 gives 0 and 0 gives 127 through
        // the branch below.
        return MapValueRounded(value, minimum, 0, 0, kPivot);
    }
    // With maximum 150, 75 gives 127 + (2*128*75/150 + 1)/2 = 127 + 64 = 191, and 150 gives 255.
    return MapValueRounded(value, 0, maximum, kPivot, geq_fader::kTop);
}

std::int32_t GeqFaderToGain(std::int32_t position, std::int32_t minimum, std::int32_t maximum) noexcept
{
    using geq_fader::kPivot;
    if (position < kPivot) {
        // The pivot position itself takes the upper branch and gives gain 0.
        return MapValueRounded(position, 0, kPivot, minimum, 0);
    }
    return MapValueRounded(position, kPivot, geq_fader::kTop, 0, maximum);
}

const char* GeqBandLabel(int band) noexcept
{
    return band >= 0 && band < geq_fader::kBands ? kBandLabels[static_cast<std::size_t>(band)] : nullptr;
}
