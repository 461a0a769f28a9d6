// The library popups as a person reaches them in the running console: the
// EQUALIZER popup's LIBRARY key through the bridge, and the openers of the
// other screens' LIBRARY keys pressed on a soft key of a test window.

#include "tests/app/EmuSystemTestSupport.h"

#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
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
#include "console/params/CPrmCheckerFx.h"
#include "console/params/CTargetRack.h"
#include "console/params/PrmNumbers.h"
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

// Host key codes fed to EmuKeyDown and EmuKeyUp. SoftKey(n) presses kHostF1 + n, so the soft keys
// are taken as consecutive codes from this base; for example, SoftKey(3) sends 0x0303.
constexpr std::int32_t kHostF1 = 0x0300;
constexpr std::int32_t kHostSel1 = 0x0900;
constexpr std::int32_t kHostEq = 0x0D02;
constexpr std::int32_t kHostChDisp = 0x0C01;
constexpr std::int32_t kHostGateExp = 0x0D00;
constexpr std::int32_t kHostComp = 0x0D01;
// User parameters that the fixture clears to 0 before every test, next to the library edit and
// recall rights, which it sets to 1.
constexpr prm::Address kConfirmRecall = 0x18000113;
constexpr prm::Address kConfirmStore = 0x18000013;

// Walks a pane tree depth first, in pre-order, and appends every pane whose dynamic type is T or
// derives from it, the starting pane included. found is only appended to, never cleared.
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
// Soft-key handler of the test window. It ignores its integer argument and reads g_kind when the
// key is pressed, so g_kind must be set before the press, not before the build.
bool OpenKindFKey(std::intptr_t, CHMIFKeyCmdr* commander)
{
    return OpenChEditLibrary(g_kind, commander->GetOwnerWindow());
}
std::intptr_t g_popup = 0;
// Same as OpenKindFKey for popups. g_popup holds the ELibPopup as an integer and is cast back when
// the key is pressed.
bool OpenPopupFKey(std::intptr_t, CHMIFKeyCmdr* commander)
{
    return OpenLibPopup(static_cast<ELibPopup>(g_popup), commander->GetOwnerWindow());
}

// Starts the emulated console and grants the library rights. It then builds, but does not open, a
// popup layout titled TEST whose soft key 3 (LIBRARY) runs OpenKindFKey and soft key 5 (OTHER)
// runs OpenPopupFKey. OpenKind and OpenPopup open this same layout each time they are called.
class LibraryPopupsTest : public test::EmuSystemFixture {
protected:
    LibraryPopupsTest()
    {
        // Start must come before GetSysStores, because the user store read next belongs to the
        // started system.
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
        // The layout lands in testWindow, which must outlive every window opened from it.
        b.BuildInto(testWindow);
        Ticks(3);
    }

