// The group screens' layout streams and draw scripts, and their start-up.

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDTabScreenMemorizer.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/chdisplay/ChDisplay.h"
#include "console/screens/chname/ChNameEdit.h"
#include "console/screens/groups/GroupScreens.h"
#include "console/surface/CUIGlobalKeyHandler.h"
#include "console/surface/CUISelectedCh.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

using namespace group_screen;
using S = std::int16_t;
using U8 = std::uint8_t;

// What a kind's assignment page needs.
struct SAsgnKind {
    // Each field feeds one kind's assignment window: popup makes the window, button makes each
    // select button, and pages holds both tabs' layouts. WriteAssignPage builds into pages[tab]
    // and points the other tab's key at the other entry.
    HMIElementFn popup;
    HMIElementFn button;
    const char* title;
    const SHMIDrawScript* heading;
    CTargetChServer* target;
    const char* caption;
    CHMICtrlLock* lock;
    CHMIMemorizer* memorizer;
    std::array<CHMILayout*, 2> pages;
};

// Puts the object in the HMI reference registry and returns its handle as an int32. An F-key
// callback turns the handle back into the object with HMIRefOfArgument, as
// OpenCurrentTabFKeyCallback does with the tab memorizer.
template <class T>
[[nodiscard]] std::int32_t RefArgument(T* object)
{
    return static_cast<std::int32_t>(GetHMIRefRegistry().Add(object));
}

// The lambda captures the address by value, so the record's writer still holds it after this
// function returns. It writes the address as one 32-bit word for CUICtrlPrm::Create.
SHMICtrlRecord GroupControl(prm::Address address)
{
    return {&CUICtrlPrm::Create, [address](CHMILayoutBuilder& b) { b.U32(address); }};
}

// Addresses parameter `param` of group `group` of the given kind (DCA or MUTE in this file)
// through a CTargetCh for that group.
prm::Address GroupPrm(int kind, int group, int param) { return CTargetCh(kind, group).PrmAddress(param); }

// One select button of a page: channel, control, lock.
void MemberButton(CHMILayoutBuilder& b, const SAsgnKind& k, S x, S y, int kind, int index)
{
    // Writes the element, the button's record and then the kind's assign lock, so every select
    // button on both pages carries that lock.
    b.Element(k.button);
    CGrpAsgnCrsSelBtn::WriteRecord(b, x, y, static_cast<std::int8_t>(kind), static_cast<std::int8_t>(index));
    b.Add<SetCtrlLockCmd>(k.lock);
}

void ChannelButtons(CHMILayoutBuilder& b, const SAsgnKind& k)
{
    // 32 channel buttons in four columns of eight: x = 5 + 160 * (n / 8), y = 42 + 20 * (n % 8).
    // For example, n = 13 lands in column 1, row 5, at (165, 142).
    for (int n = 0; n < 32; ++n) {
        MemberButton(b, k, static_cast<S>(5 + 160 * (n / 8)), static_cast<S>(42 + 20 * (n % 8)), CTargetCh::kCh, n);
    }
}

void BusButtons(CHMILayoutBuilder& b, const SAsgnKind& k)
{
    // AUX 1-8 fill a column at x = 150 from y = 42 to 182. MTX 1-4 sit at x = 350 from 42 to 102,
    // and the two MAIN indices and MAIN C follow below them at 142, 162 and 182.
    for (int i = 0; i < 8; ++i) {
        MemberButton(b, k, S{150}, static_cast<S>(42 + 20 * i), CTargetCh::kAux, i);
    }
    for (int i = 0; i < 4; ++i) {
        MemberButton(b, k, S{350}, static_cast<S>(42 + 20 * i), CTargetCh::kMtx, i);
    }
    MemberButton(b, k, S{350}, S{142}, CTargetCh::kMain, 0);
    MemberButton(b, k, S{350}, S{162}, CTargetCh::kMain, 1);
    MemberButton(b, k, S{350}, S{182}, CTargetCh::kMainC, 0);
}

