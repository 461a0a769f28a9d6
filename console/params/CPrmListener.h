#pragma once

// Binding of one parameter to a pane or a handler with a cached value, and
// the offset cells through which listeners follow a moving selection.

#include "console/params/SPrmDesc.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <memory>

class CDataStream;
class CHMIPane;
class CPrmListener;
class CPrmListenersAnchor;
class CPrmListenerSub;
class CPrmNotifier;
class CPrmOfstListener;
class CPrmRW;

// An offset cell: while valid its offset is added to the base address of
// every listener bound through it.
struct SPrmOffset {
    std::uint8_t valid = 0;
    std::int32_t offset = 0;
    CObjAnchor<CPrmOfstListener> listeners;

    SPrmOffset() = default;
    SPrmOffset(const SPrmOffset&) = delete;
    SPrmOffset& operator=(const SPrmOffset&) = delete;
    // Listeners still registered forget the cell (a listener then reads none).
    ~SPrmOffset();
};

// Makes the cell valid with the offset (unless it already is) and tells every
// listener of the cell at once, in list order.
void SetPrmOffset(SPrmOffset& cell, std::int32_t offset);
// Makes a valid cell invalid with offset 0 and tells every listener.
void ClearPrmOffset(SPrmOffset& cell);

// An address relative to an optional offset cell.
struct SPrmOfstAddr {
    prm::Address base = 0;
    SPrmOffset* cell = nullptr;

    // base without a cell; base + offset while the cell is valid; none while it is not.
    [[nodiscard]] prm::Address GetAddress() const noexcept;
    [[nodiscard]] bool IsValid() const noexcept;
    [[nodiscard]] std::int32_t Read(CPrmRW& store) const;
    // The store's clamped write of the absolute address; answers the value given.
    std::int32_t Write(CPrmRW& store, std::int32_t value) const;
    void Set(prm::Address newBase, SPrmOffset* newCell) noexcept
    {
        base = newBase;
        cell = newCell;
    }
    // Reads a 4-byte base address (host order) from a layout stream; no cell.
    bool Load(CDataStream& stream);
};

// Told when the offset of the cell it is registered with changes.
class CPrmOfstListener : public CObjLinker<CPrmOfstListener> {
public:
    CPrmOfstListener() = default;
    CPrmOfstListener(const CPrmOfstListener&) = delete;
    CPrmOfstListener& operator=(const CPrmOfstListener&) = delete;
    virtual ~CPrmOfstListener();

    virtual void OnOffsetChanged() {}
    // The cell it is registered with goes away: it leaves the cell.
    virtual void OnCellGone() { RegisterWithCell(nullptr); }

    [[nodiscard]] SPrmOffset* GetCell() const noexcept { return m_cell; }

protected:
    // Leaves the old cell's list and joins the new one's.
    void RegisterWithCell(SPrmOffset* cell) noexcept;

private:
    SPrmOffset* m_cell = nullptr;
};

// The pane side of a listener: asks the pane to redraw. The screen toolkit
// installs its hook at start-up; without one nothing is redrawn.
using PrmPaneRedrawHook = void (*)(CHMIPane* pane);
void SetPrmPaneRedrawHook(PrmPaneRedrawHook hook) noexcept;

class CPrmListener : public CObjLinker<CPrmListener>, public CPrmOfstListener {
public:
    // Unbound (address none), the scene notifier, cache 0.
    CPrmListener() noexcept;
    explicit CPrmListener(CPrmListener* handler) noexcept;
    explicit CPrmListener(CHMIPane* pane) noexcept;
    // Reads the 4-byte base address from a layout stream and binds it.
    CPrmListener(CDataStream& stream, CHMIPane* pane);
    // Registers with the cell and binds; the cache is filled by a read.
    CPrmListener(prm::Address base, SPrmOffset* cell, CHMIPane* pane);
    ~CPrmListener() override;

    // Binds without redraw; answers whether the cached value changed.
    bool Bind(prm::Address base, SPrmOffset* cell);
    // Binds, re-anchors and redraws when the value differs from the cache.
    void BindAndNotify(prm::Address base, SPrmOffset* cell);
    bool BindAddress(prm::Address address) { return Bind(address, nullptr); }
    // Leaves its anchor and its cell; the address becomes none.
    void Unbind();

    void OnOffsetChanged() override;
    // Unbound: a cell that goes away leaves no dangling address.
    void OnCellGone() override { Unbind(); }
    [[nodiscard]] virtual CPrmNotifier* GetNotifier() { return m_notifier; }
    // Leaves the current anchor and joins the anchor of the absolute address.
    virtual void AttachToNotifier(CPrmNotifier* notifier);
    [[nodiscard]] virtual std::int32_t Read();
    virtual std::int32_t Write(std::int32_t value);
    // Reads into the cache; answers whether it differs from the previous cache.
    virtual bool RefreshCache();
    virtual bool UpdateIfChanged();
    // Asks the pane to redraw, then notifies the handler.
    virtual void OnValueChanged();
    // Called by a listener whose handler this is.
    virtual void Notify(CPrmListener& from);
    [[nodiscard]] virtual CPrmRW& GetStore();

    // Joins the notifier-wide anchor instead of one anchor.
    void AttachToNotifierWide(CPrmNotifier* notifier);
    // The range and the value; 0..127 and 0 while unbound or unresolved.
    [[nodiscard]] std::int32_t GetRange(std::int32_t& minimum, std::int32_t& maximum);

    [[nodiscard]] std::int32_t GetCache() const noexcept { return m_cache; }
    [[nodiscard]] prm::Address GetAddress() const noexcept { return m_address.GetAddress(); }
    [[nodiscard]] const SPrmOfstAddr& GetOfstAddr() const noexcept { return m_address; }
    [[nodiscard]] CPrmListenersAnchor* GetAnchor() const noexcept { return m_anchor; }
    [[nodiscard]] CHMIPane* GetPane() const noexcept { return m_pane; }
    [[nodiscard]] CPrmListener* GetHandler() const noexcept { return m_handler; }
    void SetPane(CHMIPane* pane) noexcept { m_pane = pane; }
    void SetHandler(CPrmListener* handler) noexcept { m_handler = handler; }
    // Takes ownership of a sub-listener; it is deleted with this listener.
    void AdoptSub(std::unique_ptr<CPrmListenerSub> sub) noexcept;

    // Called by an anchor that goes away before its listeners.
    void DetachFromAnchor() noexcept { m_anchor = nullptr; }

protected:
    void SetNotifier(CPrmNotifier* notifier) noexcept { m_notifier = notifier; }
    void SetCache(std::int32_t value) noexcept { m_cache = value; }
    void LeaveAnchor() noexcept;
    void SetAnchor(CPrmListenersAnchor* anchor) noexcept { m_anchor = anchor; }

private:
    CPrmNotifier* m_notifier;
    CPrmListener* m_handler = nullptr;
    CHMIPane* m_pane = nullptr;
    std::int32_t m_cache = 0;
    SPrmOfstAddr m_address{prm::kNoAddress, nullptr};
    CPrmListenersAnchor* m_anchor = nullptr;
    CObjAnchor<CPrmListenerSub> m_subs;
};

// A listener built with a handler, owned by another listener.
class CPrmListenerSub : public CPrmListener, public CObjLinker<CPrmListenerSub> {
public:
    explicit CPrmListenerSub(CPrmListener* handler) noexcept : CPrmListener(handler) {}
};