    void Ticks(int n)
    {
        // UI changes such as refilled soft keys, closed popups and recalled values only show after
        // ticks, which is why every helper that acts also ticks.
        for (int i = 0; i < n; ++i) system->Tick();
    }
    // A full press is a key down, a key up and three ticks, so the press has been handled before
    // the caller asserts anything.
    void Press(std::int32_t hostKey)
    {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        Ticks(3);
    }
    void SoftKey(int n) { Press(kHostF1 + n); }
    // Returns the front window of the current window group, or null when there is no group or no
    // window.
    CHMIWindow* Front()
    {
        CHMIWindowGroup* group = GetCurrentWindowGroup();
        return group != nullptr ? group->GetFront() : nullptr;
    }
    // Returns "" rather than null when there is no front window or it has no title, so the
    // comparisons with string literals never dereference null.
    std::string FrontTitle()
    {
        CHMIWindow* front = Front();
        return front != nullptr && front->GetTitle() != nullptr ? front->GetTitle() : "";
    }
    // Reads slot n of buffer 0 of the current soft-key manager, or "" when any step is missing.
    // Two-line labels carry "\r" between their lines, as in "NAME\rEDIT".
    std::string KeyLabel(int n)
    {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(n) : nullptr;
        return key != nullptr ? key->GetLabel() : "";
    }
    // Searches only the front window's pane tree, so panes of windows behind it are never found.
    template <class T>
    std::vector<T*> Find()
    {
        std::vector<T*> found;
        if (CHMIWindow* front = Front(); front != nullptr) Collect(*front, found);
        return found;
    }
    // Returns the first match in pre-order, or null. Tests pass a more derived list type when they
    // need its own methods.
    template <class T = CLCDCrsLibList>
    T* List()
    {
        const auto lists = Find<T>();
        return lists.empty() ? nullptr : lists.front();
    }
    void Select(int kind, int index)
    {
        // Accepted when Set reports success or when the selected kind already equals kind. In the
        // second case the index is not checked again.
        ASSERT_TRUE(GetSelectedCh()->Set(kind, index) || GetSelectedCh()->GetKind() == kind);
        Ticks(3);
    }
    // The test window, then its key: the opener of a kind, or a popup.
    void OpenKind(EChEditLibrary kind)
    {
        // g_kind is set before the window opens, because OpenKindFKey reads it only when soft key
        // 3 is pressed. The label check prints the front title if another window took the soft
        // keys.
        g_kind = kind;
        ASSERT_NE(OpenWindowFromStream(&testWindow), nullptr);
        Ticks(3);
        ASSERT_EQ(KeyLabel(3), "LIBRARY") << FrontTitle();
        SoftKey(3);
    }
    void OpenPopup(ELibPopup popup)
    {
        // Stored as an integer for OpenPopupFKey to cast back when key 5 is pressed.
        g_popup = static_cast<std::intptr_t>(popup);
        ASSERT_NE(OpenWindowFromStream(&testWindow), nullptr);
        // The soft keys are refilled from the new front window within a few ticks.
        for (int i = 0; i < 20 && KeyLabel(5) != "OTHER"; ++i) Ticks(1);
        // Polls one tick at a time, up to 20 ticks, until key 5 shows OTHER, and fails if it never
        // does.
        ASSERT_EQ(KeyLabel(5), "OTHER");
        SoftKey(5);
    }
    // Store is the current parameter store. Put asserts that the clamped write succeeded, printing
    // the address in hex on failure, and then ticks twice so that observers react.
    CPrmRW& Store() { return GetCurrentPrmRW(); }
    void Put(prm::Address address, std::int32_t value)
    {
        ASSERT_TRUE(Store().SetClamped(address, value)) << std::hex << address;
        Ticks(2);
    }
    // The button of a label in the front window.
    CLCDCrsSelBtnBlueRev* Button(const char* label)
    {
        // Returns the first selection button in the front window whose title equals label; buttons
        // without a title are skipped, and null means no match.
        for (auto* button : Find<CLCDCrsSelBtnBlueRev>()) {
            if (button->GetTitle() != nullptr && std::string(button->GetTitle()) == label) return button;
        }
        return nullptr;
    }
    void SelectRow(CLCDCrsLibList& list, int row)
    {
        // Like Select: accepted when Select succeeds or when row is already the selected one.
        ASSERT_TRUE(list.GetScrollList().Select(row) || list.GetScrollList().GetSelected() == row);
        Ticks(2);
    }
    // Casts and dereferences whatever CLibManager::Find returns, so id must name a library that
    // Find resolves to a server.
    CLibManagerServer& Manager(int id) { return *static_cast<CLibManagerServer*>(CLibManager::Find(id)); }

    // The layout built once in the constructor and opened again by each OpenKind and OpenPopup
    // call.
    CHMILayout testWindow;
};

