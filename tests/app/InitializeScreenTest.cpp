// INITIALIZE used as a person uses it: the SYSTEM key, F1, the section
// buttons, OK and the answers of the confirmation and the locked-data
// caution, all through the bridge; and the desktop's initialise, which runs
// the same command without the message.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/library/CLibManager.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/UserRights.h"
#include "console/screens/library/LibHousekeeping.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/screens/system/InitializeCmd.h"
#include "console/screens/system/InitializeScreens.h"
#include "console/stage/CZiraInfoPrms.h"
#include "tests/app/EmuSystemTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kSystemKey = 0x0C08;
constexpr std::int32_t SoftKey(int n) { return 0x0300 + n; }

// A stored form: the 8-byte header and a short body.
const std::vector<std::uint8_t> kForm{0, 0xFF, 0, 0, 0x7D, 0xA3, 0x3B, 0x85, 0xFF, 0xFF, 0, 0};

// Whenever the library it listens to changes: the title of the front
// window and whether it is a progress window (it holds the command pane).
class CTitleAtChange : public CLibManagerListener {
public:
    CTitleAtChange(CLibManagerServer& server, CHMIWindowGroup& group) : CLibManagerListener(server), m_group(group) {}
    void OnLibChanged(int /*entry*/) override
    {
        CHMIWindow* front = m_group.GetFront();
        const bool progress = front != nullptr && !test::PanesOf<CHMIPaneCmdInfo>(front).empty();
        titles.push_back(front != nullptr && front->GetTitle() != nullptr && progress ? front->GetTitle() : "");
    }
    std::vector<std::string> titles;

private:
    CHMIWindowGroup& m_group;
};

class InitializeScreenTest : public test::EmuStartedFixture {
protected:
    InitializeScreenTest()
    {
        Press(kSystemKey);
        systemScreen = Front();
    }

    void SoftKeyPress(int n) { Press(SoftKey(n)); }
    template <class T>
    T* Button(const char* caption = nullptr)
    {
        for (T* button : test::PanesOf<T>(Front())) {
            if (caption == nullptr || (button->GetTitle() != nullptr && std::string(button->GetTitle()) == caption)) {
                return button;
            }
        }
        return nullptr;
    }
    // INITIALIZE with exactly these sections chosen by their buttons.
    void OpenWith(std::initializer_list<const char*> sections)
    {
        SoftKeyPress(0);
        ASSERT_EQ(FrontTitle(), "INITIALIZE");
        ASSERT_NE(Button<CLCDCrsSelBtnCLR>(), nullptr);
        EXPECT_TRUE(Button<CLCDCrsSelBtnCLR>()->Press());
        for (const char* section : sections) {
            CLCDCrsSelBtnBlue* button = Button<CLCDCrsSelBtnBlue>(section);
            ASSERT_NE(button, nullptr) << section;
            EXPECT_TRUE(button->Press());
        }
        Ticks(2);
    }
    // OK, then INIT of the confirmation.
    void Confirm()
    {
        SoftKeyPress(7);
        ASSERT_EQ(FrontTitle(), "CONFIRMATION");
        EXPECT_EQ(KeyLabel(7), "INIT");
        SoftKeyPress(7);
    }
    static void Put(CLibManager& manager, int n, bool locked)
    {
        ASSERT_EQ(manager.SetRaw(n, kForm.data(), kForm.size()), 1);
        if (locked) {
            ASSERT_EQ(manager.Lock(n, true), 1);
        }
    }
    static bool Exists(CLibManager& manager, int n) { return manager.GetData().Exists(n); }

    CHMIWindow* systemScreen = nullptr;
};

TEST_F(InitializeScreenTest, F1OpensInitializeWithMixerParameterAloneEachTime)
{
    ASSERT_STREQ(systemScreen->GetTitle(), "SYSTEM");
    SoftKeyPress(0);
    ASSERT_EQ(FrontTitle(), "INITIALIZE");
    EXPECT_EQ(Front()->GetOpener(), systemScreen);
    EXPECT_EQ(Front()->GetLayer(), 640);
    EXPECT_EQ(InitializeSectionSelection(), init_section::kMixer);
    const char* labels[] = {"MIXER PARAMETER", "SYSTEM SETTING", "SCENE MEMORY", "ALL LIBRARY", "USER PREFERENCE"};
    for (const char* label : labels) {
        EXPECT_NE(Button<CLCDCrsSelBtnBlue>(label), nullptr) << label;
    }
    EXPECT_EQ(KeyLabel(6), "CANCEL");
    EXPECT_EQ(KeyLabel(7), "OK");

    ASSERT_NE(Button<CLCDCrsSelBtnALL>(), nullptr);
    EXPECT_TRUE(Button<CLCDCrsSelBtnALL>()->Press());
    EXPECT_EQ(InitializeSectionSelection(), 0x1F);
    SoftKeyPress(6);
    EXPECT_EQ(Front(), systemScreen);

    SoftKeyPress(0);
    EXPECT_EQ(FrontTitle(), "INITIALIZE");
    EXPECT_EQ(InitializeSectionSelection(), init_section::kMixer);
}

