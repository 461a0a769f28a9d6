// The REMOTE tab windows' layout streams and draw scripts, written as their tables read.

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/remote/TWeave.h"
#include "console/screens/system/PopupFrameScript.h"
#include "console/screens/remote/RemoteScreens.h"
#include "console/screens/system/SystemScreen.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUICtrlPrm.h"

#include <span>

namespace {

using namespace remote_screen;
using S = std::int16_t;
using U8 = std::uint8_t;

// Every dial in these tabs passes this preset to LayoutCmdCursorMarginPreset, including the device
// id dial and both level dials of each source.
constexpr std::int8_t kDialFrameStyle = 0;

// The tab keys in tab order: F1-F6.
constexpr std::array<const char*, kTabCount> kTabLabels{
    "MIDI", "USB MIDI", "T-WEAVE\r1-8", "T-WEAVE\r9-16", "RS-232C", "WIRELESS\rLAN",
};

// Registers the layout's address and returns its id, which becomes the tab F-key's stream
// argument. The address of an m_layouts entry can be registered before that layout is built,
// because only the address is taken here.
std::int32_t StreamArgument(const CHMILayout& layout)
{
    return static_cast<std::int32_t>(GetHMIRefRegistry().Add(&layout));
}

// The lambda captures the address by value, so the record writer still holds it after this
// function returns.
SHMICtrlRecord SysControl(std::uint32_t address)
{
    return {&CUICtrlPrmSys::Create, [address](CHMILayoutBuilder& b) { CUICtrlPrmSys::WriteRecord(b, address); }};
}

// Every control of these tabs carries the SYSTEM right's lock.
void SystemLock(CHMILayoutBuilder& b) { b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&GetSystemLock())); }

// option is the sub-index that PortOption shifts into bits 8 and up of the address.
struct SOption {
    const char* label;
    int option;
};
// RECEIVE and SEND list their options in this order.
constexpr SOption kReceiveOptions[] = {
    {"FADER, MUTE Change (CC)", 1}, {"SCENE Change (PC)", 0}, {"Sys Ex", 2}, {"MMC", 3}};
// SEND has no MMC entry, so its box is one row shorter: 24 + 3 * 20 = 84 against 24 + 4 * 20 =
// 104, which matches the heights 85 and 105 that WriteMidi passes.
constexpr SOption kSendOptions[] = {{"FADER, MUTE Change (CC)", 1}, {"SCENE Change (PC)", 0}, {"Sys Ex", 2}};

// Builds a titled box at x 159 that is 210 wide, with one blue select button per option. Each
// button's address combines base, port and option, for example PortOption(kReceive, 1, 2) =
// kReceive | 0x10000 | 0x200.
void OptionBox(CHMILayoutBuilder& b, S y, S height, const char* title, std::uint32_t base, int port,
               std::span<const SOption> options)
{
    b.Add<CLCDPaneSelBtnBox>(S{159}, y, S{210}, height, title);
    b.Add<SetSelBtnCaptionPos>(S{25}, S{5});
    // Children opens the box's child level and End closes it, so the buttons nest inside the box.
    // Without the End, every later pane of the tab would nest there too.
    b.Children();
    S at = 24;
    for (const SOption& o : options) {
        b.Add<CLCDCrsSelBtnBlue>(S{5}, at, SysControl(PortOption(base, port, o.option)), o.label);
        SystemLock(b);
        // Each row is 20 below the last, starting 24 below the box top under the caption placed at
        // 25, 5.
        at = static_cast<S>(at + 20);
    }
    b.End();
}

// Every radio in a box shares the one address; value is what that radio stands for on it.
struct SRadio {
    const char* label;
    std::int8_t value;
};
constexpr SRadio kOutThruRadios[] = {{"OUT", 0}, {"THRU", 1}};
constexpr SRadio kRateRadios[] = {{"4800bps", 0},  {"9600bps", 1},  {"14400bps", 2}, {"31250bps", 3},
                                  {"38400bps", 4}, {"57600bps", 5}, {"115200bps", 6}};