TEST_F(LibraryPopupsTest, TheEqualizersLibraryKeyOpensTheEqLibraryOfTheSelectedChannel)
{
    Press(kHostSel1);
    Press(kHostEq);
    ASSERT_EQ(KeyLabel(3), "LIBRARY");
    // Kept so the library popup's opener can be checked against the EQ window.
    CHMIWindow* eq = Front();
    SoftKey(3);
    EXPECT_EQ(FrontTitle(), "4-BAND EQ LIBRARY");
    EXPECT_EQ(Front()->GetOpener(), eq);
    CLCDCrsLibList* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetManager()->GetLibraryId(), lib::kLibEq);
    EXPECT_EQ(list->GetScrollList().GetVisibleRows(), 8);
    EXPECT_EQ(list->Core()->RowLabel(0), "P000");
    // User rows follow the presets directly: row 0 reads P000 and row PresetCount() reads U000.
    EXPECT_EQ(list->Core()->RowLabel(list->Core()->PresetCount()), "U000");
    auto* hpf = Button("HPF");
    ASSERT_NE(hpf, nullptr);
    EXPECT_EQ(hpf->CHMIPane::GetRect().left, 5);
    EXPECT_EQ(hpf->CHMIPane::GetRect().top, 24);
    ASSERT_NE(Button("EQ"), nullptr);
    EXPECT_EQ(Button("EQ")->CHMIPane::GetRect().top, 44);
    // Index 0 is never compared, because the loop starts at soft key 1.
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
    // Two parameters of the selected channel: an HPF switch and one band value, whose range is
    // read below.
    const prm::Address hpfOn = prm::MakeAddress(4, 0, 0, 11);
    const prm::Address band = prm::MakeAddress(4, 0, 0, 55);
    const std::int32_t hpfStored = Store().Get(hpfOn);
    const std::int32_t bandStored = Store().Get(band);
    // Stores the current state as entry 0 and expects Store to return 1. Both values are then
    // changed, so a recall shows which of them came back.
    ASSERT_EQ(Manager(lib::kLibEq).Store(0, 0, 0, "Bright"), 1);
    Put(hpfOn, hpfStored == 0 ? 1 : 0);
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    ASSERT_TRUE(Store().GetRange(band, lo, hi));
    // Moves the band to the end of its range that differs from the stored value, so the recall
    // must change it.
    Put(band, bandStored == lo ? hi : lo);
    // The HPF value after the change. The recall must leave it as it is, because HPF is
    // deselected.
    const std::int32_t hpfNow = Store().Get(hpfOn);

    Press(kHostEq);
    SoftKey(3);
    ASSERT_EQ(FrontTitle(), "4-BAND EQ LIBRARY");
    CLCDCrsLibList* list = List();
    ASSERT_NE(list, nullptr);
    // Row PresetCount() is user entry 0, the entry stored above.
    ASSERT_TRUE(list->GetScrollList().Select(list->Core()->PresetCount()));
    Ticks(2);
    // "HPF" deselected (its bit set), then RECALL.
    ASSERT_TRUE(Button("HPF")->Press());
    Ticks(2);
    // Pressing HPF sets bit 0 of the shared recall bits.
    EXPECT_EQ(EqLibRecallBits() & 1u, 1u);
    SoftKey(3);
    EXPECT_EQ(Store().Get(hpfOn), hpfNow);
    EXPECT_EQ(Store().Get(band), bandStored);
    // The recall bits are written back to 0 after the checks, undoing the HPF deselection.
    EqLibRecallBits() = 0;
}

