/*
 * Builds every layout of the ZIRA CONFIG window (the setup tab and the ZIRA A and ZIRA B port
 * tabs) and of ZIRA INFORMATION, once per instance. The layouts and their draw scripts live in a
 * heap-held SData, so every address handed out stays fixed. The constructor's order matters: the
 * shared key row, unit header and information-block layouts must exist before the pages that
 * include or point at them, and the information art before the window that draws it. It then
 * registers getters for both system pages, the example art and the block layouts, and the
 * destructor clears those registrations only while this instance is still current.
 */
#include "console/screens/zira/ZiraScreens.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/HMIRefArgument.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneModelInfo.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/routing/PBBankLayout.h"
#include "console/screens/system/SystemScreen.h"
#include "console/screens/zira/ZiraArt.h"
#include "console/screens/zira/ZiraInfoBlock.h"
#include "console/screens/zira/ZiraInformation.h"
#include "console/screens/zira/ZiraPortTab.h"
#include "console/screens/zira/ZiraSetup.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUICtrlPrm.h"

#include <array>
#include <tuple>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// The index is both the tab and its soft key, so SETUP is F1, ZIRA A is F2 and ZIRA B is F3.
constexpr std::array<const char*, 3> kTabLabels = {"SETUP", "ZIRA A", "ZIRA B"};

struct SRadio {
    S y;
    const char* label;
    std::int8_t value;
};
// value is the ZIRA mode the radio writes and also its control id. Rows sit 20 pixels apart.
constexpr std::array<SRadio, 4> kRadios{{
    {24, "FOH (Default)", 0},
    {44, "MONITOR/BROADCAST", 1},
    {64, "FOH A (External Clock)", 4},
    {84, "FOH B (External Clock)", 5},
}};

const CHMILayout* CurrentZiraTab()
{
    // Returns the page last remembered by the tab memorizer, so ZIRA CONFIG reopens on the tab
    // last shown; null when there is no instance.
    CZiraScreens* screens = CZiraScreens::Get();
    return screens != nullptr ? screens->Tabs().GetCurrentEntry() : nullptr;
}

const CHMILayout* ZiraInformationLayout()
{
    CZiraScreens* screens = CZiraScreens::Get();
    return screens != nullptr ? screens->GetInformation() : nullptr;
}

} // namespace

struct CZiraScreens::SData {
    // The memorizer holds the addresses of pages. They stay valid because SData sits behind a
    // unique_ptr and is never moved.
    explicit SData(const CLCDDrawObjects& drawObjects)
        : objects(drawObjects), art(drawObjects),
          tabs(CHMIMemorizer::Entries{&pages[0], &pages[1], &pages[2], &pages[3]})
    {
    }

    const CLCDDrawObjects& objects;
    CZiraArt art;
    std::array<CHMILayout, zira_tabs::kTabCount> pages;
    CUITabWindowMemorizer tabs;
    CHMILayout keyRow;
    CHMIDrawScriptData setupFrame;
    CHMIDrawScriptData unitHeader;
    CHMIDrawScriptData infoConsole;
    CHMIDrawScriptData infoInner;
    CHMIDrawScriptData infoFrame;
    CHMILayout information;
    std::array<CHMILayout, zira_block::kModeCount> blockLayouts;
    // Pointers to the block layouts in mode order, handed to SetZiraInfoBlockLayouts.
    std::array<const CHMILayout*, zira_block::kModeCount> blockModes{&blockLayouts[0], &blockLayouts[1],
                                                                     &blockLayouts[2]};

    // F1-F3 switch to their tab window, F8 closes.
    void WriteKeyRow()
    {
        CHMILayoutBuilder b;
        for (std::size_t tab = 0; tab < kTabLabels.size(); ++tab) {
            // Each key carries the address of its page rather than its contents, so this row can
            // be built before any page is written.
            b.Add<AddLCDFKeyCmd<CLCDFKeyTabOthersG>>(static_cast<U8>(tab), kTabLabels[tab], &SwitchWindowFKeyCallback,
                                                     HMIRefArgument(&pages[tab]));
        }
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End();
        b.BuildInto(keyRow);
    }

