/*
 * Keeps a listener's cached parameter value in step with its store. A listener binds a base
 * address, optionally through an offset cell, and joins the notifier anchor of the resulting
 * absolute address. On a refresh it compares a fresh read with its cache and, on a difference,
 * redraws its pane and notifies its handler. Offset cells keep lists of listeners, and setting or
 * clearing a cell re-anchors and refreshes each of them. Cells, anchors and listeners point at
 * each other, so each side detaches from the others when it unbinds or is destroyed.
 */
#include "console/params/CPrmListener.h"

#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmRW.h"
#include "console/runtime/CDataStream.h"

#include <array>
#include <cstring>

namespace {

PrmPaneRedrawHook g_paneRedraw = nullptr;

void TellCellListeners(SPrmOffset& cell)
{
    for (CPrmOfstListener* l = cell.listeners.First(); l != nullptr; l = cell.listeners.Next()) {
        l->OnOffsetChanged();
    }
}

} // namespace

void SetPrmOffset(SPrmOffset& cell, std::int32_t offset)
{
    // Setting the same offset on a valid cell does nothing, so listeners are only told of real
    // changes.
    if (cell.valid != 0 && cell.offset == offset) {
        return;
    }
    cell.valid = 1;
    cell.offset = offset;
    TellCellListeners(cell);
}

void ClearPrmOffset(SPrmOffset& cell)
{
    if (cell.valid == 0) {
        return;
    }
    cell.valid = 0;
    cell.offset = 0;
    TellCellListeners(cell);
}

SPrmOffset::~SPrmOffset()
{
    // A listener's OnCellGone normally leaves the list itself; removing it here when it did not
    // keeps the loop from seeing the same head forever.
    while (CPrmOfstListener* l = listeners.Head()) {
        l->OnCellGone();
        if (listeners.Head() == l) {
            listeners.Remove(l);
        }
    }
}

prm::Address SPrmOfstAddr::GetAddress() const noexcept
{
    if (cell == nullptr) {
        return base;
    }
    // With base 0x100 and a valid cell at offset 2 the address is 0x102; an invalid cell yields no
    // address at all.
    return cell->valid != 0 ? base + static_cast<prm::Address>(cell->offset) : prm::kNoAddress;
}

bool SPrmOfstAddr::IsValid() const noexcept
{
    return GetAddress() != prm::kNoAddress && (cell == nullptr || cell->valid != 0);
}

std::int32_t SPrmOfstAddr::Read(CPrmRW& store) const { return store.Get(GetAddress()); }

std::int32_t SPrmOfstAddr::Write(CPrmRW& store, std::int32_t value) const
{
    (void)store.SetClamped(GetAddress(), value);
    return value;
}

bool SPrmOfstAddr::Load(CDataStream& stream)
{
    std::array<std::uint8_t, 4> bytes{};
    const bool ok = stream.ReadAll(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data(), sizeof word); // layout streams are in host order
    // A short read leaves base 0, so a caller checks the result before binding.
    base = ok ? word : 0;
    cell = nullptr;
    return ok;
}

CPrmOfstListener::~CPrmOfstListener() { RegisterWithCell(nullptr); }

void CPrmOfstListener::RegisterWithCell(SPrmOffset* cell) noexcept
{
    // Re-registering with the same cell is skipped so the listener is never appended to one list
    // twice.
    if (m_cell == cell) {
        return;
    }
    if (m_cell != nullptr) {
        m_cell->listeners.Remove(this);
    }
    m_cell = cell;
    if (m_cell != nullptr) {
        m_cell->listeners.Append(this);
    }
}

void SetPrmPaneRedrawHook(PrmPaneRedrawHook hook) noexcept { g_paneRedraw = hook; }

CPrmListener::CPrmListener() noexcept : m_notifier(GetScenePrmNotifier()) {}

CPrmListener::CPrmListener(CPrmListener* handler) noexcept : m_notifier(GetScenePrmNotifier()), m_handler(handler) {}

CPrmListener::CPrmListener(CHMIPane* pane) noexcept : m_notifier(GetScenePrmNotifier()), m_pane(pane) {}

CPrmListener::CPrmListener(prm::Address base, SPrmOffset* cell, CHMIPane* pane)
    : m_notifier(GetScenePrmNotifier()), m_pane(pane)
{
    (void)Bind(base, cell);
}

