#pragma once

// The soft keys under the LCD. After every change of the window stack the
// F-key manager collects the commanders of the front window into a buffer,
// assigns them to the keys and tells the key listeners (the tabs that draw
// the row). Commanders carry a label, a callback and its argument word.

#include "console/hmi/CHMIGeometry.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class CDataStream;
class CHMIFKeyCmdr;
class CHMIFKeyHandler;
class CHMIFKeyManager;
class CHMIGraphPort;
class CHMILayoutBuilder;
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
    // Stores a commander in a free entry (its assigned key is reset). False
    // when nothing was stored: no commander, the entry taken, or no such key.
    bool Put(int key, CHMIFKeyCmdr* commander) noexcept;
    // Sets an entry unconditionally (null clears it).
    void Set(int key, CHMIFKeyCmdr* commander) noexcept
    {
        if (key >= 0 && key < Count()) {
            m_keys[static_cast<std::size_t>(key)] = commander;
        }
    }
    void Fill(CHMIFKeyCmdr* commander) noexcept { std::fill(m_keys.begin(), m_keys.end(), commander); }
    void Clear() noexcept { Fill(nullptr); }
    // Clears every entry that holds the commander.
    void Forget(const CHMIFKeyCmdr* commander) noexcept
    {
        std::replace(m_keys.begin(), m_keys.end(), const_cast<CHMIFKeyCmdr*>(commander), static_cast<CHMIFKeyCmdr*>(nullptr));
    }

private:
    std::vector<CHMIFKeyCmdr*> m_keys;
};

// Told when a soft key (or, in the common list, the row) changed.
class CHMIFKeyListener : public CObjLinker<CHMIFKeyListener> {
public:
    // Not in any list.
    CHMIFKeyListener() noexcept = default;
    // Joins the list of the key (the common list when the key is out of range).
    CHMIFKeyListener(CHMIFKeyManager& manager, int key) noexcept;
    CHMIFKeyListener(const CHMIFKeyListener&) = delete;
    CHMIFKeyListener& operator=(const CHMIFKeyListener&) = delete;
    virtual ~CHMIFKeyListener();

    virtual void OnFKeyChanged(int /*key*/) {}

    [[nodiscard]] int GetKey() const noexcept { return m_key; }
    // Leaves the list it is in and joins the list of key n of the manager
    // (the common list when n is out of range).
    void Listen(CHMIFKeyManager& manager, int key) noexcept;
    // Every listener of this listener's key is told again.
    void RefreshSlot();
    // The manager is going away before its listener.
    void DetachFromManager() noexcept { m_manager = nullptr; }

private:
    CHMIFKeyManager* m_manager = nullptr;
    int m_key = -1;
};

class CHMIFKeyManager : public CHMIPeriodical {
public:
    static constexpr double kRebuildIntervalMs = 1.0;

    // keys: the number of soft keys; not attached to the periodical service
    // until a rebuild is asked for, interval 1 ms, stopped.
    explicit CHMIFKeyManager(int keys);
    ~CHMIFKeyManager() override;

    // The rebuild.
    void OnPeriodic(std::int32_t ticks) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void OnStarted() {}
    virtual void OnStopped() {}
    // The commander of keys that nothing was collected for (none in the base).
    [[nodiscard]] virtual CHMIFKeyCmdr* GetDefaultCmdr() { return nullptr; }
    // The live commander of key n is pressed; false when there is none.
    virtual bool PressKey(int n);
    // Presses the first latched live commander; false when there is none.
    virtual bool PressLatched();
    virtual void Rebuild();

    // The window group starts drawing a window: the live keys are cleared.
    virtual void ResetCollection();
    // Nothing without keys; else the live keys are cleared and rebuilt on
    // the next tick.
    virtual void RequestRebuild();
    // Every listener of key n (the common list when n is out of range).
    void NotifySlot(int n);
    // A live commander reports latched.
    [[nodiscard]] bool IsAnyLatched();
    // A commander that is going away leaves the buffers.
    void Forget(const CHMIFKeyCmdr* commander) noexcept;