    // The tab's own memory entry, the current-tab line, the row and its current key.
    void WriteTabTail(CHMILayoutBuilder& b, int tab)
    {
        b.Add<CLCDPaneTabCurLineG>(static_cast<S>(tab + 1), S{0});
        // Opening this page makes this tab the memorizer's current entry, which CurrentZiraTab
        // later returns.
        b.Add<SetMemorizerIndexCmd>(static_cast<CHMIMemorizer*>(&tabs), static_cast<U8>(tab));
        b.Include(&keyRow);
        // Written after the shared row, at the same key index as this tab's switch key.
        b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentG>>(static_cast<U8>(tab), kTabLabels[static_cast<std::size_t>(tab)]);
    }

    void WriteSetup()
    {
        CHMIDrawScriptBuilder d;
        d.FrameDraw(&objects.frameDrawers.blueB, SRect16{215, 57, 701, 364});
        // The inner frame is inset by 2 pixels on every side of the blue frame.
        d.FrameIn(kLCDColorLine, SRect16{217, 59, 699, 362}).End();
        d.BuildInto(setupFrame);

        CHMILayoutBuilder b;
        // The popup draws setupFrame, so that script has to be built first.
        b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{381}, "ZIRA CONFIG", setupFrame.Script()).Children();
        b.Add<SetWindowEventCallbackCmd>(&ZiraSetupWindowEvent);
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
        b.Add<CLCDPaneSelBtnBox>(S{9}, S{111}, S{188}, S{105}, "ZIRA SETUP");
        b.Add<SetSelBtnCaptionPos>(S{24}, S{5});
        b.Children();
        // All the radios share one control record bound to the kZiraMode system parameter, and
        // each selects its own value.
        const SHMICtrlRecord mode{&CUICtrlPrmSys::Create,
                                  [](CHMILayoutBuilder& f) { CUICtrlPrmSys::WriteRecord(f, zira_setup::kZiraMode); }};
        for (const SRadio& radio : kRadios) {
            b.Add<CLCDCrsRadioZiraSetup>(S{5}, radio.y, mode, radio.label, radio.value);
            // Each radio is locked through the system lock and takes its value as its id.
            b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&GetSystemLock()));
            b.Add<SetCtrlIdCmd>(static_cast<S>(radio.value));
        }
        b.End();
        b.Add<CLCDPaneZiraConnectExample>(S{209}, S{14}, S{480}, S{301});
        // This id lets the setup code find the example pane.
        b.Add<SetPaneIdCmd>(zira_setup::kExamplePaneId);
        b.End();
        WriteTabTail(b, zira_tabs::kSetup);
        b.End().End();
        b.BuildInto(pages[zira_tabs::kSetup]);
    }

    void WriteUnitHeader()
    {
        CHMIDrawScriptBuilder d;
        d.Font(&objects.fonts.font14pl).Colors(kLCDColorText, kLCDColorInfoBack).TextAt(202, 7, "UNIT");
        d.Back(kLCDColorLine).Erase(SRect16{128, 3, 130, 21}).TextAt(8, 80, "THIS UNIT").End();
        d.BuildInto(unitHeader);
    }

    // ZIRA INFORMATION's frame: the console box between the two ports.
    void WriteInformationArt()
    {
        using namespace zira_art;
        CHMIDrawScriptBuilder box;
        box.Font(&objects.fonts.font14pl).Colors(kLCDColorLine, kLCDColorStatusBack).Frame(SRect16{0, 0, 410, 69});
        // The console box is 410 wide, so its centred caption sits at x 205.
        box.Erase(SRect16{1, 1, 409, 68}).Pen(kLCDColorText).TextFlags(205, 54, "THIS UNIT", kDrawTextCentred).End();
        box.BuildInto(infoConsole);

        CHMIDrawScriptBuilder inner;
        inner.FrameDraw(&objects.frameDrawers.blueB, SRect16{0, 0, 586, 307});
        inner.Colors(kLCDColorLine, kLCDColorInfoBack).Frame(SRect16{2, 2, 584, 305}).Erase(SRect16{3, 3, 583, 304});
        // Scripts nest by reference: infoConsole is drawn inside infoInner at (88, 229), and
        // infoInner inside infoFrame at (68, 56). Each one must be built before the one that uses
        // it.
        inner.SubAt(88, 229, infoConsole.Script());
        Connector(inner, 171, 192);
        // The connectors are 240 pixels apart, the same offset as the port B column in
        // WriteInformation.
        Connector(inner, 411, 192);
        inner.Font(&objects.fonts.font14pl).Colors(kLCDColorCaptionText, kLCDColorInfoBack);
        // Each port letter is drawn 40 pixels after its ZIRA.
        inner.TextAt(148, 202, "ZIRA").CharAt(188, 202, 'A').TextAt(388, 202, "ZIRA").CharAt(428, 202, 'B').End();
        inner.BuildInto(infoInner);

        CHMIDrawScriptBuilder frame;
        frame.SubAt(68, 56, infoInner.Script()).End();
        frame.BuildInto(infoFrame);
    }

    void WriteInformation()
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopupX>(S{-1}, S{-1}, S{-1}, S{381}, "ZIRA INFORMATION", infoFrame.Script()).Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr));
        b.Add<CHMIPane>(S{62}, S{13}).Children();
        // Port 0 is placed at x 0 and port 1 at x 240. errorX places the upper timer differently
        // in each column.
        for (const auto& [x, port, errorX] : {std::tuple<S, U8, S>{0, 0, 47}, std::tuple<S, U8, S>{240, 1, 230}}) {
            b.Add<CHMIPane>(x, S{0}).Children();
            // Each port gets two packet-error panes: the upper one on the info background with
            // extra byte 3, and the lower one with byte 2 on the status background that the
            // console box also uses.
            b.Add<CLCDPaneZiraPacketError>(errorX, S{30}, port, U8{3}, kLCDColorInfoBack);
            b.Add<CLCDPanePeerZiraUnit>(S{120}, S{0}, port);
            b.Add<CLCDPaneZiraMode>(S{144}, S{212}, port);
            b.Add<CLCDPaneZiraPacketError>(S{140}, S{240}, port, U8{2}, kLCDColorStatusBack);
            b.End();
        }
        b.Add<CLCDPaneModelIcon>(S{265}, S{232}, S{51}, S{-1}, U8{0});
        b.End();
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End().End();
        b.BuildInto(information);
    }

    // The information block's three layouts: the unit alone, with its slots, with its ports.
    void WriteBlockLayouts()
    {
        // Modes start at 1 and are stored at mode - 1. Every mode shares the 303 x 314 scroll
        // frame and the info pane; only the lower element differs.
        for (int mode = 1; mode <= zira_block::kModeCount; ++mode) {
            CHMILayoutBuilder b;
            b.Element(&CLCDPaneScrollFrameRL::Create);
            CHMIPaneRect::WriteRecord(b, S{0}, S{0}, S{303}, S{314});
            b.Element(&CLCDPaneZiraInfo::Create);
            CHMIPaneRect::WriteRecord(b, S{3}, S{3}, S{297}, S{140});
            switch (mode) {
            case 1: b.Element(&CLCDPaneZiraModelInfo::Create); break;
            case 2: b.Element(&CLCDCrsZiraInfoListSlot::Create); break;
            // Any mode past 2 uses the ZKT70 list.
            default: b.Element(&CLCDCrsZiraInfoListZKT70::Create); break;
            }
            CHMIPaneRect::WriteRecord(b, S{5}, S{149}, S{293}, S{160});
            // The lists do not hand the cursor upwards.
            if (mode != 1) b.Add<SetCursorNeighboursCmd>(static_cast<U8>(CHMICursor::kUp), CHMICursor::kNeighbourNone);
            b.End();
            b.BuildInto(blockLayouts[static_cast<std::size_t>(mode - 1)]);
        }
    }

    // ZIRA A (port 0) or ZIRA B (port 1): the port page over the port.
    void WritePort(int tab, std::uint8_t port)
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{381}, "ZIRA CONFIG", static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        // Must come before every pane below, because each of them copies the stream port while it
        // is constructed.
        b.Add<SetZiraStreamPortCmd>(port);
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr));
        b.Add<CHMIPane>(S{7}, S{14}).Children();
        b.Add<CLCDPaneScrollBarVwF>(S{317}, S{18}, S{0}, S{283});
        // Id 2 is the scroll bar id the unit list asks for.
        b.Add<SetPaneIdCmd>(S{2});
        b.Add<CLCDPaneScrollFrameTSH>(S{0}, S{0}, S{316}, S{301}, unitHeader.Script(), U8{18}, U8{0});
        b.Add<CLCDPaneModelIcon>(S{15}, S{28}, S{51}, S{-1}, U8{0});
        b.Element(&CLCDCrsZiraUnitList::Create);
        // A height of 275 gives the list five 55-pixel rows.
        CHMIPaneRect::WriteRecord(b, S{128}, S{23}, S{185}, S{275});
        b.Add<CLCDPaneConsoleInfo>(S{9}, S{93});
        // Added after the list, so the list this pane attaches to already exists.
        b.Add<CLCDPaneZiraConnectLine>(S{75}, S{27});
        b.End();
        // The block is the same 303 x 314 as the block layouts and starts on the first, unit-only
        // one.
        b.Add<CLCDPanePrmBlkZiraInfo>(S{391}, S{7}, S{303}, S{314}, static_cast<const CHMILayout*>(&blockLayouts[0]),
                                      static_cast<const SHMIDrawScript*>(nullptr));
        WriteTabTail(b, tab);
        // Key index 4 is F5.
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrZiraUnitSetup>>(U8{4});
        b.End().End();
        b.BuildInto(pages[static_cast<std::size_t>(tab)]);
    }
};

