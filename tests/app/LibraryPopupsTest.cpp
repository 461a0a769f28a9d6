// The library popups as a person reaches them in the running console: the
// EQUALIZER popup's LIBRARY key through the bridge, and the openers of the
// other screens' LIBRARY keys pressed on a soft key of a test window.

#include "tests/app/EmuSystemTestSupport.h"

#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/library/CLibRecallFilter.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/CTargetRack.h"
#include "console/params/SPrmDesc.h"
#include "console/screens/channel/ChEditSoftKeys.h"
#include "console/screens/library/CLCDCrsLibList.h"
#include "console/screens/library/CLCDWinPopupChLib.h"
#include "console/screens/library/LibListCore.h"
#include "console/screens/library/LibPopupKinds.h"
#include "console/screens/library/LibPopups.h"
#include "console/surface/CUISelectedCh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::int32_t kHostF1 = 0x0300;
constexpr std::int32_t kHostSel1 = 0x0900;
constexpr std::int32_t kHostEq = 0x0D02;
constexpr prm::Address kConfirmRecall = 0x18000113;
constexpr prm::Address kConfirmStore = 0x18000013;

template <class T>
void Collect(CHMIPane& pane, std::vector<T*>& found)
{
    if (auto* match = dynamic_cast<T*>(&pane); match != nullptr) {
        found.push_back(match);
    }
    pane.GetChildren().ForEach([&found](CHMIPane& child) { Collect(child, found); });
}

// The library kind the test window's soft key opens.
EChEditLibrary g_kind = EChEditLibrary::kChannel;
bool OpenKindFKey(std::intptr_t, CHMIFKeyCmdr* commander)
{
    return OpenChEditLibrary(g_kind, commander->GetOwnerWindow());
}
std::intptr_t g_popup = 0;
bool OpenPopupFKey(std::intptr_t, CHMIFKeyCmdr* commander)
{
    return OpenLibPopup(static_cast<ELibPopup>(g_popup), commander->GetOwnerWindow());
}

class LibraryPopupsTest : public test::EmuSystemFixture {
protected:
    LibraryPopupsTest()
    {
        system->Start();
        CUsrPrmRW& user = system->GetSysStores().CurrentUser();
        (void)user.SetClamped(lib::kLibEditRight, 1);
        (void)user.SetClamped(lib::kLibRecallRight, 1);
        (void)user.SetClamped(kConfirmRecall, 0);
        (void)user.SetClamped(kConfirmStore, 0);
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(std::int16_t{100}, std::int16_t{100}, std::int16_t{200}, std::int16_t{100}, "TEST",
                                static_cast<const SHMIDrawScript*>(nullptr));
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{3}, "LIBRARY", &OpenKindFKey, 0);
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{5}, "OTHER", &OpenPopupFKey, 0);
        b.End();
        b.BuildInto(testWindow);
        Ticks(3);
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) system->Tick();
    }
    void Press(std::int32_t hostKey)
    {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        Ticks(3);
    }
    void SoftKey(int n) { Press(kHostF1 + n); }
    CHMIWindow* Front()
    {
        CHMIWindowGroup* group = GetCurrentWindowGroup();
        return group != nullptr ? group->GetFront() : nullptr;
    }
    std::string FrontTitle()
    {
        CHMIWindow* front = Front();
        return front != nullptr && front->GetTitle() != nullptr ? front->GetTitle() : "";
    }
    std::string KeyLabel(int n)
    {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(n) : nullptr;
        return key != nullptr ? key->GetLabel() : "";
    }
    template <class T>
    std::vector<T*> Find()
    {
        std::vector<T*> found;
        if (CHMIWindow* front = Front(); front != nullptr) Collect(*front, found);
        return found;
    }
    template <class T = CLCDCrsLibList>
    T* List()
    {
        const auto lists = Find<T>();
        return lists.empty() ? nullptr : lists.front();
    }
    void Select(int kind, int index)
    {
        ASSERT_TRUE(GetSelectedCh()->Set(kind, index) || GetSelectedCh()->GetKind() == kind);
        Ticks(3);
    }
    // The test window, then its key: the opener of a kind, or a popup.
    void OpenKind(EChEditLibrary kind)
    {
        g_kind = kind;
        ASSERT_NE(OpenWindowFromStream(&testWindow), nullptr);
        Ticks(3);
        ASSERT_EQ(KeyLabel(3), "LIBRARY") << FrontTitle();
        SoftKey(3);
    }
    void OpenPopup(ELibPopup popup)
    {
        g_popup = static_cast<std::intptr_t>(popup);
        ASSERT_NE(OpenWindowFromStream(&testWindow), nullptr);
        Ticks(3);
        SoftKey(5);
    }
    CPrmRW& Store() { return GetCurrentPrmRW(); }
    void Put(prm::Address address, std::int32_t value)
    {
        ASSERT_TRUE(Store().SetClamped(address, value)) << std::hex << address;
        Ticks(2);
    }
    // The button of a label in the front window.
    CLCDCrsSelBtnBlueRev* Button(const char* label)
    {
        for (auto* button : Find<CLCDCrsSelBtnBlueRev>()) {
            if (button->GetTitle() != nullptr && std::string(button->GetTitle()) == label) return button;
        }
        return nullptr;
    }
    CLibManagerServer& Manager(int id) { return *static_cast<CLibManagerServer*>(CLibManager::Find(id)); }

    CHMILayout testWindow;
};

