#pragma once

// Fixture of the scene-memory tests: the library-kind fixture (formatted
// store, current scene store, system store) with the scene memory's manager
// over it as the global one, its modified-mark hook installed, a user store
// whose rights and preferences the tests set, and recording doubles of the
// messages, the console sends and the scene listeners.

#include "tests/console/library/LibKindTestSupport.h"

#include "console/library/CLibDataScene.h"
#include "console/screens/scene/CSceneManager.h"
#include "tests/console/screens/library/LibMessengerTestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace test {

class CRecordingSceneSender : public CLibEditSender {
public:
    void SendLibEditPUT1(int, int, int) override {}
    void SendLibControl(int kind, int a, int, int) override { controls.emplace_back(kind, a); }
    void SendCurrentSceneNumber(int number) override { numbers.push_back(number); }
    void SendSceneInfo(int entry) override { infos.push_back(entry); }
    std::vector<std::pair<int, int>> controls;
    std::vector<int> numbers;
    std::vector<int> infos;
};

// The scene library whose stored bytes of one entry cannot be read.
class CSceneDataWithBadEntry : public CLibDataScene {
public:
    using CLibDataScene::CLibDataScene;
    [[nodiscard]] const std::uint8_t* GetRaw(int n, std::size_t* size) override
    {
        return n == unreadable ? nullptr : CLibDataScene::GetRaw(n, size);
    }
    int unreadable = -1;
};

class CSceneFixture : public CLibKindFixture {
public:
    CSceneFixture()
    {
        SetSysPrmRW(sysStore.get());
        SetUsrPrmRW(&users);
        SetSceneMessenger(&messages);
        SetLibEditSender(&sender);
        SetSceneStoreHooks(&scenes.ModifiedHook());
        users.values[scene::kStoreRight] = 1;
        users.values[scene::kRecallRight] = 1;
    }
    ~CSceneFixture() override
    {
        SetSceneStoreHooks(nullptr);
        SetLibEditSender(nullptr);
        SetSceneMessenger(nullptr);
        SetUsrPrmRW(nullptr);
        SetSysPrmRW(nullptr);
        SetLibSystemLock(false);
    }
    CSceneFixture(const CSceneFixture&) = delete;
    CSceneFixture& operator=(const CSceneFixture&) = delete;

    // Stores the live mix as scene n with a name (no confirmation).
    void StoreScene(int n, const char* name = "Scene")
    {
        ASSERT_EQ(scenes.Store(n, 0, 0, reinterpret_cast<const char*>(scenes.BuildStoreRecord(name, {}).data())), 1);
    }
    [[nodiscard]] std::string CurrentName() const
    {
        const auto& name = scenes.GetCurrent().name;
        return std::string(name.data(), name.size());
    }

    CFakeUserStore users;
    CRecordingMessengerT<CSceneMessenger> messages;
    CRecordingSceneSender sender;
    CLibDataInfoMemory index{0, lib.store};
    CSceneDataWithBadEntry data{index};
    CSceneManager scenes{data};
};

} // namespace test