// The two pages of a kind, one layout fed with the kind's values.
void WriteAssignPage(const SAsgnKind& k, int tab)
{
    // The key index equals the tab index. The page's own tab gets a "current" key and the other
    // tab gets a key that switches to the other page.
    constexpr std::array<const char*, 2> kTabLabels{"CH 1-32", "AUX/MTX\rMAIN"};
    CHMILayoutBuilder b;
    b.Element(k.popup);
    CHMIWindow::WriteRecord(b, S{-1}, S{-1}, S{-1}, S{351}, k.title, nullptr);
    b.Children();
    // Children() opens three levels: the window, the blue frame and the select-button box. The
    // buttons, ALL and CLR all go into the box.
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, k.heading).Children();
    b.Add<CGrpAsgnPaneTargetInfo>(S{285}, S{30}, S{132}, S{36}, k.target);
    b.Add<CLCDPaneSelBtnBoxCT>(S{43}, S{85}, S{616}, S{204}, k.caption).Children();
    if (tab == 0) {
        ChannelButtons(b, k);
    } else {
        BusButtons(b, k);
    }
    b.Add<CLCDCrsSelBtnALL>(S{521}, S{11});
    b.Add<CLCDCrsSelBtnCLR>(S{571}, S{11});
    // The first End closes the box's children and the second closes the frame's. The tab line, the
    // memorizer command and the F-keys that follow therefore sit in the window beside the frame.
    b.End().End();
    // Passes tab + 1, so the first page passes 1 and the second passes 2.
    b.Add<CLCDPaneTabCurLineG>(static_cast<S>(tab + 1), S{0});
    // Tells the kind's memorizer which tab this page is. The ASSIGN keys open whatever tab the
    // memorizer holds.
    b.Add<SetMemorizerIndexCmd>(k.memorizer, static_cast<U8>(tab));
    for (int key = 0; key < 2; ++key) {
        const char* label = kTabLabels[static_cast<std::size_t>(key)];
        if (key == tab) {
            b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentG>>(static_cast<U8>(key), label);
        } else {
            // Only the other tab's key switches windows. Its argument is the registry handle of
            // the other page's layout.
            b.Add<AddLCDFKeyCmd<CLCDFKeyTabOthersG>>(static_cast<U8>(key), label, &SwitchWindowFKeyCallback,
                                                     RefArgument(k.pages[static_cast<std::size_t>(key)]));
        }
    }
    b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    b.End().End();
    // Each call fills only pages[tab], so the constructor must call it with both tab values for
    // each kind.
    b.BuildInto(*k.pages[static_cast<std::size_t>(tab)]);
}

// The column frames and rules of a screen whose columns stand from `top`
// to `bottom`, and its two headings.
void ColumnScript(CHMIDrawScriptData& script, const CLCDDrawObjects& objects, S top, S bottom,
                  std::array<std::pair<SPoint16, const char*>, 2> headings)
{
    // Draws the outer frame and a frame 2 px larger than the columns on every side. It then draws
    // four 80 px column frames at x = 200, 280, 360 and 440. With top 39 and bottom 361 (DCA), the
    // surrounding frame spans 37 to 363.
    const SLCDFrameDrawers& frames = objects.frameDrawers;
    CHMIDrawScriptBuilder d;
    d.FrameDraw(&frames.blueSB, SRect16{7, 7, 713, 374});
    d.FrameDraw(&frames.blueQS, SRect16{198, static_cast<S>(top - 2), 521, static_cast<S>(bottom + 2)});
    for (int n = 0; n < 4; ++n) {
        const auto left = static_cast<S>(200 + 80 * n);
        d.FrameDraw(&frames.blueQB, SRect16{left, top, static_cast<S>(left + 79), bottom});
    }
    d.Pen(kLCDColorLine);
    // Rules on the right edges of the first three columns, stopping one pixel above `bottom`.
    for (const S x : {S{279}, S{359}, S{439}}) {
        d.VLine(x, top, static_cast<S>(bottom - 1));
    }
    d.LCDTextStyle();
    for (const auto& [at, text] : headings) {
        d.TextAt(at.x, at.y, text);
    }
    d.End();
    script.Assign(d.Take());
}