// The four fields of box go straight to the box pane in the same order as OptionBox's x, y, width
// and height, so callers pass size rather than a right and bottom edge.
void RadioBox(CHMILayoutBuilder& b, SRect16 box, const char* title, std::uint32_t address, std::span<const SRadio> radios)
{
    b.Add<CLCDPaneSelBtnBox>(box.left, box.top, box.right, box.bottom, title);
    b.Add<SetSelBtnCaptionPos>(S{25}, S{5});
    b.Children();
    S at = 24;
    for (const SRadio& r : radios) {
        b.Add<CLCDCrsRadioBlue>(S{5}, at, SysControl(address), r.label, r.value);
        SystemLock(b);
        at = static_cast<S>(at + 20);
    }
    b.End();
}

// The MIDI and RS-232C tabs both place this pane at the same spot, 61 by 14.
void SerialPortPane(CHMILayoutBuilder& b) { b.Add<CLCDPaneSerialPortInfo>(S{159}, S{31}, S{61}, S{14}); }

// ---- T-WEAVE ------------------------------------------------------------------------------

constexpr SPoint16 kCells[tweave::kSourcesPerTab] = {{103, 14}, {250, 14}, {397, 14}, {544, 14},
                                                     {103, 163}, {250, 163}, {397, 163}, {544, 163}};
// Cursor ids are these bases plus the source number. Source 1 gets button 257, MAX dial 513 and
// MIN dial 1025, so the three controls of a source never share an id.
constexpr std::int16_t kButtonId = 256;
constexpr std::int16_t kMaxDialId = 512;
constexpr std::int16_t kMinDialId = 1024;
// Four cells per row, so the cell below source s is s + 4.
constexpr std::int16_t kRowStep = 4;

// Gives a control its id and the ids the cursor moves to on up and down.
void Ids(CHMILayoutBuilder& b, std::int16_t id, std::int16_t up, std::int16_t down)
{
    b.Add<SetCtrlIdCmd>(id);
    b.Add<SetCursorNeighboursCmd>(U8{CHMICursor::kUp}, up);
    b.Add<SetCursorNeighboursCmd>(U8{CHMICursor::kDown}, down);
}

// A level of a source: box with the caption, and its dial above it.
void LevelControl(CHMILayoutBuilder& b, SPoint16 box, const char* caption, std::uint32_t address, std::int16_t id,
                  int source)
{
    // The source number is narrowed to 16 bits for the id arithmetic.
    const auto s = static_cast<std::int16_t>(source);
    b.Add<CLCDPaneValueBoxDSV>(box.x, box.y, &CUICtrlPrmSys::Create);
    // The control record and the labels follow the value box in the stream, in this order.
    CUICtrlPrmSys::WriteRecord(b, address);
    CLCDPaneValueBox::WriteLabels(b, caption, &UIValueFormatters().level);
    SystemLock(b);
    // The dial sits 14 right of and 30 above its box. For the MAX box at 10, 114 that puts it at
    // 24, 84.
    b.Add<CLCDCrsDialSP>(static_cast<S>(box.x + 14), static_cast<S>(box.y - 30), &CUICtrlPrmSys::Create);
    CUICtrlPrmSys::WriteRecord(b, address);
    b.Add<LayoutCmdCursorMarginPreset>(kDialFrameStyle);
    // Only the level dials get the coarse stepper; the device id dial keeps the default.
    b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&UIValueSteppers().coarseLevel));
    SystemLock(b);
    // Up goes to this source's button and down to the button of the cell below. For source 1 that
    // is 257 up and 261 down, and both level dials of a source get the same pair.
    Ids(b, static_cast<std::int16_t>(id + s), static_cast<std::int16_t>(kButtonId + s),
        static_cast<std::int16_t>(kButtonId + kRowStep + s));
}