TEST_F(LibraryPopupsTest, TheChannelLibraryFollowsTheSelectedChannelAndSetsItsDefaultsOnce)
{
    // With the centre bus not in use, the LCR section button is titled "----".
    ASSERT_TRUE(GetSysPrmRW().SetClamped(CLCDPanePrmBlkUseCenterBus::kCenterBusUse, 0));
    Select(CTargetCh::kCh, 0);
    OpenKind(EChEditLibrary::kChannel);
    ASSERT_EQ(FrontTitle(), "CHANNEL LIBRARY");
    EXPECT_EQ(Front()->GetRect().bottom, CLCDWindowPopup::kAutoBottom);
    // The popup hangs from kAutoBottom; its top is kAutoBottom - 1 - kChPopupHeight.
    EXPECT_EQ(Front()->GetRect().top, CLCDWindowPopup::kAutoBottom - 1 - lib_popup::kChPopupHeight);
    CLCDCrsLibList* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetScrollList().GetVisibleRows(), 9);
    const int presets = list->Core()->PresetCount();
    // Presets run from P000 to P016, and the last row of the list is user entry U199.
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
    // The two all-buttons. One is titled ALL; the other acts as CLR.
    ASSERT_EQ(keys.size(), 2u);
    const std::vector<int> buttons{3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
    for (CLCDCrsSelBtnAllRev* key : keys) {
        // After ALL every section with a button reads false; after the other key each reads true.
        const bool all = std::string(key->GetTitle()) == "ALL";
        ASSERT_TRUE(key->Press());
        Ticks(2);
        for (const int n : buttons) {
            SCOPED_TRACE(n);
            EXPECT_EQ(ChLibRecallFilterCh().Test(n), !all);
        }
        // Without a button a section keeps its first default (9 is recalled).
        for (const int n : {0, 1, 2, 9, 16}) {
            // Sections without a button are left alone by both keys: 0, 1, 2 and 16 stay set and 9
            // stays clear.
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

TEST_F(LibraryPopupsTest, ChDisplaysLibraryKeyOpensTheChannelLibraryOfTheSelectedKind)
{
    Press(kHostSel1);
    Press(kHostChDisp);
    // Host key kHostChDisp opens the CH DISPLAY screen, whose title holds "\r".
    ASSERT_EQ(FrontTitle(), "CHANNEL\rDISPLAY");
    ASSERT_EQ(KeyLabel(3), "LIBRARY");
    SoftKey(3);
    EXPECT_EQ(FrontTitle(), "CHANNEL LIBRARY");
    Select(CTargetCh::kAux, 0);
    EXPECT_EQ(FrontTitle(), "AUX/MTX/MAIN LIBRARY");
    // A DCA has no library: the popup closes and CH DISPLAY shows again.
    Select(CTargetCh::kDca, 0);
    // The library closes and leaves CH DISPLAY in front, not just any window.
    EXPECT_EQ(FrontTitle(), "CHANNEL\rDISPLAY");
}

TEST_F(LibraryPopupsTest, TheDynamicsPopupsLibraryKeysOpenTheirLibraries)
{
    // Each case gives the selected channel kind, the host key of the dynamics popup, that popup's
    // title and the title of the library its LIBRARY key opens.
    struct Case {
        int kind;
        std::int32_t key;
        const char* popup;
        const char* library;
    };
    for (const Case& c : {Case{CTargetCh::kCh, kHostComp, "COMPRESSOR", "COMP LIBRARY"},
                          Case{CTargetCh::kCh, kHostGateExp, "GATE / EXPANDER", "GATE/EXP LIBRARY"},
                          Case{CTargetCh::kAux, kHostComp, "LIMITER", "LIMITER LIBRARY"}}) {
        SCOPED_TRACE(c.library);
        Select(c.kind, 0);
        Press(c.key);
        ASSERT_EQ(FrontTitle(), c.popup);
        ASSERT_EQ(KeyLabel(3), "LIBRARY");
        SoftKey(3);
        EXPECT_EQ(FrontTitle(), c.library);
        // Closing the popup that opened it closes the library too.
        ASSERT_NE(Front()->GetOpener(), nullptr);
        // Closes the dynamics popup that opened the library. After three ticks neither title may
        // be in front.
        Front()->GetOpener()->RequestClose();
        Ticks(3);
        EXPECT_NE(FrontTitle(), c.library);
        EXPECT_NE(FrontTitle(), c.popup);
    }
}

TEST_F(LibraryPopupsTest, TheChannelLibrarysStoreWindowClosesWhenTheSelectedKindChanges)
{
    Select(CTargetCh::kCh, 0);
    // The output-channel opener, used on an input channel, still opens the CHANNEL LIBRARY.
    OpenKind(EChEditLibrary::kOutputChannel);
    ASSERT_EQ(FrontTitle(), "CHANNEL LIBRARY");
    // User entry 4; soft key 4 (STORE) then opens the store window, which must be the channel
    // library's name editor.
    SelectRow(*List(), List()->Core()->PresetCount() + 4);
    SoftKey(4);
    ASSERT_EQ(FrontTitle(), "LIBRARY STORE");
    EXPECT_NE(dynamic_cast<CLCDWinPopupChLibNameEdit*>(Front()), nullptr);
    // Another channel of the same kind keeps it; an AUX closes it, the library stays and switches.
    Select(CTargetCh::kCh, 3);
    // A different input channel keeps the store window open, because the kind has not changed.
    EXPECT_EQ(FrontTitle(), "LIBRARY STORE");
    Select(CTargetCh::kAux, 2);
    EXPECT_EQ(FrontTitle(), "AUX/MTX/MAIN LIBRARY");
}

TEST_F(LibraryPopupsTest, TheLimiterKeyOpensTheCompressorOrTheLimiterLibraryByTheDynamicsType)
{
    Select(CTargetCh::kAux, 0);
    // The dynamics type parameter of the selected AUX. The loop sets type 1, then type 0.
    const prm::Address dynType = GetSelectedCh()->PrmAddress(prm::kDynamicsType);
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
            // Switching the AUX to type 0 while its compressor library is open must remove the
            // compressor list.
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
    // Gate and comp popups use kPopupHeight instead of the channel library's kChPopupHeight.
    EXPECT_EQ(Front()->GetRect().top, CLCDWindowPopup::kAutoBottom - 1 - lib_popup::kPopupHeight);
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetManager()->GetLibraryId(), lib::kLibGate);
    auto boxes = Find<CLCDPanePrmBoxLibTargCh>();
    ASSERT_EQ(boxes.size(), 1u);
    // rfind(…, 0) == 0 checks that the box text starts with "CH3", the label of input channel
    // index 2.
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

TEST_F(LibraryPopupsTest, APatchbayRecallAsksBeforeItTouchesAnEnabledInsertsConsolePort)
{
    // The parameter switched on and off below as insert 1.
    const prm::Address insert1 = 0x0F010002;
    // The console port that insert 1 uses. Patch entry 0 is stored with input channel 4 on that
    // port.
    const int port = ExtInsConsolePortIndex(1);
    // Builds the input patch address of channel index ch; index 4 is shown as CH 5.
    auto patch = [](int ch) { return prm::MakeAddress(3, ch, 0, 0); };
    Put(patch(4), port);
    Put(patch(5), 3);
    ASSERT_EQ(Manager(lib::kLibInPb).Store(0, 0, 0, "Ins"), 1);
    // The live patches are moved away from the stored ones, so a recall shows up in both values.
    Put(patch(4), 7);
    Put(patch(5), 9);

    // With the insert off no question is asked.
    Put(insert1, 0);
    OpenPopup(ELibPopup::kInPb);
    ASSERT_EQ(FrontTitle(), "INPUT PATCHBAY LIBRARY");
    // This library has no PREVIEW key; slot 1 is empty.
    EXPECT_EQ(KeyLabel(1), "");
    CLCDCrsLibList* list = List();
    ASSERT_NE(list, nullptr);
    SelectRow(*list, list->Core()->PresetCount());
    SoftKey(3);
    EXPECT_EQ(Store().Get(patch(4)), port);
    EXPECT_NE(FrontTitle(), "CONFIRMATION");

    // Insert 1 on: the question; "DON'T\rDISABLE" leaves CH 5 without a port.
    Put(patch(4), 7);
    Put(patch(5), 9);
    Put(insert1, 1);
    OpenPopup(ELibPopup::kInPb);
    ASSERT_NE(List(), nullptr);
    SelectRow(*List(), List()->Core()->PresetCount());
    SoftKey(3);
    ASSERT_EQ(FrontTitle(), "CONFIRMATION");
    auto* question = dynamic_cast<CLCDWindowPopupMsg*>(Front());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetText1(), "CONSOLE IN are used for EXT FX.");
    EXPECT_EQ(question->GetText2(), "Do you want to disable EXT FX?");
    // Five ticks before the soft keys are read, so the message's keys have replaced the list's.
    Ticks(5);
    EXPECT_EQ(KeyLabel(5), "DON'T\rDISABLE");
    EXPECT_EQ(KeyLabel(7), "DISABLE");
    SoftKey(5);
    // DON'T DISABLE recalls entry 0 but gives channel index 4 no port (-1); channel index 5 still
    // gets its stored 3.
    EXPECT_EQ(Store().Get(patch(4)), -1);
    EXPECT_EQ(Store().Get(patch(5)), 3);
    EXPECT_NE(FrontTitle(), "INPUT PATCHBAY LIBRARY");
    EXPECT_NE(FrontTitle(), "CONFIRMATION");

    // "DISABLE" recalls as stored; the insert checker then releases the insert.
    Put(patch(4), 7);
    OpenPopup(ELibPopup::kInPb);
    ASSERT_NE(List(), nullptr) << FrontTitle();
    SelectRow(*List(), List()->Core()->PresetCount());
    SoftKey(3);
    ASSERT_EQ(FrontTitle(), "CONFIRMATION");
    Ticks(5);
    SoftKey(7);
    EXPECT_EQ(Store().Get(patch(4)), port);
    // After DISABLE the stored port is recalled and insert 1 reads 0; the library closes as well.
    EXPECT_EQ(Store().Get(insert1), 0);
    EXPECT_TRUE(Find<CLCDCrsLibList>().empty());
}

TEST_F(LibraryPopupsTest, AnOutputPatchThatLeavesTheInsertsConsoleOutWithoutASourceAsksNothing)
{
    const prm::Address insert0 = 0x0F000002;
    // The output patch of console out 0. It is set to -1 before entry 0 is stored, so the stored
    // patch gives that output no source.
    const prm::Address consoleOut = prm::MakeAddress(12, ConsoleOutPatchIndex(0), 0, 0);
    Put(consoleOut, -1);
    ASSERT_EQ(Manager(lib::kLibOutPb).Store(0, 0, 0, "Out"), 1);
    Put(insert0, 1);
    OpenPopup(ELibPopup::kOutPb);
    ASSERT_EQ(FrontTitle(), "OUTPUT PATCHBAY LIBRARY");
    auto* list = List<CLCDCrsOutPbLibList>();
    ASSERT_NE(list, nullptr);
    std::vector<std::uint8_t> record(static_cast<std::size_t>(Manager(lib::kLibOutPb).GetData().RecordSize()));
    ASSERT_EQ(Manager(lib::kLibOutPb).ReadEntry(0, record), 1);
    // With no source on the console out, the entry has no EXT FX conflict, so RECALL asks nothing.
    EXPECT_EQ(list->GetExtFxConflicts(record), 0u);
    ASSERT_TRUE(list->GetScrollList().Select(list->Core()->PresetCount()));
    Ticks(2);
    SoftKey(3);
    EXPECT_NE(FrontTitle(), "CONFIRMATION");
}

class FxLibraryTest : public LibraryPopupsTest {
protected:
    // kNoShare is the type used as having no memory share. kClampOnly is passed as the flags of
    // SetPrmWithFlags.
    static constexpr int kNoShare = 9;
    static constexpr std::uint32_t kClampOnly = 8;
    // Puts the unit number in bits 16 and up of the base address; for example, unit 2 gives
    // 0x0D020001.
    prm::Address Type(int unit) { return 0x0D000001u | static_cast<prm::Address>(unit) << 16; }
    // Every unit first to a type without a share, so that no step breaks the memory rule.
    // The types are set as a loaded image would hold them, past the type checkers.
    void Types(std::initializer_list<int> types)
    {
        // A reference dynamic_cast, so the call throws std::bad_cast if the current store is not a
        // CPrmFlagRW.
        auto& store = dynamic_cast<CPrmFlagRW&>(Store());
        // Types go to units 0, 1, 2… in list order, and units past the end of the list keep their
        // types.
        int unit = 0;
        for (const int type : types) {
            ASSERT_TRUE(SetPrmWithFlags(store, Type(unit++), type, kClampOnly));
        }
        Ticks(2);
    }
    // Entry n of the FX library with the type of unit 0.
    void StoreFx(int n, int type)
    {
        // Sets unit 0's type first, so entry n is stored with that type.
        Types({type});
        ASSERT_EQ(Manager(lib::kLibFx).Store(n, 0, 0, "Fx"), 1);
    }
    // The list row of user entry n.
    int UserRow(int n) { return List()->Core()->PresetCount() + n; }
};

TEST_F(FxLibraryTest, EntriesThatBreakTheMemoryOrStReverbRuleAreMarkedAndRefused)
{
        // Entries 0, 1 and 2 hold types 5, 1 and 6. Entry 1 is the St.REVERB entry refused further
        // down.
        StoreFx(0, 5);
    StoreFx(1, 1);
    StoreFx(2, 6);
    // The other three units: 52 + 28 + 7 = 87.
    Types({kNoShare, 13, 2, 6});
    ASSERT_TRUE(GetTargetFxServer().Set(0, 0, false) || GetTargetFxServer().GetTarget() == 0);
    OpenPopup(ELibPopup::kFx);
    ASSERT_EQ(FrontTitle(), "FX LIBRARY");
    EXPECT_EQ(KeyLabel(0), "DETAIL");
    auto* list = List<CLCDCrsFxLibList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(lib_popup::FxLibOtherRam(0), 87);
    // With 87 used by the other units, entry 0 does not fit and entry 2 does.
    EXPECT_FALSE(list->RowFits(UserRow(0)));
    EXPECT_TRUE(list->RowFits(UserRow(2))); // 7 more: exactly 94
    EXPECT_EQ(list->RowPen(UserRow(0)), kLCDColorUnavailableText);
    EXPECT_NE(list->RowPen(UserRow(2)), kLCDColorUnavailableText);
    SelectRow(*list, UserRow(0));
    // The cursor row is never drawn in 5.
    EXPECT_EQ(list->RowPen(UserRow(0)), -1);
    SoftKey(1);
    // PREVIEW does not start on a refused row.
    EXPECT_FALSE(list->IsPreviewing());
    SoftKey(3);
    auto* message = dynamic_cast<CLCDWindowPopupMsg*>(Front());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetTitleText(), "MESSAGE");
    EXPECT_EQ(message->GetText1(), "Total memory (RAM) usage by effects cannot exceed 100%.");
    EXPECT_EQ(message->GetText2(), "Press DETAIL for more information.");
    // The refused RECALL leaves unit 0 at kNoShare.
    EXPECT_EQ(Store().Get(Type(0)), kNoShare);
    (void)message->RequestClose();
    Ticks(3);

    // FX 2 selected while FX 1 runs St.REVERB: the St.REVERB entry is refused first.
    Types({1, kNoShare, kNoShare, kNoShare});
    // Target unit 1, while unit 0 runs type 1. Entry 1 is refused with the St.REVERB message, and
    // unit 1 keeps its type.
    ASSERT_TRUE(GetTargetFxServer().Set(1, 0, false));
    Ticks(3);
    OpenPopup(ELibPopup::kFx);
    list = List<CLCDCrsFxLibList>();
    ASSERT_NE(list, nullptr);
    SelectRow(*list, UserRow(1));
    SoftKey(3);
    message = dynamic_cast<CLCDWindowPopupMsg*>(Front());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetText1(), "Only one St.REVERB can be active at a time.");
    EXPECT_EQ(Store().Get(Type(1)), kNoShare);
    (void)message->RequestClose();
    Ticks(3);

    // A sum of exactly 100 fits: 52 + 28 + 20 is not a type, 44 + 28 + 28 is.
    Types({kNoShare, 1, 2, 2});
    // Units 1 to 3 at types 1, 2 and 2 sum to exactly 100 for unit 0. A type without a share still
    // fits there; type 3 does not.
    EXPECT_EQ(lib_popup::FxLibOtherRam(0), 100);
    EXPECT_TRUE(lib_popup::FxLibRamFits(0, kNoShare));
    EXPECT_FALSE(lib_popup::FxLibRamFits(0, 3));
    // St.REVERB in FX 1 refuses a St.REVERB entry into FX 2, not into FX 1.
    Types({1, kNoShare, kNoShare, kNoShare});
    // Unit 0 runs type 1, so type 1 is refused in unit 1 but allowed in unit 0 itself, where it
    // would replace the running one.
    EXPECT_FALSE(lib_popup::FxLibStReverbFree(1, 1));
    EXPECT_TRUE(lib_popup::FxLibStReverbFree(0, 1));
    EXPECT_TRUE(lib_popup::FxLibCanRecall(0, 1));
}

