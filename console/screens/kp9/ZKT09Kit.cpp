/*
 * Implements the shared KP-9 helpers. They turn raw dial values into LED ring steps through
 * per-dial bound tables, format unit counts, list numbers and names, and test or clear one
 * parameter on every listed unit of a port. They also page lists by half a screen, rebuild soft
 * keys, step the selected unit, and draw the pane with the selected unit's number. Most of them
 * reach the target server, the key managers or the parameter store through global getters. Without
 * a server they fall back to a default: true, -1 or no change.
 */
#include "console/screens/kp9/ZKT09Kit.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIScrollList.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/params/CPrmRW.h"
#include "console/params/CPrmSoloManager.h"

#include <algorithm>
#include <cstdio>

namespace {

// Each dial kind has 12 bounds, so ZKT09LedStep answers 0-12.
constexpr int kDialSteps = 12;
using SBounds = std::array<std::int32_t, kDialSteps>;

// Per dial kind: the value a step stays under, steps 0-11.
constexpr std::array<SBounds, 5> kBounds{{
    {-419, -299, -179, -99, -59, -19, 10, 40, 80, 120, 160, 200},
    {-419, -299, -179, -99, -59, -19, 10, 30, 50, 70, 90, 100},
    {-59, -49, -39, -29, -19, -9, 10, 20, 30, 40, 50, 60},
    {-129, -99, -79, -59, -39, -19, 20, 40, 60, 80, 100, 130},
    {40, 80, 160, 250, 400, 630, 1000, 1600, 2500, 4000, 6300, 12500},
}};

// Pan values are shifted by this centre before the bounds are checked, so the pan row of kBounds
// runs around zero.
constexpr std::int32_t kPanCentre = 64;

} // namespace

int ZKT09LedStep(EZKT09Dial dial, std::int32_t value) noexcept
{
    // The enum value indexes kBounds, so the order of EZKT09Dial must match the rows of the table.
    const SBounds& bounds = kBounds[static_cast<std::size_t>(dial)];
    const std::int32_t v = dial == EZKT09Dial::kPan ? value - kPanCentre : value;
    // A linear search for the first bound the value stays under. Example: group level -150 is not
    // under -419, -299 or -179, but is under -99, so it gives step 3. Pan 64 becomes 0, which is
    // under 10 in the pan row, so it gives step 6.
    for (int step = 0; step < kDialSteps; ++step) {
        if (v < bounds[static_cast<std::size_t>(step)]) return step;
    }
    return kDialSteps;
}

std::int32_t ZKT09DialReference(EZKT09Dial dial) noexcept
{
    switch (dial) {
    case EZKT09Dial::kPan: return kPanCentre;
    case EZKT09Dial::kEqFreq: return 1000;
    default: return 0;
    }
}

// A 24-byte buffer; snprintf cuts longer output. A count of 1 gives "1 unit", and 0 also gives "0
// unit", because only counts above 1 get the s.
std::string ZKT09UnitCountText(int count)
{
    std::array<char, 24> text{};
    (void)std::snprintf(text.data(), text.size(), "%d unit%s", count, count > 1 ? "s" : "");
    return text.data();
}

std::string ZKT09ListNumberText(int row)
{
    // Row -1 (not listed) shows "00". Row 98 gives "99" with two digits, and row 99 gives "100"
    // with three.
    const int number = row < 0 ? 0 : row + 1;
    std::array<char, 8> text{};
    (void)std::snprintf(text.data(), text.size(), number < 100 ? "%02d" : "%03d", number);
    return text.data();
}

// The inset applies only to two-digit numbers, using the same switch at 100 as
// ZKT09ListNumberText.
int ZKT09ListNumberX(int row, int inset) noexcept { return row + 1 < 100 ? inset : 0; }

void DrawZKT09VLine(CHMIGraphPort& port, int x, int top, int bottom) { port.FillRectXY(x, top, x + 1, bottom); }

void DrawZKT09Text(CHMIGraphPort& port, int x, int y, const std::string& text)
{
    port.MoveTo(x, y);
    port.DrawString(text.c_str());
}

std::string ZKT09NameText(const CPrmListenerZKT09Name& listener)
{
    std::array<char, 9> name{};
    listener.GetName(name.data());
    std::string text;
    // A unit may report NUL characters inside its name: they are skipped and
    // the characters after them close up.
    for (const char c : name) {
        if (c != '\0') text.push_back(c);
    }
    return text;
}

std::int32_t GetZKT09EngMonUnit() { return GetSysPrmRW().Get(kp9::kEngMonUnit); }