// Fails on a null target without opening anything. Without a commander, the name editor gets no
// owner window.
bool NameEditOf(CTargetChServer* target, CHMIFKeyCmdr* commander)
{
    return target != nullptr && OpenChNameEdit(target, commander != nullptr ? commander->GetOwnerWindow() : nullptr);
}

} // namespace

// ---- the data ---------------------------------------------------------------------------------

struct CGroupScreens::SData {
    // Kept behind a unique_ptr. The layouts built in the constructor point into these members, so
    // they must stay in place for the object's lifetime.
    CTargetChServer dcaTarget;
    CTargetChServer muteTarget;
    CUICtrlLockUser dcaEditLock{kDcaEditRight};
    CUICtrlLockUser dcaAssignLock{kDcaAssignRight};
    CUICtrlLockUser muteEditLock{kMuteEditRight};
    CUICtrlLockUser muteAssignLock{kMuteAssignRight};
    std::array<CHMILayout, 2> dcaPages;
    std::array<CHMILayout, 2> mutePages;
    // The memorizers take pointers to the page arrays, so the page arrays must stay declared above
    // them and be constructed first.
    CUITabWindowMemorizer dcaTabs{{&dcaPages[0], &dcaPages[1]}};
    CUITabWindowMemorizer muteTabs{{&mutePages[0], &mutePages[1]}};
    // Only the DCA screen has a focus memory. The constructor resets it before any layout refers
    // to it.
    SHMICrsMemory dcaMemory;
    CHMIDrawScriptData dcaScript, muteScript, dcaHeading, muteHeading;
    CHMILayout dcaScreen, muteScreen;
    // The value boxes keep c_str() pointers to these names, so the strings must outlive the DCA
    // screen layout.
    std::array<std::string, 4> dcaNames;
};

namespace {

// Draws the assignment pages' heading as centred text at (351, 10).
void WriteHeading(CHMIDrawScriptData& script, const char* text)
{
    CHMIDrawScriptBuilder d;
    d.LCDTextStyle().TextFlags(S{351}, S{10}, text, kDrawTextCentred).End();
    script.Assign(d.Take());
}

} // namespace