CPrmListener::CPrmListener(CDataStream& stream, CHMIPane* pane) : m_notifier(GetScenePrmNotifier()), m_pane(pane)
{
    SPrmOfstAddr loaded;
    if (loaded.Load(stream)) {
        (void)Bind(loaded.base, nullptr);
    }
}

CPrmListener::~CPrmListener()
{
    LeaveAnchor();
    for (CPrmListenerSub* s = m_subs.First(); s != nullptr; s = m_subs.Next()) {
        m_subs.Remove(s);
        std::unique_ptr<CPrmListenerSub> owned(s);
    }
    // The cell is left by the CPrmOfstListener part.
}

bool CPrmListener::Bind(prm::Address base, SPrmOffset* cell)
{
    // The address is set before anchoring because the anchor is found by the new absolute address;
    // with the old one the listener would hear the wrong parameter.
    m_address.Set(base, cell);
    RegisterWithCell(cell);
    AttachToNotifier(GetNotifier());
    return RefreshCache();
}

void CPrmListener::BindAndNotify(prm::Address base, SPrmOffset* cell)
{
    m_address.Set(base, cell);
    RegisterWithCell(cell);
    // OnOffsetChanged re-anchors and redraws only if the value read differs from the cache.
    OnOffsetChanged();
}

void CPrmListener::Unbind()
{
    LeaveAnchor();
    RegisterWithCell(nullptr);
    m_address.Set(prm::kNoAddress, nullptr);
}

void CPrmListener::OnOffsetChanged()
{
    AttachToNotifier(GetNotifier());
    (void)UpdateIfChanged();
}

void CPrmListener::LeaveAnchor() noexcept
{
    if (m_anchor != nullptr) {
        m_anchor->GetListeners().Remove(this);
        m_anchor = nullptr;
    }
}

void CPrmListener::AttachToNotifier(CPrmNotifier* notifier)
{
    LeaveAnchor();
    if (notifier == nullptr) {
        return;
    }
    // An address without an anchor leaves the listener unanchored, so it hears no flush.
    if (CPrmListenersAnchor* a = notifier->FindAnchor(m_address.GetAddress())) {
        a->GetListeners().Append(this);
        m_anchor = a;
    }
}

void CPrmListener::AttachToNotifierWide(CPrmNotifier* notifier)
{
    LeaveAnchor();
    if (notifier != nullptr) {
        m_anchor = &notifier->GetWideAnchor();
        m_anchor->GetListeners().Append(this);
    }
}

std::int32_t CPrmListener::Read() { return GetStore().Get(m_address.GetAddress()); }

std::int32_t CPrmListener::Write(std::int32_t value)
{
    (void)GetStore().SetClamped(m_address.GetAddress(), value);
    return value;
}

bool CPrmListener::RefreshCache()
{
    const std::int32_t v = Read();
    const bool changed = v != m_cache;
    m_cache = v;
    return changed;
}

bool CPrmListener::UpdateIfChanged()
{
    if (!RefreshCache()) {
        return false;
    }
    OnValueChanged();
    return true;
}

void CPrmListener::OnValueChanged()
{
    if (m_pane != nullptr && g_paneRedraw != nullptr) {
        g_paneRedraw(m_pane);
    }
    if (m_handler != nullptr) {
        // A handler's Notify runs its own OnValueChanged, so a change climbs a chain of handlers.
        m_handler->Notify(*this);
    }
}

void CPrmListener::Notify(CPrmListener& /*from*/) { OnValueChanged(); }

CPrmRW& CPrmListener::GetStore() { return GetCurrentPrmRW(); }

std::int32_t CPrmListener::GetRange(std::int32_t& minimum, std::int32_t& maximum)
{
    if (m_address.IsValid() && GetStore().GetRange(m_address.GetAddress(), minimum, maximum)) {
        return Read();
    }
    minimum = 0;
    maximum = 127;
    return 0;
}

void CPrmListener::AdoptSub(std::unique_ptr<CPrmListenerSub> sub) noexcept
{
    if (sub != nullptr) {
        m_subs.Append(sub.release()); // owned by the list, deleted in the destructor
    }
}