// One T-WEAVE source cell: a 146 by 148 frame holding a centred number label, the channel button
// and the MAX and MIN level controls. Cells are 147 apart across and 149 apart down.
void SourceCell(CHMILayoutBuilder& b, SPoint16 at, int source)
{
    const auto s = static_cast<std::int16_t>(source);
    b.Add<CLCDPaneFrameBlueB>(at.x, at.y, S{146}, S{148}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    // The callback gets source as its data and draws "SOURCE" with source + 1.
    b.Add<CHMIPaneGen>(S{73}, S{5}, &DrawTWeaveSourceNumber, std::int32_t{source});
    b.Add<CLCDCrsBtnSelSrcTWeave>(S{22}, S{20}, &CUICtrlPrmSys::Create);
    CUICtrlPrmSys::WriteRecord(b, tweave::SourcePrm(tweave::kChannel, source));
    SystemLock(b);
    // The button's up neighbour is the MAX dial of the cell above (512 - 4 + s) and its down
    // neighbour is its own MAX dial (512 + s). For source 5 that gives 513 and 517.
    Ids(b, static_cast<std::int16_t>(kButtonId + s), static_cast<std::int16_t>(kMaxDialId - kRowStep + s),
        static_cast<std::int16_t>(kMaxDialId + s));
    LevelControl(b, SPoint16{10, 114}, "MAX Lev", tweave::SourcePrm(tweave::kMaxLevel, source), kMaxDialId, source);
    LevelControl(b, SPoint16{80, 114}, "MIN Lev", tweave::SourcePrm(tweave::kMinLevel, source), kMinDialId, source);
    b.End();
}

} // namespace

// The build order matters. Scripts come first because BeginTab reads them, and the shared keys
// come before any tab because EndTab includes them. The popup is built before it is registered, so
// the registered pointer points at a finished layout. m_tabs receives the six tab layouts and two
// trailing null entries.
CRemoteScreens::CRemoteScreens(const CLCDDrawObjects& objects)
    : CurrentInstance(this), m_tabs({&m_layouts[0], &m_layouts[1], &m_layouts[2], &m_layouts[3], &m_layouts[4],
                                 &m_layouts[5], nullptr, nullptr})
{
    WriteScripts(objects);
    WriteSharedKeys();
    WriteMidi(kMidi, 0);
    WriteMidi(kUsbMidi, 1);
    WriteRs232c();
    WriteWirelessLan();
    WriteTWeavePopup(objects);
    WriteTWeave(kTWeave1, 0);
    WriteTWeave(kTWeave9, tweave::kSourcesPerTab);
    // Source buttons open this popup, and popup writes are checked against the SYSTEM lock.
    SetTWeaveSourcePopup(&m_tweavePopup, &GetSystemLock());
    // REMOTE opens the tab used last, whoever the user is.
    SetSystemPageLayout(ESystemPage::kRemote, [] {
        // The current instance is looked up at each call rather than captured, so the lookup
        // returns nullptr when no CRemoteScreens is current.
        const CRemoteScreens* screens = CRemoteScreens::Get();
        return screens != nullptr ? screens->m_tabs.GetCurrentEntry() : nullptr;
    });
}

CRemoteScreens::~CRemoteScreens()
{
    // Only the current instance clears the global popup and page hooks, so destroying any other
    // instance leaves the registered ones in place.
    if (Get() == this) {
        SetTWeaveSourcePopup(nullptr, nullptr);
        SetSystemPageLayout(ESystemPage::kRemote, nullptr);
    }
}

