#pragma once

// The console-to-computer synchronisation of the scene memory and the
// libraries: while the link receives, every entry is buffered per library;
// when the link runs the command, the buffers are written into the
// libraries through their managers with progress, and the console's current
// scene is applied. Nothing is changed before the command runs, so a
// cancelled or refused synchronisation leaves every library as it was.

#include "console/lcd/CCmdHandler.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CLibData;
class CLibDataInfo;
class CLibManager;

namespace lib {

inline constexpr int kSyncSlotCount = 13;
// The slot of a console library id (0 scenes, 2 and 28 effect, ...), or -1.
[[nodiscard]] int SyncSlotOfLibrary(int libraryId) noexcept;
// The library id whose manager slot j writes.
[[nodiscard]] int SyncSlotLibrary(int slot) noexcept;
[[nodiscard]] const char* SyncSlotText(int slot) noexcept;

} // namespace lib

// The buffered entries of one library.
class CLibSynchronizer {
public:
    struct SInfo {
        std::vector<std::uint8_t> form;
        std::int32_t size = 0;
        std::uint8_t locked = 0;
    };

    CLibSynchronizer(CLibManager& manager, int party);
    virtual ~CLibSynchronizer() = default;
    CLibSynchronizer(const CLibSynchronizer&) = delete;
    CLibSynchronizer& operator=(const CLibSynchronizer&) = delete;

    virtual void PrepareEntry(int /*entry*/, int /*code*/) {}
    virtual void OnEntryWritten(int /*entry*/) {}

    // False for an entry outside the library or a form shorter than its
    // header (which no write could take).
    bool SetReceived(int entry, const void* form, std::size_t size, bool locked);
    // Clears the library (unless its flash kind was cleared already in this
    // synchronisation) and writes every received entry; 1, or the first
    // negative result of a write.
    [[nodiscard]] int WriteAll(CProgressCount* progress, std::vector<const CLibDataInfo*>& clearedKinds);

    [[nodiscard]] int Count() const noexcept { return static_cast<int>(m_buffer.size()); }
    [[nodiscard]] const SInfo& At(int entry) const { return m_buffer[static_cast<std::size_t>(entry)]; }
    [[nodiscard]] CLibManager& GetManager() const noexcept { return m_manager; }

private:
    [[nodiscard]] std::uint16_t Origin() const noexcept;

    CLibManager& m_manager;
    int m_party;
    std::vector<SInfo> m_buffer;
};

class CPrmSyncManager;

// The current scene as the synchronisation leaves it.
class CPrmSyncSceneTarget {
public:
    virtual ~CPrmSyncSceneTarget() = default;
    virtual void MakeSceneCurrent(int number) = 0;
};

class CCmdPrmSynchronizer : public CCmdHandler {
public:
    static constexpr std::size_t kImageSize = 14924;

    CCmdPrmSynchronizer(CPrmSyncManager& manager, int party);
    ~CCmdPrmSynchronizer() override;

    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;
    void Finish(std::int32_t result) override;
    void ShowText(ViaTaskParam* param) override;

    void Receive(int slot, int entry, const void* form, std::size_t size, bool locked);
    void MarkReceived(int slot);
    void ReceiveImage(const std::uint8_t* record, std::size_t size);
    void SetSceneNumber(int number) noexcept { m_scene = number; }

    [[nodiscard]] bool IsReceived(int slot) const { return m_received.test(static_cast<std::size_t>(slot)); }
    [[nodiscard]] CLibSynchronizer* Synchronizer(int slot) const
    {
        return m_sync[static_cast<std::size_t>(slot)].get();
    }

private:
    CPrmSyncManager& m_manager;
    std::array<std::unique_ptr<CLibSynchronizer>, lib::kSyncSlotCount> m_sync;
    std::bitset<lib::kSyncSlotCount> m_received;
    std::vector<std::uint8_t> m_image;
    int m_scene = -1;
    int m_party;
};

// The one synchronisation manager: what the console link calls.
class CPrmSyncManager {
public:
    static constexpr std::int16_t kWindowId = 641;
    static constexpr int kFlagWithCommand = 0x02;

    CPrmSyncManager() noexcept = default;
    ~CPrmSyncManager();
    CPrmSyncManager(const CPrmSyncManager&) = delete;
    CPrmSyncManager& operator=(const CPrmSyncManager&) = delete;

    void SetSceneTarget(CPrmSyncSceneTarget* target) noexcept { m_sceneTarget = target; }

    void Open(int party, int flags);
    void Run();
    void Stop();
    void CloseIfIdle();
    void SetCurrentScene(int number);
    void ReceiveLibraryEntry(int slot, int entry, const void* form, std::size_t size, bool locked);
    void ReceiveCurrentScene(const std::uint8_t* record, std::size_t size);
    void MarkLibraryReceived(int slot);

    [[nodiscard]] CCmdPrmSynchronizer* GetCommand() const noexcept { return m_command; }
    [[nodiscard]] bool IsWindowOpen() const noexcept { return m_windowOpen != 0; }
    [[nodiscard]] int GetParty() const noexcept { return m_party == 0xFF ? -1 : m_party; }
    // The progress texts the window showed, in order.
    [[nodiscard]] const std::vector<std::string>& ShownTexts() const noexcept { return m_texts; }

    // Used by the command.
    void OnCommandGone(CCmdPrmSynchronizer* command) noexcept;
    void OnProgressText(const char* text) { m_texts.emplace_back(text != nullptr ? text : ""); }
    [[nodiscard]] CPrmSyncSceneTarget* GetSceneTarget() const noexcept { return m_sceneTarget; }

private:
    void OpenNow(int party, int flags);

    CCmdPrmSynchronizer* m_command = nullptr;
    CPrmSyncSceneTarget* m_sceneTarget = nullptr;
    std::vector<std::string> m_texts;
    std::uint8_t m_windowOpen = 0;
    std::uint8_t m_party = 0xFF;
};

// The start-up's manager (null before it is set).
void SetPrmSyncManager(CPrmSyncManager* manager) noexcept;
[[nodiscard]] CPrmSyncManager* GetPrmSyncManager() noexcept;