TEST_F(FxLibraryTest, DetailShowsTheSharesAndStoringNamesTheUnitFirst)
{
        ASSERT_TRUE(GetTargetFxServer().Set(1, 0, false) || GetTargetFxServer().GetTarget() == 1);
    Types({13, kNoShare, 2, 6});
    // Detail view off before opening. Soft key 0 (DETAIL) toggles both the flag and the RAM pane.
    FxLibListDetail() = 0;
    OpenPopup(ELibPopup::kFx);
    ASSERT_EQ(FrontTitle(), "FX LIBRARY");
    EXPECT_TRUE(Find<CLCDPaneFxLibRamAcsInfo>().empty());
    SoftKey(0);
    Ticks(2);
    EXPECT_EQ(FxLibListDetail(), 1);
    ASSERT_EQ(Find<CLCDPaneFxLibRamAcsInfo>().size(), 1u);
    EXPECT_EQ(CLCDPaneFxLibRamAcsInfo::TotalText(), "87%");
    EXPECT_EQ(CLCDPaneFxLibRamAcsInfo::AvailableText(), "13% Available for FX2");
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        // The line of the target unit, index 1, is drawn in another pen than the other three
        // lines.
        EXPECT_EQ(CLCDPaneFxLibRamAcsInfo::LinePen(n), n == 1 ? 34 : 93);
    }
    // A loaded image may hold more than 100: the bar stays inside its outline.
    const int inner = CLCDPaneFxLibRamAcsInfo::kBar.right - CLCDPaneFxLibRamAcsInfo::kBar.left - 2;
    EXPECT_EQ(CLCDPaneFxLibRamAcsInfo::BarWidth(156), inner);
    EXPECT_EQ(CLCDPaneFxLibRamAcsInfo::BarWidth(50), inner / 2);
    ASSERT_NE(List<CLCDCrsFxLibListDetail>(), nullptr);
    auto boxes = Find<CLCDPaneFxLibTargetFxInfo>();
    ASSERT_EQ(boxes.size(), 1u);
    // Target unit index 1 is shown as FX2.
    EXPECT_EQ(boxes[0]->GetText(), "FX2");
    EXPECT_EQ(lib_popup::FxLibOtherRam(1), 87);

    SoftKey(0);
    Ticks(2);
    EXPECT_EQ(FxLibListDetail(), 0);
    EXPECT_TRUE(Find<CLCDPaneFxLibRamAcsInfo>().empty());

    auto* list = List<CLCDCrsFxLibList>();
    ASSERT_NE(list, nullptr);
    SelectRow(*list, list->Core()->PresetCount() + 3);
    // Storing into user entry 3 first writes "AB" as the unit's name, padded with spaces to 12
    // characters; the buffer has 13 bytes for a terminator.
    EXPECT_EQ(list->StoreNow("AB"), 1);
    char name[13] = {};
    for (int i = 0; i < 12; ++i) name[i] = static_cast<char>(Store().Get(FxPrmAddress(1, 0, i)));
    EXPECT_STREQ(name, "AB          ");
}

