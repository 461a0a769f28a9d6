/*
 * Keeps the one global effect, GEQ and external-insert target, and builds the parameter addresses
 * of a unit. Each target is a function-local static server. Set or Select stores a new unit and,
 * unless silent, calls OnChanged, which on a server walks its listener list. Listeners join in
 * their constructors and leave in their destructors. The effect address helpers read the unit's
 * A/B link and type from the current store, so their results depend on that store at the time of
 * the call.
 */
#include "console/params/CTargetRack.h"

#include "console/params/CPrmCheckerFx.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"

#include <cstdio>

namespace {

using namespace prm;

// Characters per unit name; ReadName needs one more byte for the terminator.
constexpr int kNameLength = 12;

bool ValidUnit(int unit) noexcept { return unit >= 0 && unit < CTargetRack::kUnits; }

bool IsInBlock(Address address, int block) noexcept { return address != kNoAddress && BlockOf(address) == block; }

// Takes a valid unit other than the current one; false leaves the target as it was.
bool StoreUnit(std::int8_t& current, int unit) noexcept
{
    // Comparing with the stored value keeps a repeated selection from firing OnChanged.
    if (!ValidUnit(unit) || unit == current) {
        return false;
    }
    current = static_cast<std::int8_t>(unit);
    return true;
}

// Reads 12 name characters through the address maker; trailing blanks end the text.
template <class MakeAddr>
bool ReadName(std::span<char> buffer, MakeAddr make)
{
    // Checked before any read, so a short buffer is left untouched.
    if (buffer.size() < kNameLength + 1) {
        return false;
    }
    CPrmRW& store = GetCurrentPrmRW();
    // end marks one past the last character that is neither blank nor zero, so inner blanks
    // survive; for "KICK" and eight blanks end is 4.
    int end = 0;
    for (int i = 0; i < kNameLength; ++i) {
        const char c = static_cast<char>(store.Get(make(i)));
        buffer[static_cast<std::size_t>(i)] = c;
        if (c != ' ' && c != '\0') {
            end = i + 1;
        }
    }
    // Clears from end through index 12, so the example above keeps "KICK" and zeros bytes 4 to 12;
    // an all-blank name gives an empty string.
    for (int i = end; i <= kNameLength; ++i) {
        buffer[static_cast<std::size_t>(i)] = '\0';
    }
    return true;
}

} // namespace

// ---- targets ----------------------------------------------------------------------

bool CTargetFx::Set(int unit, int side, bool silent)
{
    // The side is stored as given; a new side on the same unit still counts as a change and
    // notifies.
    if (!ValidUnit(unit) || (unit == m_unit && side == m_side)) {
        return false;
    }
    m_unit = static_cast<std::int8_t>(unit);
    m_side = static_cast<std::int8_t>(side);
    if (!silent) {
        OnChanged();
    }
    return true;
}

Address CTargetFx::GetPrmAddress(int param, int sub) const { return FxPrmAddress(m_unit, param, sub); }

Address CTargetFx::GetLinkAddress() const { return FxLinkParamAddress(m_unit); }

int CTargetFx::GetFxType() const { return FxTypeOfUnit(m_unit); }

int CTargetFx::GetTarget(int* side) const noexcept
{
    if (side != nullptr) {
        *side = m_side;
    }
    return m_unit;
}

bool CTargetGeq::Select(int unit, bool silent)
{
    if (!StoreUnit(m_unit, unit)) {
        return false;
    }
    if (!silent) {
        OnChanged();
    }
    return true;
}

Address CTargetGeq::GetPrmAddress(int param, int sub) const { return GeqParamAddress(m_unit, param, sub); }

Address CTargetGeq::GetPairLinkAddress() const { return GeqPairLinkAddress(m_unit); }

bool CTargetExtIns::Select(int unit, bool silent)
{
    if (!StoreUnit(m_unit, unit)) {
        return false;
    }
    if (!silent) {
        OnChanged();
    }
    return true;
}

void CTargetFxServer::OnChanged()
{
    m_listeners.ForEach([](CTargetFxListener& l) { l.OnRackTargetChanged(); });
}

void CTargetGeqServer::OnChanged()
{
    m_listeners.ForEach([](CTargetGeqListener& l) { l.OnRackTargetChanged(); });
}

void CTargetExtInsServer::OnChanged()
{
    m_listeners.ForEach([](CTargetExtInsListener& l) { l.OnRackTargetChanged(); });
}

CTargetFxServer& GetTargetFxServer() noexcept
{
    // Built on first call, so a listener constructed before any other use still finds its server.
    static CTargetFxServer server;
    return server;
}

CTargetGeqServer& GetTargetGeqServer() noexcept
{
    static CTargetGeqServer server;
    return server;
}

CTargetExtInsServer& GetTargetExtInsServer() noexcept
{
    static CTargetExtInsServer server;
    return server;
}