void CRemoteScreens::WriteScripts(const CLCDDrawObjects& objects)
{
    {
        CHMIDrawScriptBuilder b;
        // The selection box is a 210 by 32 frame with a line inset 2 pixels and an info-coloured
        // fill one pixel inside that line.
        b.FrameDraw(&objects.frameDrawers.dblueB, SRect16{0, 0, 210, 32})
            .FrameIn(kLCDColorLine, SRect16{2, 2, 208, 30})
            .FillIn(kLCDColorInfoBack, SRect16{3, 3, 207, 29})
            .Font(&objects.fonts.font14pl)
            .Colors(kLCDColorText, kLCDColorInfoBack)
            .TextAt(10, 11, "MIDI/RS-232C SEL:")
            .End();
        b.BuildInto(m_selBox);
    }
    {
        CHMIDrawScriptBuilder b;
        // The COMMON title is centred at x 40, half of the 80-wide frame.
        b.FrameDraw(&objects.frameDrawers.blueQB, SRect16{0, 0, 80, 132})
            .Font(&objects.fonts.font14pl)
            .Colors(kLCDColorText, kLCDColorNone)
            .TextFlags(40, 7, "COMMON", kDrawTextCentred)
            .End();
        b.BuildInto(m_common);
    }
    {
        // The eight source cells of a T-WEAVE tab.
        CHMIDrawScriptBuilder b;
        // The grid frames the eight cells. One horizontal line splits the two rows and three
        // vertical lines, 147 apart like the cells, split the four columns.
        b.FrameDraw(&objects.frameDrawers.dblueB, SRect16{110, 58, 701, 359}).Pen(kLCDColorLine).HLine(112, 208, 698);
        for (const S x : {S{258}, S{405}, S{552}}) {
            b.VLine(x, 61, 356);
        }
        b.End();
        b.BuildInto(m_sourceGrid);
    }
    // The grid sits at the origin because its own coordinates are already window positions.
    const SScriptPart selBox{m_selBox.Script(), {29, 66}};
    const SScriptPart common{m_common.Script(), {20, 227}};
    const SScriptPart grid{m_sourceGrid.Script(), {0, 0}};
    // WIRELESS LAN gets no script, so its window bytes stay empty and BeginTab passes null scripts
    // for it.
    WriteTabScript(kMidi, {selBox, common});
    WriteTabScript(kUsbMidi, {common});
    WriteTabScript(kRs232c, {selBox});
    WriteTabScript(kTWeave1, {common, grid});
    WriteTabScript(kTWeave9, {common, grid});
}

// Places each part as a sub-script at its point in one window script, then derives the frame's
// copy from that finished script.
void CRemoteScreens::WriteTabScript(int tab, std::initializer_list<SScriptPart> parts)
{
    STabScripts& scripts = m_scripts[static_cast<std::size_t>(tab)];
    CHMIDrawScriptBuilder b;
    for (const SScriptPart& part : parts) {
        b.SubAt(part.at.x, part.at.y, part.script);
    }
    b.End();
    b.BuildInto(scripts.window);
    WriteWindowScriptForFrame(scripts.frame, scripts.window.Script());
}

// Writes one F-key per tab at indexes 0 to 5, each switching to that tab's layout by its registry
// id, plus CLOSE. Every tab includes this one stream.
void CRemoteScreens::WriteSharedKeys()
{
    CHMILayoutBuilder b;
    for (int tab = 0; tab < kTabCount; ++tab) {
        b.Add<AddLCDFKeyCmd<CLCDFKeyTabOthersG>>(static_cast<U8>(tab), kTabLabels[static_cast<std::size_t>(tab)],
                                                 &SwitchWindowFKeyCallback,
                                                 StreamArgument(m_layouts[static_cast<std::size_t>(tab)]));
    }
    // CLOSE sits at key 7, past the six tab keys.
    b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    b.End();
    b.BuildInto(m_sharedKeys);
}

// Opens two child levels, the window and the frame that covers its client area. EndTab must close
// both, so every tab writer calls the two as a pair around its controls.
void CRemoteScreens::BeginTab(CHMILayoutBuilder& b, int tab)
{
    const STabScripts& scripts = m_scripts[static_cast<std::size_t>(tab)];
    // Empty bytes mean WriteScripts wrote nothing for this tab.
    const bool drawn = !scripts.window.Bytes().empty();
    b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{381}, "REMOTE",
                           drawn ? scripts.window.Script() : static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    // WIRELESS LAN has no cursor memory, so its window gets no focus memory.
    if (tab != kWirelessLan) {
        b.Add<SetWindowFocusMemoryCmd>(&m_cursorMemory[static_cast<std::size_t>(tab)]);
    }
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1},
                              drawn ? scripts.frame.Script() : static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
}

