#pragma once

// The soft-key manager: after the window group has drawn its last window it
// asks for a rebuild, and on its next tick the windows' soft keys are
// collected again, front to back, into the row of keys. The collection and
// the drawing of the keys belong to the soft-key machinery; this is the
// manager's state and its two calls from the window group.

#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <string>
#include <vector>

class CHMIFKeyCmdr;
class CHMIFKeyHandler;
class CHMIWindow;

// One row of commander references, one per key.
class CHMIFKeyBuffer {
public:
    explicit CHMIFKeyBuffer(int keys) : m_keys(static_cast<std::size_t>(keys > 0 ? keys : 0), nullptr) {}

    [[nodiscard]] int Count() const noexcept { return static_cast<int>(m_keys.size()); }
    [[nodiscard]] CHMIFKeyCmdr* At(int key) const noexcept
    {
        return key >= 0 && key < Count() ? m_keys[static_cast<std::size_t>(key)] : nullptr;
    }
    void Set(int key, CHMIFKeyCmdr* commander) noexcept
    {
        if (key >= 0 && key < Count()) {
            m_keys[static_cast<std::size_t>(key)] = commander;
        }
    }
    void Clear() noexcept { std::fill(m_keys.begin(), m_keys.end(), nullptr); }

private:
    std::vector<CHMIFKeyCmdr*> m_keys;
};

// Listener of a soft key's changes.
class CHMIFKeyListener : public CObjLinker<CHMIFKeyListener> {
public:
    virtual ~CHMIFKeyListener() = default;
    virtual void OnFKeyChanged(int /*key*/) {}
};

class CHMIFKeyManager : public CHMIPeriodical {
public:
    static constexpr double kRebuildIntervalMs = 1.0;

    // keys: the number of soft keys; not attached to the periodical service
    // until a rebuild is asked for, interval 1 ms, stopped.
    explicit CHMIFKeyManager(int keys);
    ~CHMIFKeyManager() override;

    // The window group starts drawing a window: the collection starts over.
    virtual void ResetCollection();
    // The last window is drawn: rebuild the keys on the next tick.
    virtual void RequestRebuild();
    // The rebuild; the soft-key machinery does the collecting.
    void OnPeriodic(std::int32_t ticks) override;

    [[nodiscard]] int GetKeyCount() const noexcept { return m_keys; }
    [[nodiscard]] CHMIFKeyBuffer& GetBuffer(int n) noexcept { return n == 0 ? m_current : m_collected; }
    [[nodiscard]] CObjAnchor<CHMIFKeyListener>& GetListeners() noexcept { return m_listeners; }
    [[nodiscard]] CObjAnchor<CHMIFKeyListener>& GetKeyListeners(int key) noexcept
    {
        return m_keyListeners[static_cast<std::size_t>(key)];
    }
    [[nodiscard]] bool IsRebuildPending() const noexcept { return m_rebuildPending; }
    [[nodiscard]] int GetRebuildCount() const noexcept { return m_rebuilds; }

private:
    int m_keys;
    CHMIFKeyBuffer m_current;
    CHMIFKeyBuffer m_collected;
    CObjAnchor<CHMIFKeyListener> m_listeners;
    std::vector<CObjAnchor<CHMIFKeyListener>> m_keyListeners;
    bool m_rebuildPending = false;
    int m_rebuilds = 0;
};

// A soft key's commander: label, callback and argument word.
class CHMIFKeyCmdr {
public:
    // (argument word, commander) -> handled.
    using Callback = bool (*)(std::intptr_t argument, CHMIFKeyCmdr* commander);

    // Enabled, not latched, position -1, label "", no callback, argument 0;
    // becomes the build's current F-key commander.
    CHMIFKeyCmdr() noexcept;
    CHMIFKeyCmdr(const CHMIFKeyCmdr&) = delete;
    CHMIFKeyCmdr& operator=(const CHMIFKeyCmdr&) = delete;
    virtual ~CHMIFKeyCmdr();

    [[nodiscard]] bool IsEnabled() const noexcept { return m_enabled; }
    [[nodiscard]] bool IsLatched() const noexcept { return m_latched; }
    void SetLatched(bool latched) noexcept { m_latched = latched; }
    [[nodiscard]] int GetPosition() const noexcept { return m_position; }
    [[nodiscard]] const std::string& GetLabel() const noexcept { return m_label; }
    [[nodiscard]] Callback GetCallback() const noexcept { return m_callback; }
    [[nodiscard]] std::intptr_t GetArgument() const noexcept { return m_argument; }
    // The handler the commander was added to, and that handler's window.
    void SetHandler(CHMIFKeyHandler* handler) noexcept { m_handler = handler; }
    [[nodiscard]] CHMIFKeyHandler* GetHandler() const noexcept { return m_handler; }
    [[nodiscard]] CHMIWindow* GetWindow() const;

private:
    bool m_enabled = true;
    bool m_latched = false;
    int m_position = -1;
    std::string m_label;
    Callback m_callback = nullptr;
    std::intptr_t m_argument = 0;
    CHMIFKeyHandler* m_handler = nullptr;
};

// The current soft-key manager (null until start-up makes one current).
[[nodiscard]] CHMIFKeyManager* GetCurrentFKeyManager() noexcept;
void SetCurrentFKeyManager(CHMIFKeyManager* manager) noexcept;