TEST_F(LibraryPopupsTest, TheEqualizersLibraryKeyOpensTheEqLibraryOfTheSelectedChannel)
{
    Press(kHostSel1);
    Press(kHostEq);
    ASSERT_EQ(KeyLabel(3), "LIBRARY");
    CHMIWindow* eq = Front();
    SoftKey(3);
    EXPECT_EQ(FrontTitle(), "4-BAND EQ LIBRARY");
    EXPECT_EQ(Front()->GetOpener(), eq);
    CLCDCrsLibList* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetManager()->GetLibraryId(), lib::kLibEq);
    EXPECT_EQ(list->GetScrollList().GetVisibleRows(), 8);
    EXPECT_EQ(list->Core()->RowLabel(0), "P000");
    EXPECT_EQ(list->Core()->RowLabel(list->Core()->PresetCount()), "U000");
    auto* hpf = Button("HPF");
    ASSERT_NE(hpf, nullptr);
    EXPECT_EQ(hpf->CHMIPane::GetRect().left, 5);
    EXPECT_EQ(hpf->CHMIPane::GetRect().top, 24);
    ASSERT_NE(Button("EQ"), nullptr);
    EXPECT_EQ(Button("EQ")->CHMIPane::GetRect().top, 44);
    const std::vector<std::string> labels{"", "PREVIEW", "NAME\rEDIT", "RECALL", "STORE", "CLEAR", "LOCK", "CLOSE"};
    for (int n = 1; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(KeyLabel(n), labels[static_cast<std::size_t>(n)]);
    }

    // AUX 1: the 8-band library and no selection box.
    Select(CTargetCh::kAux, 0);
    EXPECT_EQ(FrontTitle(), "8-BAND EQ LIBRARY");
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetManager()->GetLibraryId(), lib::kLibOutEq);
    EXPECT_EQ(Button("HPF"), nullptr);

    // A DCA closes it.
    Select(CTargetCh::kDca, 0);
    EXPECT_NE(FrontTitle(), "8-BAND EQ LIBRARY");
    EXPECT_TRUE(Find<CLCDCrsLibList>().empty());
}