// The first End closes the frame's children. The tab line, memorizer index and keys are then added
// at window level, and End().End() closes the window's children and the stream.
void CRemoteScreens::EndTab(CHMILayoutBuilder& b, int tab)
{
    b.End();
    // The line's first argument is the tab index plus one, for example 3 for kTWeave1.
    b.Add<CLCDPaneTabCurLineG>(static_cast<S>(tab + 1), S{0});
    // Ties this layout to index tab in m_tabs, whose current entry the REMOTE page lookup returns.
    b.Add<SetMemorizerIndexCmd>(&m_tabs, static_cast<U8>(tab));
    b.Include(&m_sharedKeys);
    // Added after the shared keys, so this tab's own index also gets a current-tab key with the
    // same label.
    b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentG>>(static_cast<U8>(tab), kTabLabels[static_cast<std::size_t>(tab)]);
    b.End().End();
    b.BuildInto(m_layouts[static_cast<std::size_t>(tab)]);
}

// The same box-and-dial pair as LevelControl with the same 14, -30 offset. The formatter is a
// member, so it lives as long as the layouts that point to it.
void CRemoteScreens::DeviceId(CHMILayoutBuilder& b)
{
    b.Add<CLCDPaneValueBoxDSV>(S{22}, S{277}, &CUICtrlPrmSys::Create);
    CUICtrlPrmSys::WriteRecord(b, kDeviceId);
    CLCDPaneValueBox::WriteLabels(b, "Dev ID", &m_deviceIdFormatter);
    SystemLock(b);
    b.Add<CLCDCrsDialSP>(S{36}, S{247}, &CUICtrlPrmSys::Create);
    CUICtrlPrmSys::WriteRecord(b, kDeviceId);
    b.Add<LayoutCmdCursorMarginPreset>(kDialFrameStyle);
    SystemLock(b);
}

// port is 0 for MIDI and 1 for USB MIDI and goes into every option address. Only MIDI gets the
// serial port pane and the OUT/THRU box, which shares RECEIVE's top and height.
void CRemoteScreens::WriteMidi(int tab, int port)
{
    CHMILayoutBuilder b;
    BeginTab(b, tab);
    if (tab == kMidi) {
        SerialPortPane(b);
    }
    DeviceId(b);
    // RECEIVE ends at 92 + 105 = 197, leaving 10 before SEND starts at 207.
    OptionBox(b, S{92}, S{105}, "RECEIVE", kReceive, port, kReceiveOptions);
    OptionBox(b, S{207}, S{85}, "SEND", kSend, port, kSendOptions);
    if (tab == kMidi) {
        RadioBox(b, SRect16{379, 92, 130, 105}, "MIDI OUT/THRU", kOutThru, kOutThruRadios);
    }
    EndTab(b, tab);
}

void CRemoteScreens::WriteRs232c()
{
    CHMILayoutBuilder b;
    BeginTab(b, kRs232c);
    SerialPortPane(b);
    // Seven rates fill 24 + 7 * 20 = 164 of the 165-high box.
    RadioBox(b, SRect16{286, 86, 129, 165}, "RS-232C RATE", kRs232cRate, kRateRadios);
    EndTab(b, kRs232c);
}

// An empty tab: only the window, frame, tab line and keys.
void CRemoteScreens::WriteWirelessLan()
{
    CHMILayoutBuilder b;
    BeginTab(b, kWirelessLan);
    EndTab(b, kWirelessLan);
}

// firstSource is 0 or tweave::kSourcesPerTab, so the two tabs cover consecutive source numbers,
// and cell k shows source firstSource + k.
void CRemoteScreens::WriteTWeave(int tab, int firstSource)
{
    CHMILayoutBuilder b;
    BeginTab(b, tab);
    DeviceId(b);
    // The single T-WEAVE on/off button sits above the cells and has no cursor ids.
    b.Add<CLCDCrsColorBtnMwBF>(S{20}, S{12}, SysControl(tweave::kOn), "T-WEAVE", kColorBtnTWeave);
    SystemLock(b);
    for (int k = 0; k < tweave::kSourcesPerTab; ++k) {
        SourceCell(b, kCells[static_cast<std::size_t>(k)], firstSource + k);
    }
    EndTab(b, tab);
}