CZiraScreens::CZiraScreens(const CLCDDrawObjects& objects)
    : CurrentInstance(this), m_data(std::make_unique<SData>(objects))
{
    m_data->WriteKeyRow();
    m_data->WriteSetup();
    m_data->WriteUnitHeader();
    m_data->WriteBlockLayouts();
    // Registered before the port pages are written, since their info blocks choose among these
    // modes.
    SetZiraInfoBlockLayouts(&m_data->blockModes);
    m_data->WritePort(zira_tabs::kZiraA, 0);
    m_data->WritePort(zira_tabs::kZiraB, 1);
    m_data->WriteInformationArt();
    m_data->WriteInformation();
    SetZiraExampleArt(&m_data->art.Example());
    SetSystemPageLayout(ESystemPage::kZiraConfig, &CurrentZiraTab);
    SetSystemPageLayout(ESystemPage::kZiraInformation, &ZiraInformationLayout);
}

CZiraScreens::~CZiraScreens()
{
    // Clears the registrations only if this is still the current instance, so a replaced instance
    // that goes away does not unhook the one after it.
    if (Get() == this) {
        SetSystemPageLayout(ESystemPage::kZiraConfig, nullptr);
        SetSystemPageLayout(ESystemPage::kZiraInformation, nullptr);
        SetZiraExampleArt(nullptr);
        SetZiraInfoBlockLayouts(nullptr);
    }
}

CUITabWindowMemorizer& CZiraScreens::Tabs() noexcept { return m_data->tabs; }

const CHMILayout* CZiraScreens::GetInformation() const noexcept { return &m_data->information; }

const CHMILayout* CZiraScreens::GetTab(int tab) const noexcept
{
    // Null for any tab outside 0 to kTabCount - 1.
    return tab >= 0 && tab < zira_tabs::kTabCount ? &m_data->pages[static_cast<std::size_t>(tab)] : nullptr;
}
