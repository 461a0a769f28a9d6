/*
 * Keeps one small byte record per HR-90 unit and resolves a parameter address to its cell and
 * descriptor; a change marks the full address in the notifier. CZKT90PrmStore owns both and
 * installs them while it lives.
 */
#include "console/surface/CZKT90PrmRW.h"

#include "console/surface/CPrmListenerZKT90.h"

namespace {

// Low 28 bits: the address within one unit.
constexpr prm::Address kPrmMask = (1u << CCurZKT90PrmRW::kUnitShift) - 1;

} // namespace

CCurZKT90PrmRW::CCurZKT90PrmRW(CPrmNotifier* notifier) noexcept : m_notifier(notifier)
{
    const auto rows = ZKT90PrmRows();
    for (SUnitRecord& unit : m_units) {
        for (std::size_t i = 0; i < unit.size(); ++i) {
            unit[i] = static_cast<std::int8_t>(rows[i].desc.defaultValue);
        }
    }
}

bool CCurZKT90PrmRW::Resolve(prm::Address address, SPrmResolved& resolved)
{
    // E.g. 0x20000000 plus a row's address resolves to unit 2; units 4 to 15 are refused.
    const prm::Address unit = address >> kUnitShift;
    if (unit >= static_cast<prm::Address>(kUnitCount)) {
        return false;
    }
    const auto rows = ZKT90PrmRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].address == (address & kPrmMask)) {
            resolved = {address, &m_units[unit][i], &rows[i].desc};
            return true;
        }
    }
    return false;
}

void CCurZKT90PrmRW::OnChanged(const SPrmResolved& resolved, std::int32_t /*value*/)
{
    if (m_notifier != nullptr) {
        m_notifier->MarkChanged(resolved.address);
    }
}

// m_notifier is declared first, so it exists before the store takes its address.
CZKT90PrmStore::CZKT90PrmStore(CPeriodicalService* service) : m_notifier(service), m_store(&m_notifier)
{
    SetZKT90PrmStore(&m_store, &m_notifier);
}

CZKT90PrmStore::~CZKT90PrmStore()
{
    if (GetZKT90PrmNotifier() == &m_notifier) {
        SetZKT90PrmStore(nullptr, nullptr);
    }
}
