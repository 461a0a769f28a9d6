#pragma once

// Deferred change notification. A store write marks one of the notifier's
// anchors (the low five bits of the address) and the notifier-wide anchor;
// on the notifier's next 10 ms tick every listener of a marked anchor
// re-reads its parameter and redraws only when its value changed. An anchor
// reports its mark to its notifier however it was reached, so a notifier
// with nothing marked costs the tick nothing.

#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"
#include "console/params/SPrmDesc.h"

#include <array>
#include <cstdint>
#include <utility>

class CPrmListener;
class CPrmNotifier;

class CPrmListenersAnchor {
public:
    static constexpr std::uint8_t kDirty = 1;

    // notifier: told of every mark (none for an anchor of its own).
    explicit CPrmListenersAnchor(CPrmNotifier* notifier = nullptr) noexcept : m_notifier(notifier) {}
    CPrmListenersAnchor(const CPrmListenersAnchor&) = delete;
    CPrmListenersAnchor& operator=(const CPrmListenersAnchor&) = delete;
    virtual ~CPrmListenersAnchor();

    // When dirty: clears the mark first, then every listener in list order
    // re-reads (UpdateIfChanged).
    virtual void Flush();
    virtual void MarkDirty();
    // The mark used by MarkAllChanged.
    virtual void MarkDirtyAll() { MarkDirty(); }

    [[nodiscard]] bool IsDirty() const noexcept { return (m_flags & kDirty) != 0; }
    [[nodiscard]] CObjAnchor<CPrmListener>& GetListeners() noexcept { return m_listeners; }

private:
    friend class CPrmNotifier32;

    CPrmNotifier* m_notifier;
    std::uint8_t m_flags = 0;
    CObjAnchor<CPrmListener> m_listeners;
};

class CPrmNotifier {
public:
    CPrmNotifier() = default;
    CPrmNotifier(const CPrmNotifier&) = delete;
    CPrmNotifier& operator=(const CPrmNotifier&) = delete;
    virtual ~CPrmNotifier() = default;

    // Marks the address's anchor (when the notifier has anchors) and the
    // notifier-wide anchor.
    virtual void MarkChanged(prm::Address address);
    // Marks every anchor; after a whole image was replaced.
    virtual void MarkAllChanged();
    [[nodiscard]] virtual int GetAnchorCount() const { return 0; }
    [[nodiscard]] virtual CPrmListenersAnchor* GetAnchor(int /*n*/) { return nullptr; }
    [[nodiscard]] virtual CPrmListenersAnchor* FindAnchor(prm::Address /*address*/) { return nullptr; }

    [[nodiscard]] CPrmListenersAnchor& GetWideAnchor() noexcept { return m_wide; }
    // An anchor was marked since the last TakePending.
    [[nodiscard]] bool HasPending() const noexcept { return m_pending; }

protected:
    // The first mark after TakePending.
    virtual void OnPending() {}
    // Clears the pending state and says whether it was set.
    bool TakePending() noexcept { return std::exchange(m_pending, false); }

private:
    friend class CPrmListenersAnchor;
    void NoteMarked()
    {
        if (!m_pending) {
            m_pending = true;
            OnPending();
        }
    }

    bool m_pending = false;
    CPrmListenersAnchor m_wide{this};
};

// 32 anchors chosen by the low five bits of the parameter number, flushed
// by the HMI periodical service on the tick after a mark. The notifier is
// armed by its first mark and stops itself after a flush that left nothing
// marked.
class CPrmNotifier32 : public CPrmNotifier, public CHMIPeriodical {
public:
    static constexpr int kAnchorCount = 32;
    static constexpr double kFlushIntervalMs = 10.0;

    // Joins the given periodical service (the current HMI service when null).
    explicit CPrmNotifier32(CPeriodicalService* service = nullptr);

    [[nodiscard]] int GetAnchorCount() const override { return kAnchorCount; }
    [[nodiscard]] CPrmListenersAnchor* GetAnchor(int n) override;
    [[nodiscard]] CPrmListenersAnchor* FindAnchor(prm::Address address) override;

    // Anchors 0 to 31 in index order, then the notifier-wide anchor; at
    // once when nothing was marked since the last flush.
    void FlushChanges();
    void OnPeriodic(std::int32_t ticks) override;

protected:
    void OnPending() override { Arm(); }

private:
    std::array<CPrmListenersAnchor, kAnchorCount> m_anchors;
};

class CPrmNotifierScene : public CPrmNotifier32 {
public:
    using CPrmNotifier32::CPrmNotifier32;
};

class CPrmNotifierSys : public CPrmNotifier32 {
public:
    using CPrmNotifier32::CPrmNotifier32;
};

// The process-wide notifiers, built by the start-up in this order and
// destroyed in reverse. Null before StartPrmNotifiers and after StopPrmNotifiers.
void StartPrmNotifiers(CPeriodicalService* service);
void StopPrmNotifiers() noexcept;
[[nodiscard]] CPrmNotifier* GetScenePrmNotifier() noexcept;
[[nodiscard]] CPrmNotifier* GetSysPrmNotifier() noexcept;
[[nodiscard]] CPrmNotifier* GetUserPrmNotifier() noexcept;
[[nodiscard]] CPrmNotifier* GetTmpUserPrmNotifier() noexcept;
[[nodiscard]] CPrmNotifier* GetNetPrmNotifier() noexcept;
[[nodiscard]] CPrmNotifier* GetVarPrmNotifier() noexcept;
