#pragma once

// The scene memory as the console sees it: the library manager of the scene
// kind with the current scene (number, name, info, modified mark), the
// cursor of the scene lists, the undo buffer of the last recall, the user
// operations with their checks, confirmations and messages, and the scene
// listeners. One global CSceneManager exists while the start-up keeps it.

#include "console/library/CLibDataScene.h"
#include "console/library/CLibManager.h"
#include "console/params/CSceneRW.h"
#include "console/runtime/CObjList.h"
#include "console/screens/library/CLibMessenger.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CHMIWindow;
class CTargetSceneServer;

namespace scene {

inline constexpr int kSceneEntryCount = 300;
inline constexpr int kNameLength = 16;
inline constexpr int kInfoSize = 18;
// Undo available (written by the manager with flags 13).
inline constexpr prm::Address kUndoAvailable = 0x17000041;
inline constexpr prm::Address kLcrSetting = 0x17000049;
inline constexpr prm::Address kMonitorLevelLock = 0x17000029;
inline constexpr prm::Address kConfirmStore = 0x18000013;
inline constexpr prm::Address kConfirmRecall = 0x18000113;
// User rights: store, clear and lock; recall and undo.
inline constexpr prm::Address kStoreRight = 0x1800060C;
inline constexpr prm::Address kRecallRight = 0x1800070C;
// The info commands of the scene memory: from the console's own screens
// and from a console edit message.
inline constexpr int kCmdSetInfo = 11;
inline constexpr int kCmdSetInfoFromConsole = 12;

inline constexpr const char* kNotAllowed = "This operation is not allowed.";
inline constexpr const char* kDataLocked = "The data is locked.";

// Whether a write to this address leaves the modified mark alone (solo,
// talkback, some monitor parameters; monitor parameter 0 while the
// monitor-level lock is 0).
[[nodiscard]] bool IsExcludedFromModifiedMark(prm::Address address);
// Every address of the store that a write never marks (in the same terms).
void ForEachExcludedAddress(CPrmRW& store, const std::function<void(prm::Address)>& visit);

// The scene message windows share one id: a new one replaces an open one.
inline constexpr std::int16_t kSceneMessageWindowId = 640;

// The current-scene record: what the console shows as the scene in use.
struct SCurrentScene {
    std::array<char, kNameLength> name{};
    std::array<std::uint8_t, kInfoSize> info{};
    std::int16_t number = -1;
    std::uint8_t modified = 0;
};

// The KP-9 store option of the SCENE STORE window.
struct SKP9StoreOption {
    bool store = false;
    std::uint8_t memory = 0;
};

} // namespace scene

// What the scene manager shows and opens: the scene message windows share
// one id; the scene screens fill the SCENE STORE window and the closing of
// the windows that asked.
class CSceneMessenger : public CLibMessenger {
public:
    // The scene message windows: the plain one, and the two whose keys
    // answer a store or a recall confirmation.
    enum class EPopup : std::uint8_t { kPlain, kStore, kRecall };

    // The message in the given window; the base shows the message boxes.
    virtual void SceneCaution(EPopup /*popup*/, const char* text) { Caution(text); }
    virtual void SceneError(EPopup /*popup*/, const char* text) { Error(text); }
    // A confirmation about a scene (its number is what the window's keys compare).
    virtual void SceneConfirm(EPopup /*popup*/, int /*scene*/, const char* text, const char* question,
                              const char* button, Action onOK)
    {
        Confirm(text, question, button, std::move(onOK));
    }

protected:
    [[nodiscard]] std::int16_t WindowId() const noexcept override { return scene::kSceneMessageWindowId; }
};
// Null restores the message boxes.
void SetSceneMessenger(CSceneMessenger* messenger) noexcept;
[[nodiscard]] CSceneMessenger& GetSceneMessenger() noexcept;

// The KP-9 memories that follow a scene (the personal mixers of port B).
class CSceneKP9Memories {
public:
    virtual ~CSceneKP9Memories() = default;
    virtual void RecallMemory(int memory) = 0;
    virtual void StoreMemory(int memory, const char* name) = 0;
};
void SetSceneKP9Memories(CSceneKP9Memories* memories) noexcept;

class CTargetSceneListener : public CObjLinker<CTargetSceneListener> {
public:
    // Null: the global manager (none: not linked).
    explicit CTargetSceneListener(CTargetSceneServer* server = nullptr);
    virtual ~CTargetSceneListener();
    CTargetSceneListener(const CTargetSceneListener&) = delete;
    CTargetSceneListener& operator=(const CTargetSceneListener&) = delete;

    virtual void OnSceneListChanged() {}
    virtual void OnSceneModified() {}
    virtual void OnCurrentSceneChanged(int /*number*/) {}

    void Unlink() noexcept;

private:
    CTargetSceneServer* m_server;
};

class CTargetScene : public CLibManager {
public:
    // The undo recall: every bit clear and the mode off, so nothing is kept.
    class CFilter : public CLibRecallFilter {
    public:
        CFilter() : CLibRecallFilter(4, false) {}
    };

    explicit CTargetScene(CLibData& scenes);
    ~CTargetScene() override;

    // ---- library manager hooks
    void OnEntryChanged(int /*entry*/) override {}
    [[nodiscard]] bool ApplyEntry(std::span<const std::uint8_t> record, int kind, int index,
                                  const CLibRecallFilter* filter) override;
    void OnCommandQueued(int command, int entry, const SLibCommandData* data, std::uint16_t origin) override;
    [[nodiscard]] bool ExecuteOtherCommand(int command, int entry, SLibCommandData* data) override;
    void OnCommandDone(int command, int entry, int result, std::uint16_t origin) override;
    void SendEditToConsole(int command, int entry, int result, std::uint16_t origin) override;
    virtual void NotifyListChanged() {}
    virtual void NotifyModified() {}