bool IsZKT09LinkOnline() { return GetOnlineState() != 0; }

// ---- every listed unit ---------------------------------------------------------------------

template <class F>
void CZKT09AllUnitsPrm::ForEachListed(F&& f) const
{
    CPrmRW& store = GetCurZKT09PrmRW();
    const CTargetZKT09List list(m_port);
    // Units whose range cannot be read are skipped without calling f. A true answer from f ends
    // the walk.
    for (int row = 0; row < list.GetCount(); ++row) {
        const prm::Address address = ZKT09OnUnit(m_address, m_port, list.GetUnitAt(row));
        std::int32_t minimum = 0;
        std::int32_t maximum = 0;
        if (store.GetRange(address, minimum, maximum) && f(store, address, minimum, maximum)) return;
    }
}

bool CZKT09AllUnitsPrm::IsOn() const
{
    bool on = false;
    // The walk stops at the first unit that holds its maximum. Otherwise on keeps the last unit's
    // answer, false.
    ForEachListed([&on](CPrmRW& store, prm::Address address, std::int32_t /*minimum*/, std::int32_t maximum) {
        on = store.Get(address) == maximum;
        return on;
    });
    return on;
}

void CZKT09AllUnitsPrm::Clear() const
{
    // Always answers false, so every listed unit with a readable range is set.
    ForEachListed([](CPrmRW& store, prm::Address address, std::int32_t minimum, std::int32_t /*maximum*/) {
        (void)store.SetClamped(address, minimum);
        return false;
    });
}

// ---- list keys ---------------------------------------------------------------------------------

bool StepZKT09ListKey(CHMIScrollList& list, std::int32_t key)
{
    constexpr std::int32_t kKeyBack = 128;
    constexpr std::int32_t kKeyForward = 129;
    CHMIKeyManager* keys = GetCurrentKeyManager();
    const std::int32_t code = CHMIKeyManager::KeyIdentity(key);
    // A missing key manager, any other key or shift held up returns false, which leaves the key to
    // the list's own handling.
    if (keys == nullptr || (code != kKeyBack && code != kKeyForward) || !keys->IsHostShiftDown()) return false;
    // At least 1, so a list that shows one row still moves. Example: 9 visible rows step by 4.
    const int half = std::max(list.GetVisibleRows() / 2, 1);
    const int before = list.GetSelected();
    (void)list.Select(before + (code == kKeyBack ? -half : half));
    // An unchanged selection means the list is at an end; stopping the repeat keeps a held key
    // from going on.
    if (list.GetSelected() == before) keys->StopRepeat();
    return true;
}

void RebuildZKT09FKeys(const CHMIFKeyCmdr& key)
{
    // A negative key means the commander is on no soft key, so there is nothing to rebuild.
    if (key.GetAssignedKey() < 0) return;
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager(); keys != nullptr) keys->RequestRebuild();
}

// ---- unit stepping ------------------------------------------------------------------------

namespace {

bool StepZKT09Unit(bool forward)
{
    CTargetZKT09Server* server = GetTargetZKT09Server();
    // Always answers true: without a server, or when the list has no neighbour (a negative unit),
    // the selection just stays.
    if (server == nullptr) return true;
    const CTargetZKT09List list(server->GetPort());
    const int unit = forward ? list.GetNextUnit(server->GetUnit()) : list.GetPrevUnit(server->GetUnit());
    if (unit >= 0) (void)server->SetUnit(unit);
    return true;
}

} // namespace

bool SelectPrevZKT09Unit(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/) { return StepZKT09Unit(false); }
bool SelectNextZKT09Unit(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/) { return StepZKT09Unit(true); }

// ---- the selected unit's number ----------------------------------------------------------------

CLCDPaneSelZKT09Number::CLCDPaneSelZKT09Number(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CTargetZKT09Listener(GetTargetZKT09Server()), CUIZIRAStatusListener(this)
{
    SetSize(kWidth, kHeight);
}

int CLCDPaneSelZKT09Number::GetRow() const
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    return server != nullptr ? CTargetZKT09List(server->GetPort()).GetRowOfTarget(*server) : -1;
}

void CLCDPaneSelZKT09Number::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorText, kLCDColorListBack);
    port.EraseRect(GetSizeRect());
    const int row = GetRow();
    port.MoveTo(row < 0 ? kInset : ZKT09ListNumberX(row, kInset), 0);
    port.DrawString(ZKT09ListNumberText(row).c_str());
}
