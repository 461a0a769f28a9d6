// KP-9 COPY online with the simulated console and three units on port B,
// reached as a person reaches it: the panel's ZIRA B key opens the KP-9
// MANAGER, F3 opens COPY, ENTER marks, PASTE and the question's PASTE copy.
// Unit 4 keeps its image without acknowledging it, so the copy waits there
// when its progress window goes.

#include "app/bridge/EmuBridge.h"
#include "app/link/COnlineManager.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09CopyManager.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/screens/kp9/ZKT09Copy.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"
#include "tests/window/SimConsoleWindowSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPortB = 1;
constexpr int kSilentUnit = 4;
constexpr std::int32_t kHostF3 = 0x0302;
constexpr std::int32_t kHostF5 = 0x0304;

class ZKT09CopyOnlineTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        Launch();
        m_endpoint = test::PlugSimulatedConsole(*m_app);
        ASSERT_NE(m_endpoint, nullptr);
        test::ReportZKT09Units(kPortB, {2, kSilentUnit, 6});
        m_app->GetLink().SetState(COnlineManager::kStateOnline);
        ASSERT_TRUE(RunUntil([] { return IsZKT09LinkOnline(); }));
    }
    void TearDown() override { test::UnplugSimulatedConsole(m_app.get(), m_endpoint); }

    // Console ticks until the condition holds, for at most a few seconds.
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            Tick();
            m_loop.RunPending();
        }
    }
    static void Press(std::int32_t host)
    {
        EmuKeyDown(host);
        EmuKeyUp(host);
    }
    static bool KeyIs(int position, const char* label)
    {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(position) : nullptr;
        return key != nullptr && key->GetLabel() == label;
    }
    static CHMIWindow* Front()
    {
        CHMIWindowGroup* group = GetCurrentWindowGroup();
        return group != nullptr ? group->GetFront() : nullptr;
    }
    template <class W>
    static W* Open()
    {
        for (CHMIWindow* w = Front(); w != nullptr; w = w->GetNext()) {
            if (auto* found = dynamic_cast<W*>(w)) return found;
        }
        return nullptr;
    }
    static CLCDCrsZKT09MarkList* List() { return kp9_copy::FindMarkList(Open<CLCDWinPopupSelZKT09>()); }
    static CZKT09CopyManager& Copies() { return GetZKT09Model()->Copies(); }

    // The MANAGER on the source unit, F3, and the destinations marked by ENTER.
    void OpenCopyAndMark(std::initializer_list<int> units)
    {
        ASSERT_TRUE(GetTargetZKT09Server()->SetPortAndUnit(kPortB, 2));
        Press(test::kHostZiraB);
        ASSERT_TRUE(RunUntil([] { return KeyIs(2, "COPY"); }));
        Press(kHostF3);
        ASSERT_TRUE(RunUntil([] { return List() != nullptr && KeyIs(4, "PASTE"); }));
        for (const int unit : units) {
            (void)List()->GetScrollList().Select(CTargetZKT09List(kPortB).GetRowOf(unit));
            Press(test::kHostEnter);
            ASSERT_TRUE(RunUntil([unit] { return List()->IsMarked(unit); }));
        }
    }
    // PASTE, then the question's PASTE.
    void Paste()
    {
        ASSERT_TRUE(RunUntil([] { return Front() == Open<CLCDWinPopupSelZKT09>() && KeyIs(4, "PASTE"); }));
        Press(kHostF5);
        ASSERT_TRUE(RunUntil([] { return Open<CLCDWindowPopupMsg>() != nullptr && KeyIs(7, "PASTE"); }));
        Press(test::kHostF8);
    }
    [[nodiscard]] std::vector<int> UnitsImaged(std::size_t from) const
    {
        std::vector<int> units;
        const auto images = m_endpoint->Console().UnitImagesReceived();
        for (std::size_t i = from; i < images.size(); ++i) units.push_back(images[i].unit);
        return units;
    }
    // The units of port B told that a transfer ended: data 0 at (port, 0x15, 0x7F, 0x7F).
    [[nodiscard]] std::vector<int> TransferEnds()
    {
        std::vector<int> units;
        for (const consolesim::Bytes& m : m_endpoint->Console().TakeReceived()) {
            const bool end = m.size() == 14 && m[5] == 0x38 && m[7] == kPortB && m[8] == 0x15 && m[9] == 0x7F &&
                             m[10] == 0x7F && m[11] == 0x00;
            if (end) units.push_back(m[2]);
        }
        return units;
    }

    std::unique_ptr<consolesim::VirtualConsoleEndpoint> m_endpoint;
};

// The progress window goes while the copy waits at the silent unit: the
// copy ends there (both destinations are told so), no further image goes
// out, not even the watch's resend, the marks stay, and a new PASTE, with
// the unit answering again, copies to both and completes.
TEST_F(ZKT09CopyOnlineTest, AProgressWindowClosedMidTransferEndsTheCopyAndANewPasteWorks)
{
    ASSERT_NO_FATAL_FAILURE(OpenCopyAndMark({kSilentUnit, 6}));
    m_endpoint->Console().Settings().unansweredImageUnit = kSilentUnit;
    ASSERT_NO_FATAL_FAILURE(Paste());
    ASSERT_TRUE(RunUntil([] { return Copies().IsRunning() && Open<CLCDProgressWindow>() != nullptr; }));
    ASSERT_TRUE(RunUntil([this] { return UnitsImaged(0) == std::vector<int>{kSilentUnit}; }));
    (void)TransferEnds();

    (void)Open<CLCDProgressWindow>()->RequestClose();
    ASSERT_TRUE(RunUntil([] { return !Copies().IsRunning(); }));
    EXPECT_EQ(Open<CLCDProgressWindow>(), nullptr);
    EXPECT_EQ(Copies().GetMap(), nullptr);
    EXPECT_EQ(Copies().GetCurrentUnit(), -1);
    EXPECT_TRUE(RunUntil([this] { return TransferEnds() == std::vector<int>{kSilentUnit, 6}; }));
    // Past the watch's resend and its second expiry: nothing more goes out, nothing is shown.
    for (int i = 0; i < 2100; ++i) Tick();
    m_loop.RunPending();
    EXPECT_EQ(UnitsImaged(0), std::vector<int>{kSilentUnit});
    EXPECT_EQ(Open<CLCDWindowPopupMsg>(), nullptr);
    EXPECT_TRUE(List()->IsMarked(kSilentUnit));
    EXPECT_TRUE(List()->IsMarked(6));

    m_endpoint->Console().Settings().unansweredImageUnit = -1;
    ASSERT_NO_FATAL_FAILURE(Paste());
    ASSERT_TRUE(RunUntil([] {
        auto* message = dynamic_cast<CLCDWindowPopupMsg*>(Front());
        return message != nullptr && message->GetText1() == "Completed.";
    }));
    EXPECT_FALSE(Copies().IsRunning());
    EXPECT_EQ(UnitsImaged(1), (std::vector<int>{kSilentUnit, 6}));
    EXPECT_TRUE(List()->Marks().IsNoneSet());
}

} // namespace