TEST_F(LibraryPopupsTest, AnEqRecallWithHpfDeselectedKeepsTheHpfAndRecallsTheBands)
{
    Select(CTargetCh::kCh, 0);
    const prm::Address hpfOn = prm::MakeAddress(4, 0, 0, 11);
    const prm::Address band = prm::MakeAddress(4, 0, 0, 55);
    const std::int32_t hpfStored = Store().Get(hpfOn);
    const std::int32_t bandStored = Store().Get(band);
    ASSERT_EQ(Manager(lib::kLibEq).Store(0, 0, 0, "Bright"), 1);
    Put(hpfOn, hpfStored == 0 ? 1 : 0);
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    ASSERT_TRUE(Store().GetRange(band, lo, hi));
    Put(band, bandStored == lo ? hi : lo);
    const std::int32_t hpfNow = Store().Get(hpfOn);

    Press(kHostEq);
    SoftKey(3);
    ASSERT_EQ(FrontTitle(), "4-BAND EQ LIBRARY");
    CLCDCrsLibList* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->GetScrollList().Select(list->Core()->PresetCount()));
    Ticks(2);
    // "HPF" deselected (its bit set), then RECALL.
    ASSERT_TRUE(Button("HPF")->Press());
    Ticks(2);
    EXPECT_EQ(EqLibRecallBits() & 1u, 1u);
    SoftKey(3);
    EXPECT_EQ(Store().Get(hpfOn), hpfNow);
    EXPECT_EQ(Store().Get(band), bandStored);
    EqLibRecallBits() = 0;
}

TEST_F(LibraryPopupsTest, TheChannelLibraryFollowsTheSelectedChannelAndSetsItsDefaultsOnce)
{
    ASSERT_TRUE(GetSysPrmRW().SetClamped(CLCDPanePrmBlkUseCenterBus::kCenterBusUse, 0));
    Select(CTargetCh::kCh, 0);
    OpenKind(EChEditLibrary::kChannel);
    ASSERT_EQ(FrontTitle(), "CHANNEL LIBRARY");
    EXPECT_EQ(Front()->GetRect().bottom, CLCDWindowPopup::kAutoBottom);
    EXPECT_EQ(Front()->GetRect().top, CLCDWindowPopup::kAutoBottom - 1 - lib_popup::kChPopupHeight);
    CLCDCrsLibList* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetScrollList().GetVisibleRows(), 9);
    const int presets = list->Core()->PresetCount();
    EXPECT_EQ(list->Core()->RowLabel(presets - 1), "P016");
    EXPECT_EQ(list->Core()->RowLabel(list->Core()->RowCount() - 1), "U199");
    // The first opening: HPF, Gate, Comp and EQ selected, the rest not.
    for (const char* label : {"Phase", "ATT", "HPF", "Gate", "Comp", "EQ", "Fader", "Pan", "AUX/MTX Send",
                              "Direct Out", "To MAIN", "----"}) {
        SCOPED_TRACE(label);
        CLCDCrsSelBtnBlueRev* button = Button(label);
        ASSERT_NE(button, nullptr);
        const std::string l = label;
        EXPECT_EQ(button->IsOn(), l == "HPF" || l == "Gate" || l == "Comp" || l == "EQ");
    }
    EXPECT_EQ(KeyLabel(2), "NAME\rEDIT");
    EXPECT_EQ(KeyLabel(4), "STORE");

    // The LCR row reads "----" without the centre bus and toggles section 15.
    ASSERT_FALSE(ChLibRecallFilterCh().Test(15) == false);
    ASSERT_TRUE(Button("----")->Press());
    Ticks(2);
    EXPECT_FALSE(ChLibRecallFilterCh().Test(15));

    // CLR sets every section with a button, ALL clears them; 0, 1, 2, 9, 16 stay.
    std::vector<CLCDCrsSelBtnAllRev*> keys = Find<CLCDCrsSelBtnAllRev>();
    ASSERT_EQ(keys.size(), 2u);
    const std::vector<int> buttons{3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
    for (CLCDCrsSelBtnAllRev* key : keys) {
        const bool all = std::string(key->GetTitle()) == "ALL";
        ASSERT_TRUE(key->Press());
        Ticks(2);
        for (const int n : buttons) {
            SCOPED_TRACE(n);
            EXPECT_EQ(ChLibRecallFilterCh().Test(n), !all);
        }
        // Without a button a section keeps its first default (9 is recalled).
        for (const int n : {0, 1, 2, 9, 16}) {
            EXPECT_EQ(ChLibRecallFilterCh().Test(n), n != 9);
        }
    }

    // AUX 1 switches title, list and box; a DCA closes the popup.
    Select(CTargetCh::kAux, 0);
    EXPECT_EQ(FrontTitle(), "AUX/MTX/MAIN LIBRARY");
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetManager()->GetLibraryId(), lib::kLibOutCh);
    EXPECT_NE(Button("Limiter"), nullptr);
    EXPECT_TRUE(Button("Limiter")->IsOn());
    EXPECT_TRUE(Button("EQ")->IsOn());
    EXPECT_FALSE(Button("Fader")->IsOn());
    Select(CTargetCh::kDca, 0);
    EXPECT_TRUE(Find<CLCDCrsLibList>().empty());

    // A second opening keeps what the buttons chose.
    ChLibRecallFilterCh().ClearAll();
    Select(CTargetCh::kCh, 1);
    OpenKind(EChEditLibrary::kChannel);
    ASSERT_NE(Button("Phase"), nullptr);
    EXPECT_TRUE(Button("Phase")->IsOn());
}