// Builds the popup that chooses a channel for the current T-WEAVE source. An upper frame shows the
// current assignment, and a lower box holds a NONE radio plus one radio per channel, all bound
// through the same record.
void CRemoteScreens::WriteTWeavePopup(const CLCDDrawObjects& objects)
{
    {
        CHMIDrawScriptBuilder d;
        d.HLineIn(kLCDColorLine, 0, 89, 701)
            .FrameDraw(&objects.frameDrawers.blueS1, SRect16{55, 34, 187, 80})
            .FrameDraw(&objects.frameDrawers.blueS1, SRect16{285, 34, 417, 80})
            .Font(&objects.fonts.font14pl)
            .Colors(kLCDColorText, kLCDColorNone)
            .TextAt(71, 14, "Current Assign")
            .TextAt(248, 14, "Assign TO this T-WEAVE SOURCE")
            .Pen(kLCDColorText)
            .HLine(191, 56, 273)
            .Triangle(SPoint16{274, 50}, SPoint16{274, 62}, SPoint16{280, 56})
            .End();
        d.BuildInto(m_tweavePopupScript);
    }
    // The record names kChannel, but the control this factory creates binds to the current source
    // address when constructed.
    const SHMICtrlRecord source{&CUICtrlPrmSysTargetTWeaveSrc::Create,
                                [](CHMILayoutBuilder& w) { CUICtrlPrmSys::WriteRecord(w, tweave::kChannel); }};
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupSelSrcTWeave>(S{-1}, S{-1}, S{-1}, S{374}, "T-WEAVE SOURCE CHANNEL",
                                    static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    // The same script is drawn by this pane and again by the upper frame.
    b.Add<CHMIPaneScript>(S{0}, S{0}, m_tweavePopupScript.Script());
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{89}, m_tweavePopupScript.Script()).Children();
    // The info and source-number panes sit 3 pixels inside the two frames the script draws at 55,
    // 34 and 285, 34.
    b.Add<CLCDPaneInfoTWeaveSrc>(S{58}, S{37}, S{126}, S{40});
    b.Add<CHMIPaneGen>(S{288}, S{37}, &DrawCurrentSourceNumber, 0);
    b.End();
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{90}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    b.Add<CLCDPaneSelBtnBox>(S{43}, S{8}, S{616}, S{214}, "Select Channel for T-WEAVE SOURCE");
    b.Add<SetSelBtnCaptionPos>(S{192}, S{5});
    b.Children();
    b.Add<CLCDCrsRadioBlue>(S{5}, S{32}, source, "NONE", std::int8_t{tweave::kNone});
    SystemLock(b);
    for (int c = 0; c <= tweave::kLastChannel; ++c) {
        // Channels fill columns of eight, 160 apart. Channel 10 lands at 5 + 160 = 165 across and
        // 52 + 20 * 2 = 92 down, under the NONE radio at 32.
        b.Add<CLCDCrsRadioChNameBox>(static_cast<S>(5 + 160 * (c / 8)), static_cast<S>(52 + 20 * (c % 8)), source,
                                     static_cast<const char*>(nullptr), static_cast<std::int8_t>(c),
                                     std::int8_t{CTargetCh::kCh}, static_cast<std::int8_t>(c));
        SystemLock(b);
    }
    b.End();
    // The first End closes the box's children and this one closes the lower frame's.
    b.End();
    b.Add<CLCDPaneTabCurLineG>(S{1}, S{0});
    // SELECT NONE on key 5 writes kNone through the same lock check as the radios.
    b.Add<AddLCDFKeyCmdrCmd>(U8{5}, "SELECT\rNONE", &SelectNoneTWeaveSource, 0);
    b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    b.End().End();
    b.BuildInto(m_tweavePopup);
}