TEST_F(FxLibraryTest, AGeqEntryOfTypeTwelveRecallsIntoTheSelectedUnit)
{
    auto& store = dynamic_cast<CPrmFlagRW&>(Store());
    // GEQ 1 runs type 12 (GEQ x1); the entry stored from it carries that type.
    ASSERT_TRUE(SetPrmWithFlags(store, GeqParamAddress(0, 1, 0), 12, kClampOnly) ||
                Store().Get(GeqParamAddress(0, 1, 0)) == 12);
    ASSERT_TRUE(GetTargetGeqServer().Select(0, false) || GetTargetGeqServer().GetTarget() == 0);
    ASSERT_EQ(Manager(lib::kLibGeq).Store(3, 1, 0, "Twelve"), 1);
    // The stored entry's info equals the type it was stored from.
    ASSERT_EQ(Manager(lib::kLibGeq).GetEntryInfo(3), Store().Get(GeqParamAddress(0, 1, 0)));
    ASSERT_TRUE(GetTargetGeqServer().Select(1, false) || GetTargetGeqServer().GetTarget() == 1);
    Ticks(2);
    (void)SetPrmWithFlags(store, GeqParamAddress(1, 1, 0), 0, kClampOnly);
    ASSERT_EQ(Store().Get(GeqParamAddress(1, 1, 0)), 0);
    OpenPopup(ELibPopup::kGeq);
    auto* list = List<CLCDCrsGeqLibList>();
    ASSERT_NE(list, nullptr);
    const int row = list->Core()->PresetCount() + 3;
    SelectRow(*list, row);
    // An entry of type 12 fits a GEQ unit.
    EXPECT_TRUE(list->RowFits(row));
    SoftKey(3);
    EXPECT_EQ(Store().Get(GeqParamAddress(1, 1, 0)), 12);
    // A recall that succeeded closes the popup.
    EXPECT_TRUE(Find<CLCDCrsGeqLibList>().empty());
}