TEST_F(InitializeScreenTest, ClrThenOkSaysNoSectionSelected)
{
    OpenWith({});
    EXPECT_EQ(InitializeSectionSelection(), 0);
    SoftKeyPress(7);
    EXPECT_EQ(FrontTitle(), "CAUTION");
    EXPECT_EQ(FrontText(1), "No Section selected.");
    SoftKeyPress(7);
    EXPECT_EQ(FrontTitle(), "INITIALIZE");
}

TEST_F(InitializeScreenTest, WithoutTheSystemRightInitIsNotAllowed)
{
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(user_rights::kSingleRights, 0));
    Ticks(2);
    SoftKeyPress(0);
    EXPECT_EQ(FrontTitle(), "CAUTION");
    EXPECT_EQ(FrontText(1), "This operation is not allowed.");
}

// Nothing locked: the confirmation's answer runs the command at once under
// the progress window "INITIALIZE" and ends with the MESSAGE "Completed.".
TEST_F(InitializeScreenTest, TheWholeRunShowsTheProgressWindowThenCompleted)
{
    auto* fx = dynamic_cast<CLibManagerServer*>(GetUserLibManager(1));
    ASSERT_NE(fx, nullptr);
    Put(*fx, 0, false);
    CTitleAtChange watch(*fx, system->GetToolkit().lcdGroup);
    OpenWith({"ALL LIBRARY"});
    Confirm();
    EXPECT_FALSE(Exists(*fx, 0));
    ASSERT_FALSE(watch.titles.empty());
    EXPECT_EQ(watch.titles.front(), "INITIALIZE");
    EXPECT_EQ(FrontTitle(), "INITIALIZE");
    EXPECT_EQ(FrontText(1), "Completed.");
    EXPECT_EQ(dynamic_cast<CLCDWindowPopupMsg*>(Front())->GetOpener(), nullptr);
    EXPECT_EQ(CHMIPaneCmdInfo::GetOpenCount(), 0);
    SoftKeyPress(7);
    EXPECT_EQ(Front(), systemScreen);
}

// One locked entry in the scene memory and in each user library: the
// caution names where, DON'T INIT keeps the locked entries and clears the
// others, INIT clears them too.
TEST_F(InitializeScreenTest, LockedDataOfEachKindAskFirst)
{
    struct SCase {
        std::int32_t library; // 0 the scene memory
        const char* section;
        const char* line;
    };
    std::vector<SCase> cases{{0, "SCENE MEMORY", "Locked data exist in SCENE."}};
    for (std::int32_t library = 1; library <= kUserLibraryCount; ++library) {
        cases.push_back({library, "ALL LIBRARY", "Locked data exist in LIBRARY."});
    }
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.library);
        CLibManager* manager = c.library == 0 ? GetSceneManager() : GetUserLibManager(c.library);
        ASSERT_NE(manager, nullptr);
        for (const bool dontInit : {true, false}) {
            Put(*manager, 1, true);
            Put(*manager, 2, false);
            OpenWith({c.section});
            Confirm();
            ASSERT_EQ(FrontTitle(), "CAUTION");
            EXPECT_EQ(FrontText(1), c.line);
            EXPECT_EQ(FrontText(2), "Do you want to initialize locked data?");
            EXPECT_EQ(KeyLabel(5), "DON'T\rINIT");
            EXPECT_EQ(KeyLabel(6), "CANCEL");
            EXPECT_EQ(KeyLabel(7), "INIT");
            SoftKeyPress(dontInit ? 5 : 7);
            EXPECT_EQ(Exists(*manager, 1), dontInit);
            EXPECT_FALSE(Exists(*manager, 2));
            EXPECT_EQ(FrontText(1), "Completed.");
            SoftKeyPress(7);
            EXPECT_EQ(Front(), systemScreen);
            if (dontInit) {
                ASSERT_EQ(manager->Lock(1, false), 1);
            }
        }
    }
}

TEST_F(InitializeScreenTest, CancelAtTheLockedDataCautionKeepsEverything)
{
    CSceneManager* scenes = GetSceneManager();
    ASSERT_NE(scenes, nullptr);
    CLibManager* gate = GetUserLibManager(3);
    Put(*scenes, 4, true);
    Put(*gate, 0, true);
    OpenWith({"SCENE MEMORY", "ALL LIBRARY"});
    Confirm();
    EXPECT_EQ(FrontText(1), "Locked data exist in SCENE and LIBRARY.");
    SoftKeyPress(6);
    EXPECT_EQ(FrontTitle(), "INITIALIZE");
    EXPECT_TRUE(Exists(*scenes, 4));
    EXPECT_TRUE(Exists(*gate, 0));
}

