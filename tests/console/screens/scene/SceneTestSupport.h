#pragma once

// Fixture of the scene-memory tests: the library-kind fixture (formatted
// store, current scene store, system store) with the scene memory's manager
// over it as the global one, its modified-mark hook installed, a user store
// whose rights and preferences the tests set, and recording doubles of the
// messages, the console sends and the scene listeners.

#include "tests/console/library/LibKindTestSupport.h"

#include "console/library/CLibDataScene.h"
#include "console/screens/scene/CSceneManager.h"

#include <map>
#include <string>
#include <vector>

namespace test {

// User parameters by address (0 for any other).
class CFakeUserStore : public CPrmRW {
public:
    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override
    {
        resolved.address = address;
        return true;
    }
    [[nodiscard]] std::int32_t GetResolved(const SPrmResolved& resolved) override
    {
        const auto it = values.find(resolved.address);
        return it == values.end() ? 0 : it->second;
    }
    std::map<prm::Address, std::int32_t> values;
};

struct SConfirmation {
    std::string text;
    std::string question;
    std::string button;
    CSceneMessenger::Action onOK;
};

class CRecordingMessenger : public CSceneMessenger {
public:
    void Caution(const char* text) override { cautions.emplace_back(text); }
    void Error(const char* text) override { errors.emplace_back(text); }
    void Confirm(const char* text, const char* question, const char* button, Action onOK) override
    {
        confirms.push_back({text, question != nullptr ? question : "", button, std::move(onOK)});
    }
    void ShowResult(int code) override { results.push_back(code); }
    void OpenStoreWindow(int number, CHMIWindow*) override { storeWindows.push_back(number); }
    void CloseWindowChain(CHMIWindow*) override { ++chainsClosed; }
    void CloseOpener(CHMIWindow*) override { ++openersClosed; }
    // Answers the last confirmation with OK.
    void AnswerOK()
    {
        ASSERT_FALSE(confirms.empty());
        Action run = confirms.back().onOK;
        run();
    }

    std::vector<std::string> cautions;
    std::vector<std::string> errors;
    std::vector<SConfirmation> confirms;
    std::vector<int> results;
    std::vector<int> storeWindows;
    int chainsClosed = 0;
    int openersClosed = 0;
};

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
    CRecordingMessenger messages;
    CRecordingSceneSender sender;
    CLibDataInfoMemory index{0, lib.store};
    CLibDataScene data{index};
    CSceneManager scenes{data};
};

} // namespace test