    [[nodiscard]] int GetKeyCount() const noexcept { return m_keys; }
    // 0: the live buffer; else the collection buffer.
    [[nodiscard]] CHMIFKeyBuffer& GetBuffer(int n) noexcept { return n == 0 ? m_current : m_collected; }
    [[nodiscard]] CObjAnchor<CHMIFKeyListener>& GetListeners() noexcept { return m_listeners; }
    // The list of key n; the common list when n is out of range.
    [[nodiscard]] CObjAnchor<CHMIFKeyListener>& GetKeyListeners(int key) noexcept
    {
        return key >= 0 && key < m_keys ? m_keyListeners[static_cast<std::size_t>(key)] : m_listeners;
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

    // Enabled, not latched, position -1, no key, label "", no callback,
    // argument 0; becomes the build's current F-key commander.
    CHMIFKeyCmdr() noexcept;
    CHMIFKeyCmdr(const char* label, Callback callback, std::intptr_t argument);
    // Record: label, callback, argument word.
    explicit CHMIFKeyCmdr(CDataStream& stream);
    CHMIFKeyCmdr(const CHMIFKeyCmdr&) = delete;
    CHMIFKeyCmdr& operator=(const CHMIFKeyCmdr&) = delete;
    // Leaves the live key that still holds it.
    virtual ~CHMIFKeyCmdr();

    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, Callback callback, std::int32_t argument);

    // ---- virtual operations, in their fixed order ----------------------------------
    [[nodiscard]] virtual const std::string& GetLabel() const { return m_label; }
    // Latched, enabled and available.
    [[nodiscard]] virtual bool IsLatched() { return m_latched && IsEnabled() && IsAvailable(); }
    virtual bool Press() { return Execute(); }
    [[nodiscard]] virtual std::int32_t Reserved1() { return 0; }
    // Nothing when disabled; the callback when there is one; otherwise the
    // owner's empty-key operation. The callback may delete the commander.
    virtual bool Execute();
    // Draws the key into the rect of its soft-key pane (the pen at its top left).
    virtual void Draw(CHMIGraphPort& /*port*/, const SRect16& /*rect*/) {}
    [[nodiscard]] virtual bool IsAvailable() { return true; }
    [[nodiscard]] virtual bool IsEnabled() const { return m_enabled; }
    [[nodiscard]] virtual std::int32_t Reserved2() { return 0; }
    [[nodiscard]] virtual CHMIWindow* GetOwnerWindow();

    void SetEnabled(bool enabled) noexcept { m_enabled = enabled; }
    [[nodiscard]] bool GetLatchedFlag() const noexcept { return m_latched; }
    void SetLatched(bool latched) noexcept { m_latched = latched; }
    [[nodiscard]] int GetPosition() const noexcept { return m_position; }
    void SetPosition(int position) noexcept { m_position = position; }
    [[nodiscard]] int GetAssignedKey() const noexcept { return m_assignedKey; }
    void SetAssignedKey(int key) noexcept { m_assignedKey = key; }
    void SetLabel(const char* label) { m_label = label != nullptr ? label : ""; }
    [[nodiscard]] Callback GetCallback() const noexcept { return m_callback; }
    void SetCallback(Callback callback, std::intptr_t argument) noexcept
    {
        m_callback = callback;
        m_argument = argument;
    }
    [[nodiscard]] std::intptr_t GetArgument() const noexcept { return m_argument; }
    // The handler that holds the commander, and that handler's window.
    void SetHandler(CHMIFKeyHandler* handler) noexcept { m_handler = handler; }
    [[nodiscard]] CHMIFKeyHandler* GetHandler() const noexcept { return m_handler; }
    [[nodiscard]] CHMIWindow* GetWindow() const;

private:
    bool m_enabled = true;
    bool m_latched = false;
    int m_position = -1;
    int m_assignedKey = -1;
    CHMIFKeyHandler* m_handler = nullptr;
    std::string m_label;
    Callback m_callback = nullptr;
    std::intptr_t m_argument = 0;
};

// Closes the window of its commander when it goes.
class CHMIFKeyWinCloser {
public:
    explicit CHMIFKeyWinCloser(CHMIFKeyCmdr* commander) noexcept : m_commander(commander) {}
    CHMIFKeyWinCloser(const CHMIFKeyWinCloser&) = delete;
    CHMIFKeyWinCloser& operator=(const CHMIFKeyWinCloser&) = delete;
    ~CHMIFKeyWinCloser();

private:
    CHMIFKeyCmdr* m_commander;
};

// The current soft-key manager (null until start-up makes one current).
// Making one current tells the old one it stopped and the new one it started.
[[nodiscard]] CHMIFKeyManager* GetCurrentFKeyManager() noexcept;
void SetCurrentFKeyManager(CHMIFKeyManager* manager) noexcept;