// Each listener appends itself to its kind's global server and removes itself again in its
// destructor; the result of Remove is ignored.
CTargetFxListener::CTargetFxListener() { GetTargetFxServer().Listeners().Append(this); }
CTargetFxListener::~CTargetFxListener() { (void)GetTargetFxServer().Listeners().Remove(this); }
CTargetGeqListener::CTargetGeqListener() { GetTargetGeqServer().Listeners().Append(this); }
CTargetGeqListener::~CTargetGeqListener() { (void)GetTargetGeqServer().Listeners().Remove(this); }
CTargetExtInsListener::CTargetExtInsListener() { GetTargetExtInsServer().Listeners().Append(this); }
CTargetExtInsListener::~CTargetExtInsListener() { (void)GetTargetExtInsServer().Listeners().Remove(this); }

// ---- selection by parameter ----------------------------------------------------------

bool SelectFxOfPrm(CTargetFx& target, Address address, bool silent)
{
    // Addresses outside the effect block are refused before Set, so the target keeps its unit and
    // side.
    if (!IsInBlock(address, kBlockFx)) {
        return false;
    }
    (void)target.Set(IndexOf(address), FxSideOfAddress(address), silent);
    // True means the address was in the block, even when Set refused an unchanged unit and side.
    return true;
}

bool SelectGeqOfPrm(CTargetGeq& target, Address address, bool silent)
{
    if (!IsInBlock(address, kBlockGeq)) {
        return false;
    }
    (void)target.Select(IndexOf(address), silent);
    // As above, true even when the unit was already selected.
    return true;
}

bool SelectExtInsOfPrm(CTargetExtIns& target, Address address, bool silent)
{
    if (!IsInBlock(address, kBlockExtIns)) {
        return false;
    }
    (void)target.Select(IndexOf(address), silent);
    return true;
}

// ---- addresses -------------------------------------------------------------------

Address FxPrmAddress(int unit, int param, int sub)
{
    // The link is read from the current store on each call; while it is nonzero the address goes
    // through FoldFxAddressToA with the unit's type.
    if (GetCurrentPrmRW().Get(FxLinkParamAddress(unit)) != 0) {
        return FoldFxAddressToA(unit, param, sub, FxTypeOfUnit(unit));
    }
    // Unlinked, the address is the plain block, unit, sub-index and parameter form.
    return MakeAddress(kBlockFx, unit, sub, param);
}

Address FxPrmAddressOf(Address address)
{
    // Splits the address and rebuilds it, so an address in a linked unit comes back folded by
    // FxPrmAddress.
    return FxPrmAddress(static_cast<std::int8_t>(IndexOf(address)), ParamOf(address), SubIndexOf(address));
}

Address FxLinkParamAddress(int unit) noexcept { return MakeAddress(kBlockFx, unit, 0, kUnitAbLink); }

int FxSideOfAddress(Address address) noexcept
{
    const int param = ParamOf(address);
    // Outside the effect block, or for a parameter other than 4 to 7, there is no side.
    if (!IsInBlock(address, kBlockFx) || param < 4 || param > 7) {
        return -1;
    }
    // Sub-index 0 is side A; any other sub-index is B.
    return SubIndexOf(address) == 0 ? 0 : 1;
}

int FxTypeOfUnit(int unit) { return GetCurrentPrmRW().Get(MakeAddress(kBlockFx, unit, 0, kUnitType)); }

Address GeqParamAddress(int unit, int param, int sub) noexcept { return MakeAddress(kBlockGeq, unit, sub, param); }

// Clearing bit 0 puts both units of a pair on the even one: units 2 and 3 both give unit 2.
Address GeqPairLinkAddress(int unit) noexcept { return MakeAddress(kBlockGeq, unit & 0xFE, 0, kUnitPairLink); }

Address ToGeqBlockAddress(Address address) noexcept
{
    // Keeps the low 24 bits and puts the GEQ block in the top byte, so only the block changes.
    return (address & 0x00FFFFFFu) | (static_cast<Address>(kBlockGeq) << 24);
}

Address ExtInsParamAddress(int unit, int param) noexcept { return MakeAddress(kBlockExtIns, unit, 0, param); }

// ---- texts -----------------------------------------------------------------------

bool FxUnitLabel(std::span<char> buffer, int unit)
{
    // snprintf reports the length it wanted; a value below the buffer size means nothing was cut,
    // so unit 0 needs four bytes for "FX1".
    const int n = std::snprintf(buffer.data(), buffer.size(), "%s%d", "FX", unit + 1);
    return n >= 0 && static_cast<std::size_t>(n) < buffer.size();
}

bool FxUnitName(std::span<char> buffer, int unit)
{
    // Goes through FxPrmAddress, so the name follows the A/B link fold, whereas GeqUnitName builds
    // plain addresses.
    return ReadName(buffer, [unit](int i) { return FxPrmAddress(unit, kUnitName, i); });
}

bool GeqUnitName(std::span<char> buffer, int unit)
{
    return ReadName(buffer, [unit](int i) { return GeqParamAddress(unit, kUnitName, i); });
}