// MIXER PARAMETER alone: the mix goes back to its defaults, the scene
// memory and the system settings but parameter 76 stay.
TEST_F(InitializeScreenTest, MixerParameterAloneLeavesScenesAndSystemSettings)
{
    CSceneManager* scenes = GetSceneManager();
    Put(*scenes, 3, false);
    const prm::Address fader = 0x04000000 | 0x01;
    const std::int32_t faderDefault = GetCurrentPrmRW().GetDefault(fader);
    ASSERT_TRUE(GetCurrentPrmRW().SetClamped(fader, faderDefault == 0 ? 100 : 0));
    const prm::Address delayUnit = 0x17000024;
    const prm::Address param76 = SysPrmAddress(76);
    ASSERT_TRUE(GetSysPrmRW().SetClamped(delayUnit, 3));
    std::int32_t low = 0;
    std::int32_t high = 0;
    ASSERT_TRUE(GetSysPrmRW().GetRange(param76, low, high));
    const std::int32_t other = GetSysPrmRW().GetDefault(param76) == low ? high : low;
    ASSERT_TRUE(GetSysPrmRW().SetClamped(param76, other));
    Ticks(2);

    OpenWith({"MIXER PARAMETER"});
    Confirm();
    EXPECT_EQ(GetCurrentPrmRW().Get(fader), faderDefault);
    EXPECT_EQ(GetSysPrmRW().Get(delayUnit), 3);
    EXPECT_EQ(GetSysPrmRW().Get(param76), GetSysPrmRW().GetDefault(param76));
    EXPECT_TRUE(Exists(*scenes, 3));
    EXPECT_TRUE(scenes->IsModified());
}

// SCENE MEMORY makes scene 0 current and puts the lists' cursor on it.
TEST_F(InitializeScreenTest, SceneMemoryEndsWithSceneZeroCurrent)
{
    CSceneManager* scenes = GetSceneManager();
    Put(*scenes, 7, false);
    ASSERT_TRUE(scenes->SetCursor(7, false));
    OpenWith({"SCENE MEMORY"});
    Confirm();
    EXPECT_FALSE(Exists(*scenes, 7));
    EXPECT_EQ(scenes->GetCurrentNumber(), 0);
    EXPECT_EQ(scenes->GetCursor(), 0);
}

// USER PREFERENCE puts the current user's preferences back: the faders
// return to one strip each.
TEST_F(InitializeScreenTest, UserPreferenceResetsTheCurrentUsersPreferences)
{
    const prm::Address assign2 = 0x1800000F | 2u << 8;
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(assign2, 0));
    ASSERT_EQ(GetUsrPrmRW().Get(assign2), 0);
    OpenWith({"USER PREFERENCE"});
    Confirm();
    EXPECT_EQ(GetUsrPrmRW().Get(assign2), 2);
    EXPECT_EQ(FrontText(1), "Completed.");
}

// The desktop's Setup > Initialize... and File > New: the same command,
// no progress window, no message.
TEST_F(InitializeScreenTest, TheDesktopRunsTheSameCommandWithoutTheMessage)
{
    CLibManager* fx = GetUserLibManager(1);
    Put(*fx, 0, true);
    Put(*fx, 1, false);
    const prm::Address delayUnit = 0x17000024;
    ASSERT_TRUE(GetSysPrmRW().SetClamped(delayUnit, 3));
    EmuInitialize(0, 1, 0, 1, false);
    Ticks(3);
    EXPECT_EQ(Front(), systemScreen);
    EXPECT_TRUE(Exists(*fx, 0));
    EXPECT_FALSE(Exists(*fx, 1));
    EXPECT_EQ(GetSysPrmRW().Get(delayUnit), GetSysPrmRW().GetDefault(delayUnit));
}

// MIXER PARAMETER, by INIT on the LCD and by the desktop's initialise: the
// input kinds describe the units on the ZIRA ports, not the mix, so both
// ports' kinds are back in the scene afterwards, and CH 1 (on ZIRA A input
// 1) keeps the analog preamp whose +48V, PAD and SENS PREAMP EDIT shows.
TEST_F(InitializeScreenTest, MixerParameterKeepsTheInputKindsOfThePortsUnits)
{
    test::ZiraPortsKept kept;
    GetZiraInfo(CZiraInfo::kPortA).Reset(kZiraIndexNB62);
    GetZiraInfo(CZiraInfo::kPortB).Reset(kZiraIndexNB70S);
    Ticks(2);
    constexpr std::int32_t kAnalogKind = 1;
    ASSERT_EQ(system->GetSelectedCh().GetInputBoardType(), kAnalogKind);
    const struct {
        const char* path;
        std::function<void()> run;
    } cases[] = {
        {"INIT on the LCD",
            [this] {
                OpenWith({"MIXER PARAMETER"});
                Confirm();
                SoftKeyPress(7);
            }},
        {"the desktop's initialise", [] { EmuInitialize(1, 0, 0, 0, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        c.run();
        Ticks(2);
        EXPECT_TRUE(GetZiraInfo(CZiraInfo::kPortA).HoldsInputKinds());
        EXPECT_TRUE(GetZiraInfo(CZiraInfo::kPortB).HoldsInputKinds());
        EXPECT_EQ(system->GetSelectedCh().GetInputBoardType(), kAnalogKind);
    }
}

} // namespace