// Order matters: the scripts and headings come before the SAsgnKind values, which take their
// Script() pointers. Those in turn come before the screens, whose ASSIGN keys refer to the tab
// memorizers.
CGroupScreens::CGroupScreens(const CLCDDrawObjects& objects) : CurrentInstance(this), m_data(std::make_unique<SData>())
{
    SData& d = *m_data;
    const SUIValueFormatters& fmt = UIValueFormatters();
    SUIValueSteppers& steps = UIValueSteppers();
    ResetCursorMemory(d.dcaMemory);

    // The DCA columns run from 39 to 361 and the MUTE columns from 130 to 251. Each heading sits
    // just above its columns.
    ColumnScript(d.dcaScript, objects, S{39}, S{361},
                 {{{SPoint16{292, 18}, "DCA GROUP"}, {SPoint16{373, 18}, "MASTER"}}});
    ColumnScript(d.muteScript, objects, S{130}, S{251},
                 {{{SPoint16{288, 64}, "MUTE GROUP"}, {SPoint16{378, 64}, "MASTER"}}});
    WriteHeading(d.dcaHeading, "Assign CH to this DCA");
    WriteHeading(d.muteHeading, "Assign CH to this MUTE GROUP");

    // Aggregate initialisation in the order of SAsgnKind's fields. A swapped pointer type would
    // not compile, but a swapped string such as title and caption would.
    const SAsgnKind dca{&CLCDWinPopupDcaGrpAsgn::Create, &CDGrpCrsSelBtn::Create, "DCA GROUP ASSIGN",
                        d.dcaHeading.Script(), &d.dcaTarget, "Select Channel for DCA", &d.dcaAssignLock, &d.dcaTabs,
                        {&d.dcaPages[0], &d.dcaPages[1]}};
    const SAsgnKind mute{&CLCDWinPopupMuteGrpAsgn::Create, &CMGrpCrsSelBtn::Create, "MUTE GROUP ASSIGN",
                         d.muteHeading.Script(), &d.muteTarget, "Select Channel for MUTE GROUP", &d.muteAssignLock,
                         &d.muteTabs, {&d.mutePages[0], &d.mutePages[1]}};
    // Builds all four assignment layouts: two kinds times two tabs.
    for (int tab = 0; tab < 2; ++tab) {
        WriteAssignPage(dca, tab);
        WriteAssignPage(mute, tab);
    }

    // ---- DCA GROUP ----
    {
        CHMILayoutBuilder b;
        b.Add<CLCDScrDcaGrpAsgn>("DCA\rGROUP", d.dcaScript.Script());
        b.Add<SetWindowLedCmd>(kDcaLed);
        b.Add<SetScreenKeyCmd>(kDcaKey);
        b.Add<SetWindowFocusMemoryCmd>(&d.dcaMemory);
        b.Children();
        // One pane per DCA at x = 200 + 80 * n and y = 39, which lines it up with ColumnScript's
        // column frames. The fader and the value box share the level address.
        for (int n = 0; n < 4; ++n) {
            d.dcaNames[static_cast<std::size_t>(n)] = "DCA" + std::to_string(n + 1);
            const prm::Address level = GroupPrm(CTargetCh::kDca, n, prm::kDcaLevel);
            b.Add<CHMIPane>(static_cast<S>(200 + 80 * n), S{39}).Children();
            // The fader's address word follows its record directly. The stepper, lock and default
            // commands that come after it set up this fader.
            b.Add<CLCDCrsFaderVM>(S{24}, S{120}, &CUICtrlPrm::Create);
            b.U32(level);
            b.Add<SetCtrlStepperCmd>(&steps.fineLevel);
            b.Add<SetCtrlLockCmd>(&d.dcaEditLock);
            b.Add<SetCtrlDefaultCmd>(kLevelDefault);
            b.Add<CGrpAsgnPaneGrpInfo>(S{9}, S{10}, std::int8_t{CTargetCh::kDca}, static_cast<std::int8_t>(n));
            b.Add<CLCDCrsColorBtnSwBF>(
                S{18}, S{63}, GroupControl(GroupPrm(CTargetCh::kDca, n, prm::kDcaSolo)), "SOLO", kColorBtnSolo);
            b.Add<CLCDCrsColorBtnSwBF>(
                S{18}, S{89}, GroupControl(GroupPrm(CTargetCh::kDca, n, prm::kGroupOn)), "MUTE", kColorBtnMute);
            b.Add<SetCtrlLockCmd>(&d.dcaEditLock);
            b.Add<CLCDPaneValueBoxStd>(S{12}, S{283}, &CUICtrlPrm::Create);
            b.U32(level);
            CLCDPaneValueBox::WriteLabels(b, d.dcaNames[static_cast<std::size_t>(n)].c_str(), &fmt.level);
            // Closes this DCA's pane, so the next iteration's pane is a sibling.
            b.End();
        }
        b.Add<CDcaGrpPaneTargetChAdjuster>(S{0}, S{0});
        b.Add<AddLCDFKeyCmdrCmd>(U8{0}, "CH DISP", &ChDisplayFKeyCallback, RefArgument(&d.dcaTarget));
        // Argument 0 makes GroupNameEditFKeyCallback edit the DCA target. The MUTE screen passes 1
        // for its own target.
        b.Add<AddLCDFKeyCmdrCmd>(U8{6}, "NAME\rEDIT", &GroupNameEditFKeyCallback, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "ASSIGN", &OpenCurrentTabFKeyCallback, RefArgument(&d.dcaTabs));
        b.End().End();
        b.BuildInto(d.dcaScreen);
    }

    // ---- MUTE GROUP ----
    {
        CHMILayoutBuilder b;
        b.Add<CLCDScrMuteGrpAsgn>("MUTE\rGROUP", d.muteScript.Script());
        b.Add<SetWindowLedCmd>(kMuteLed);
        b.Add<SetScreenKeyCmd>(kMuteKey);
        b.Children();
        for (int n = 0; n < 4; ++n) {
            // MUTE panes start at y = 130, the top of the MUTE columns, on the same 80 px grid.
            b.Add<CHMIPane>(static_cast<S>(200 + 80 * n), S{130}).Children();
            b.Add<CGrpAsgnPaneGrpInfo>(S{9}, S{10}, std::int8_t{CTargetCh::kMute}, static_cast<std::int8_t>(n));
            b.Add<CLCDCrsColorBtnMwBF>(
                S{8}, S{67}, GroupControl(GroupPrm(CTargetCh::kMute, n, prm::kGroupOn)), "MUTE", kColorBtnMute);
            b.Add<SetCtrlLockCmd>(&d.muteEditLock);
            b.End();
        }
        static constexpr std::array<const char*, 4> kMasterLabels{"MUTE 1", "MUTE 2", "MUTE 3", "MUTE 4"};
        for (int n = 0; n < 4; ++n) {
            // F-keys 0 to 3 control each MUTE group's on parameter as masters. Key 5 controls the
            // system's mute-all-outputs parameter.
            b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(static_cast<U8>(n), std::type_identity<CMuteGrpCtrlPrmMst>{},
                                                   kMasterLabels[static_cast<std::size_t>(n)],
                                                   GroupPrm(CTargetCh::kMute, n, prm::kGroupOn));
        }
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(U8{5}, std::type_identity<CUICtrlPrmSys>{}, "MUTE\rALL OUT",
                                               kMuteAllOutputs);
        b.Add<AddLCDFKeyCmdrCmd>(U8{6}, "NAME\rEDIT", &GroupNameEditFKeyCallback, 1);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "ASSIGN", &OpenCurrentTabFKeyCallback, RefArgument(&d.muteTabs));
        b.End().End();
        b.BuildInto(d.muteScreen);
    }

    // The screen keys are created only after the layouts exist, since they hold pointers to them.
    m_dcaKey = std::make_unique<CUIScrKeyHandler>(kDcaKey, &d.dcaScreen);
    m_muteKey = std::make_unique<CUIScrKeyHandler>(kMuteKey, &d.muteScreen);
    // Registers outside routes into these screens. The destructor removes them again.
    SetDcaGrpAsgnOpener(&OpenDcaGrpAsgnPopup);
    SetChDispOpener(EChDispSeam::kDcaGroup, [](std::int32_t, CHMIWindow*) { return OpenDcaGroupScreen(0, nullptr); });
}