TEST_F(FxLibraryTest, AnotherUnitSelectedWhileOpenClosesTheFxAndGeqPopups)
{
    ASSERT_TRUE(GetTargetFxServer().Set(0, 0, false) || GetTargetFxServer().GetTarget() == 0);
    OpenPopup(ELibPopup::kFx);
    ASSERT_NE(List<CLCDCrsFxLibList>(), nullptr);
    ASSERT_TRUE(GetTargetFxServer().Set(2, 0, false));
    Ticks(3);
    EXPECT_TRUE(Find<CLCDCrsFxLibList>().empty());

    ASSERT_TRUE(GetTargetGeqServer().Select(0, false) || GetTargetGeqServer().GetTarget() == 0);
    OpenPopup(ELibPopup::kGeq);
    ASSERT_NE(List<CLCDCrsGeqLibList>(), nullptr);
    ASSERT_TRUE(GetTargetGeqServer().Select(3, false));
    Ticks(3);
    EXPECT_TRUE(Find<CLCDCrsGeqLibList>().empty());
}

TEST_F(FxLibraryTest, TheGeqLibraryTakesGeqEntriesOnly)
{
    ASSERT_TRUE(GetTargetGeqServer().Select(2, false) || GetTargetGeqServer().GetTarget() == 2);
    OpenPopup(ELibPopup::kGeq);
    // The GEQ popup uses the FX LIBRARY title; its target box shows GEQ3 for index 2.
    ASSERT_EQ(FrontTitle(), "FX LIBRARY");
    auto boxes = Find<CLCDPaneFxLibTargetGeqInfo>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->GetText(), "GEQ3");
    auto* list = List<CLCDCrsGeqLibList>();
    ASSERT_NE(list, nullptr);
    // Types 0 and 12 are GEQ entry types; 1 and -1 are not.
    for (const auto& [type, fits] : {std::pair{0, true}, std::pair{12, true}, std::pair{1, false}, std::pair{-1, false}}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(lib_popup::IsGeqEntryType(type), fits);
    }
    // An empty row is refused silently.
    const int empty = list->Core()->PresetCount() + 50;
    ASSERT_TRUE(list->GetScrollList().Select(empty));
    Ticks(2);
    EXPECT_FALSE(list->RowFits(empty));
    SoftKey(3);
    EXPECT_EQ(FrontTitle(), "FX LIBRARY");
    // A 12-character name is written whole.
    EXPECT_EQ(list->StoreNow("ABCDEFGHIJKL"), 1);
    char name[13] = {};
    for (int i = 0; i < 12; ++i) name[i] = static_cast<char>(Store().Get(GeqParamAddress(2, 0, i)));
    EXPECT_STREQ(name, "ABCDEFGHIJKL");
    // Entry 50 has entry info of 0 or more once StoreNow has written it.
    EXPECT_EQ(Manager(lib::kLibGeq).GetEntryInfo(50) >= 0, true);
    // After the store, the row's fit agrees with IsGeqEntryType applied to the row's own type.
    EXPECT_TRUE(list->RowFits(empty) == lib_popup::IsGeqEntryType(list->RowType(empty)));
}

} // namespace
