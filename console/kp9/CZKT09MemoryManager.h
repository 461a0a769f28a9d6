#pragma once

// The 16 memories (indexes 0-15, numbers 1-16) that every KP-9 unit keeps
// of its mix: store, recall, clear and rename are unit commands and name
// transfers; the names of one unit at a time are fetched and cached for
// display. A rename waits for the unit's acknowledgement under a 10 s watch.

#include "console/kp9/CZKT09PrmSyncTimer.h"
#include "console/lcd/CCmdHandler.h"
#include "console/runtime/CObjList.h"

#include <array>
#include <cstdint>
#include <memory>

class CZKT09MemoryManager;

class CZKT09MemoryNameListener : public CObjLinker<CZKT09MemoryNameListener> {
public:
    explicit CZKT09MemoryNameListener(CZKT09MemoryManager* manager) noexcept;
    CZKT09MemoryNameListener(const CZKT09MemoryNameListener&) = delete;
    CZKT09MemoryNameListener& operator=(const CZKT09MemoryNameListener&) = delete;
    virtual ~CZKT09MemoryNameListener();

    virtual void OnMemoryNameChanged(int /*memory*/) {}

private:
    CZKT09MemoryManager* m_manager;
};

// The cached names of one unit.
class CZKT09MemoryList {
public:
    static constexpr int kMemoryCount = 16;
    static constexpr int kNameLength = 16;

    struct SEntry {
        std::uint8_t known = 0;
        std::array<char, kNameLength> name{};
    };

    [[nodiscard]] bool Holds(int port, int unit) const noexcept { return m_port == port && m_unit == unit; }
    // Another unit: its names are all forgotten.
    void SwitchTo(int port, int unit) noexcept;
    void SetName(int memory, const char* name16) noexcept;
    [[nodiscard]] const SEntry& At(int memory) const noexcept { return m_entries[static_cast<std::size_t>(memory)]; }

private:
    std::int8_t m_port = -1;
    std::int16_t m_unit = -1;
    std::array<SEntry, kMemoryCount> m_entries{};
};

// What the memory manager shows.
class CZKT09MessageView {
public:
    virtual ~CZKT09MessageView() = default;
    // A message box of the kind (kMsgWinError ...) with its text, title and button.
    virtual void ShowMessage(std::uint32_t kind, const char* text, const char* title, const char* button) = 0;
};

class CZKT09MemoryManager {
public:
    static constexpr int kMemoryCount = CZKT09MemoryList::kMemoryCount;
    static constexpr int kNameLength = CZKT09MemoryList::kNameLength;

    // A rename in progress: a command without progress text that ends with
    // the unit's reply or the watch's second expiry.
    class CCmdRenameHandler : public CCmdHandler {
    public:
        CCmdRenameHandler(int port, int unit, int number) noexcept : m_port(port), m_unit(unit), m_number(number) {}
        // The command waits for the unit; nothing runs on the command task.
        void RunOnCommandTask(ViaTaskParam* /*param*/) override {}
        [[nodiscard]] bool Matches(int port, int unit, int number) const noexcept
        {
            return port == m_port && unit == m_unit && number == m_number;
        }

    private:
        int m_port;
        int m_unit;
        int m_number;
    };

    class CRenameTimeoutWatcher : public CZKT09PrmSyncTimer {
    public:
        CRenameTimeoutWatcher(CZKT09MemoryManager& manager, CPeriodicalService* service) noexcept
            : CZKT09PrmSyncTimer(service), m_manager(manager)
        {
        }

    protected:
        void OnExpired(std::int32_t previous) override { m_manager.OnRenameTimeout(previous); }

    private:
        CZKT09MemoryManager& m_manager;
    };

    // service: where the rename watch counts; view: where the time-out message goes (the LCD for null).
    explicit CZKT09MemoryManager(CPeriodicalService* service, CZKT09MessageView* view = nullptr);
    ~CZKT09MemoryManager();
    CZKT09MemoryManager(const CZKT09MemoryManager&) = delete;
    CZKT09MemoryManager& operator=(const CZKT09MemoryManager&) = delete;

    void RequestMemoryName(int port, int unit, int memory);
    void OnMemoryNameReceived(int port, int unit, int memory, const char* name16);
    // out holds 17 characters.
    [[nodiscard]] bool GetMemoryName(int port, int unit, int memory, char* out, bool trim) const;
    // A negative unit: every listed unit of the port (clear: those without memory safe).
    bool ClearMemory(int port, int unit, int memory);
    bool StoreMemory(int port, int unit, int memory, const char* name);
    bool RecallMemory(int port, int unit, int memory);
    bool RenameMemory(int port, int unit, int memory, const char* name16);
    void OnRenameReply(int port, int unit, int number);
    void OnRenameTimeout(std::int32_t count);
    // The names the scene memory uses.
    bool StoreUnitMemories(int port, int memory, const char* name) { return StoreMemory(port, -1, memory, name); }
    bool RecallUnitMemory(int port, int unit, int memory) { return RecallMemory(port, unit, memory); }

    // "MEMORY 01" .. "MEMORY 16" padded with blanks to 16; a 17th byte 0 with terminate.
    static void MakeDefaultMemoryName(int memory, char* out, bool terminate);

    [[nodiscard]] bool IsRenaming() const noexcept { return m_rename != nullptr; }
    [[nodiscard]] const CZKT09MemoryList* GetList() const noexcept { return m_list.get(); }
    void SetMessageView(CZKT09MessageView* view) noexcept;
    [[nodiscard]] CObjAnchor<CZKT09MemoryNameListener>& Listeners() noexcept { return m_listeners; }

private:
    void ClearOnUnit(int port, int unit, int memory);
    void StoreOnUnit(int port, int unit, int memory, const char* name);
    void NotifyNameChanged(int memory);
    void EndRename();
    [[nodiscard]] bool IsSafe(int port, int unit) const;

    CObjAnchor<CZKT09MemoryNameListener> m_listeners;
    std::unique_ptr<CZKT09MemoryList> m_list;
    // The command owns itself and ends with EndRename.
    CCmdRenameHandler* m_rename = nullptr;
    std::unique_ptr<CRenameTimeoutWatcher> m_watcher;
    CPeriodicalService* m_service;
    CZKT09MessageView* m_view;
};