CGroupScreens::~CGroupScreens()
{
    // The openers are cleared before the key handlers are released, undoing the constructor's
    // steps in reverse.
    SetChDispOpener(EChDispSeam::kDcaGroup, nullptr);
    SetDcaGrpAsgnOpener(nullptr);
    m_muteKey.reset();
    m_dcaKey.reset();
}

const CHMILayout* CGroupScreens::GetDcaScreenLayout() const noexcept { return &m_data->dcaScreen; }
const CHMILayout* CGroupScreens::GetMuteScreenLayout() const noexcept { return &m_data->muteScreen; }
const CHMILayout* CGroupScreens::GetDcaPage(int tab) const noexcept { return m_data->dcaTabs.GetEntry(tab); }
const CHMILayout* CGroupScreens::GetMutePage(int tab) const noexcept { return m_data->muteTabs.GetEntry(tab); }
CUITabWindowMemorizer& CGroupScreens::GetDcaMemorizer() noexcept { return m_data->dcaTabs; }
CUITabWindowMemorizer& CGroupScreens::GetMuteMemorizer() noexcept { return m_data->muteTabs; }
CTargetChServer& CGroupScreens::GetDcaTarget() noexcept { return m_data->dcaTarget; }
CTargetChServer& CGroupScreens::GetMuteTarget() noexcept { return m_data->muteTarget; }
CUICtrlLockUser& CGroupScreens::GetDcaEditLock() noexcept { return m_data->dcaEditLock; }
CUICtrlLockUser& CGroupScreens::GetDcaAssignLock() noexcept { return m_data->dcaAssignLock; }
CUICtrlLockUser& CGroupScreens::GetMuteEditLock() noexcept { return m_data->muteEditLock; }
CUICtrlLockUser& CGroupScreens::GetMuteAssignLock() noexcept { return m_data->muteAssignLock; }