TEST_F(LibraryPopupsTest, TheLimiterKeyOpensTheCompressorOrTheLimiterLibraryByTheDynamicsType)
{
    Select(CTargetCh::kAux, 0);
    const prm::Address dynType = GetSelectedCh()->PrmAddress(lib_popup::kDynTypeParam);
    for (const int type : {1, 0}) {
        SCOPED_TRACE(type);
        Put(dynType, type);
        OpenKind(EChEditLibrary::kLimiter);
        EXPECT_EQ(FrontTitle(), type == 1 ? "COMP LIBRARY" : "LIMITER LIBRARY");
        ASSERT_NE(List(), nullptr);
        if (type == 1) {
            EXPECT_EQ(List()->GetManager()->GetLibraryId(), lib::kLibOutComp);
            // An input channel: the compressor library, still open.
            Select(CTargetCh::kCh, 0);
            ASSERT_NE(List(), nullptr);
            EXPECT_EQ(List()->GetManager()->GetLibraryId(), lib::kLibComp);
            // Back to the AUX, then the AUX becomes a limiter: the popup closes.
            Select(CTargetCh::kAux, 0);
            ASSERT_NE(List(), nullptr);
            EXPECT_EQ(List()->GetManager()->GetLibraryId(), lib::kLibOutComp);
            Put(dynType, 0);
            Ticks(2);
            EXPECT_TRUE(Find<CLCDCrsCompLibList>().empty());
        }
        (void)Front()->RequestClose();
        Ticks(3);
    }
}

TEST_F(LibraryPopupsTest, GateAndCompKeysOpenTheirLibrariesWithTheStandardKeys)
{
    Select(CTargetCh::kCh, 2);
    OpenKind(EChEditLibrary::kGate);
    EXPECT_EQ(FrontTitle(), "GATE/EXP LIBRARY");
    EXPECT_EQ(Front()->GetRect().top, CLCDWindowPopup::kAutoBottom - 1 - lib_popup::kPopupHeight);
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetManager()->GetLibraryId(), lib::kLibGate);
    auto boxes = Find<CLCDPanePrmBoxLibTargCh>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->GetText().rfind("CH3", 0), 0u);
    EXPECT_EQ(KeyLabel(1), "PREVIEW");
    EXPECT_EQ(KeyLabel(7), "CLOSE");
    SoftKey(7);
    EXPECT_TRUE(Find<CLCDCrsLibList>().empty());
}

TEST_F(LibraryPopupsTest, ClosingTheOpenerClosesTheLibraryAndTheListReopensWhereItWasLeft)
{
    Select(CTargetCh::kCh, 0);
    OpenKind(EChEditLibrary::kGate);
    CHMIWindow* opener = Front()->GetOpener();
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(List()->GetScrollList().Select(40));
    Ticks(3);
    (void)opener->RequestClose();
    Ticks(3);
    EXPECT_TRUE(Find<CLCDCrsLibList>().empty());
    OpenKind(EChEditLibrary::kGate);
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetScrollList().GetSelected(), 40);
}

} // namespace