    // ---- current scene and cursor
    void PostSetCurrentScene(int number, bool sendToConsole, bool keepCursor);
    [[nodiscard]] bool SetCursor(int number, bool silent);
    void CursorNext();
    void CursorPrev();
    [[nodiscard]] int GetCursor() const noexcept { return m_cursor; }
    [[nodiscard]] int GetCurrentNumber() const noexcept { return m_current.number; }
    [[nodiscard]] bool IsModified() const noexcept { return m_current.modified != 0; }
    [[nodiscard]] const scene::SCurrentScene& GetCurrent() const noexcept { return m_current; }
    // A project load sets the record as it was saved.
    void SetCurrentRecord(const scene::SCurrentScene& record) noexcept { m_current = record; }

    // ---- modified mark
    void MarkModified(prm::Address address, bool force);
    // Decides the mark anew against the current entry (after a project load).
    bool RecheckModified();
    // The stores' hook: a write marks the scene (address none: forced).
    [[nodiscard]] CSceneStoreHooks& ModifiedHook() noexcept { return m_hook; }

    // ---- user operations
    void OpenStore(int number, CHMIWindow* opener);
    void OpenStoreAtCursor(CHMIWindow* opener) { OpenStore(m_cursor, opener); }
    void RequestStore(int number, const char* name, scene::SKP9StoreOption option, CHMIWindow* opener);
    bool RequestRecall(int number, CHMIWindow* opener, bool confirmed, bool askConfirm);
    bool RequestRecallAtCursor(CHMIWindow* opener) { return RequestRecall(m_cursor, opener, false, true); }
    bool RequestClear(int number, bool confirmed);
    bool RequestClearAtCursor() { return RequestClear(m_cursor, false); }
    void ToggleLock(int number);
    void RequestUndo(bool confirmed);
    bool PerformUndo();
    // Online the console's flag says; offline whether a recall left an undo.
    [[nodiscard]] bool IsUndoAvailable() const;
    [[nodiscard]] int SetInfo(int number, std::span<const std::uint8_t, scene::kInfoSize> info, std::uint16_t origin);
    [[nodiscard]] int SetInfoFromConsole(int number, std::span<const std::uint8_t, scene::kInfoSize> info,
                                         std::uint16_t origin);
    void LoadCurrentName(int number, const char* name);
    void LoadCurrentInfo(int number, const std::uint8_t* info);
    // A name block (16 characters) and info for a store.
    [[nodiscard]] std::array<std::uint8_t, CLibData::kSceneExtraSize> BuildStoreRecord(
        const char* name, scene::SKP9StoreOption option);

    [[nodiscard]] int GetUndoNumber() const noexcept { return m_undo.current.number; }

private:
    class CModifiedHook : public CSceneStoreHooks {
    public:
        explicit CModifiedHook(CTargetScene& scenes) noexcept : m_scenes(scenes) {}
        void MarkSceneModified(prm::Address address) override
        {
            m_scenes.MarkModified(address, address == prm::kNoAddress);
        }

    private:
        CTargetScene& m_scenes;
    };
    struct SUndo {
        std::vector<std::uint8_t> image;
        scene::SCurrentScene current;
    };

    [[nodiscard]] bool ReadInfo(int number, std::array<std::uint8_t, scene::kInfoSize>& info);
    [[nodiscard]] int QueueInfo(int command, int number, std::span<const std::uint8_t, scene::kInfoSize> info,
                                std::uint16_t origin);
    [[nodiscard]] bool IsOnline() const;
    void StoreNow(int number, const std::array<std::uint8_t, CLibData::kSceneExtraSize>& record, CHMIWindow* opener);
    void TakeLiveInto(SUndo& undo) const;
    void WriteUndoAvailable() const;
    void OnStored(int number);
    void OnRecalled(int number, std::uint16_t origin);
    void FollowKP9(int number, bool store);
    void AdjustAfterInsertOrDelete(int command, int number);

    CModifiedHook m_hook{*this};
    scene::SCurrentScene m_current;
    scene::SCurrentScene m_beforeStore;
    SUndo m_undo;
    std::int16_t m_cursor = 0;
};

class CTargetSceneServer : public CTargetScene {
public:
    using CTargetScene::CTargetScene;
    ~CTargetSceneServer() override;

    void OnEntryChanged(int number) override;
    void NotifyListChanged() override;
    void NotifyModified() override;

    [[nodiscard]] CObjAnchor<CTargetSceneListener>& Listeners() noexcept { return m_listeners; }

private:
    CObjAnchor<CTargetSceneListener> m_listeners;
};

class CSceneManager : public CTargetSceneServer, public CLibCurSceneText {
public:
    // The first manager built becomes the global one until it goes.
    explicit CSceneManager(CLibData& scenes);
    ~CSceneManager() override;

    // The current scene's name and information, for a current-mix entry.
    void CopyCurSceneText(std::span<std::uint8_t, kNameSize> name,
                          std::span<std::uint8_t, SLibScenePrm::kInfoSize> info) const override;
};

// The global scene manager, or null.
[[nodiscard]] CSceneManager* GetSceneManager() noexcept;
// The current scene number (-1 none or without a manager).
[[nodiscard]] std::int32_t GetCurrentSceneNumber();