CTargetChServer* GetDcaGroupTarget() noexcept
{
    // Both getters return null while no CGroupScreens instance exists.
    CGroupScreens* screens = CGroupScreens::Get();
    return screens != nullptr ? &screens->GetDcaTarget() : nullptr;
}
CTargetChServer* GetMuteGroupTarget() noexcept
{
    CGroupScreens* screens = CGroupScreens::Get();
    return screens != nullptr ? &screens->GetMuteTarget() : nullptr;
}

// ---- ways in ----------------------------------------------------------------------------------

void OpenDcaGrpAsgnPopup(int dca, int tab)
{
    CGroupScreens* screens = CGroupScreens::Get();
    // Without the group screens there is no target or memorizer, so nothing opens.
    if (screens == nullptr) {
        return;
    }
    // The panel's SEL route may run outside the LCD group's own handling.
    const CHMITask* task = GetHMITask();
    // Closes a range of LCD layers before setting the DCA target and opening the tab. A failed
    // close is ignored.
    if (CLCDWindowGroup* group = task != nullptr ? task->GetLCDGroup() : nullptr; group != nullptr) {
        (void)group->CloseLayerRange(kFirstClosedLayer, kLastClosedLayer);
    }
    (void)screens->GetDcaTarget().Set(CTargetCh::kDca, dca);
    (void)screens->GetDcaMemorizer().OpenTab(tab < 0 ? -1 : tab, nullptr);
}

bool OpenDcaGroupScreen(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    if (const CGroupScreens* screens = CGroupScreens::Get(); screens != nullptr) {
        (void)ShowScreen(screens->GetDcaScreenLayout());
    }
    // Returns true even when no instance exists to show the screen.
    return true;
}

bool OpenCurrentTabFKeyCallback(std::intptr_t memorizer, CHMIFKeyCmdr* /*commander*/)
{
    // Returns false when the handle no longer resolves or OpenTab refuses.
    const auto* tabs = HMIRefOfArgument<CUITabWindowMemorizer>(memorizer);
    return tabs != nullptr && tabs->OpenTab(-1, nullptr);
}

bool ChDisplayFKeyCallback(std::intptr_t server, CHMIFKeyCmdr* /*commander*/)
{
    const auto* target = HMIRefOfArgument<CTargetChServer>(server);
    CUISelectedCh* selected = GetSelectedCh();
    // Only a change of the selection opens anything (a reselection would
    // count as a request of its own).
    if (target == nullptr || selected == nullptr || *selected == *target ||
        !selected->Set(target->GetKind(), target->GetIndex())) {
        return false;
    }
    // The group screen itself is a screen: past it, the key shows CH DISPLAY.
    if (!OpenChDisplayIfNoScreen()) {
        CChDisplayScreens* chDisplay = CChDisplayScreens::Get();
        if (chDisplay == nullptr) {
            return false;
        }
        chDisplay->OpenChDisplay();
    }
    return true;
}

bool GroupNameEditFKeyCallback(std::intptr_t kind, CHMIFKeyCmdr* commander)
{
    // Kind 0 is the DCA target, and any other value is the MUTE target.
    return NameEditOf(kind == 0 ? GetDcaGroupTarget() : GetMuteGroupTarget(), commander);
}
