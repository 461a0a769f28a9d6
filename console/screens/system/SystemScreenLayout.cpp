// The SYSTEM screen's and PANEL BLACKOUT's layout streams and draw scripts.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/screens/system/CLCDPaneKeyHandler.h"
#include "console/screens/system/CLCDPaneSystemIconBtn.h"
#include "console/screens/system/CLCDPaneVersionInfo.h"
#include "console/screens/system/CSysDelayUnitFps.h"
#include "console/screens/system/SystemScreen.h"
#include "console/surface/CLCDWinConsoleLock.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUICtrlPrm.h"
#include "console/surface/CUIGlobalKeyHandler.h"

namespace {

using S = std::int16_t;

constexpr std::uint32_t kChMuteAuxMtx = 0x17000002;
constexpr std::uint32_t kChMuteDirect = 0x17000003;
constexpr std::uint32_t kDelayUnit = 0x17000024;
constexpr std::uint32_t kPanelBrightness = 0x17000025;
constexpr std::uint32_t kDisplayBrightness = 0x17000026;
constexpr std::uint32_t kMainExclusive = 0x17000028;
constexpr std::uint32_t kBlackoutEnable = 0x1700002e;
constexpr std::uint32_t kExcludeLayer = 0x1700002f;
constexpr std::uint32_t kExcludeMute = 0x1700012f;
constexpr std::uint32_t kExcludeSolo = 0x1700022f;
constexpr std::uint32_t kExcludeSel = 0x1700032f;
// Also the number of soft-key posters: kIconPresses has one per button.
constexpr int kIconButtons = 8;
constexpr int kIconPitch = 78;

// A system-store control over the address, of the given kind.
SHMICtrlRecord SysControl(std::uint32_t address, CHMIControl::Factory factory = &CUICtrlPrmSys::Create)
{
    // The record captures the address; the factory's control reads it back from the record.
    return {factory, [address](CHMILayoutBuilder& b) { CUICtrlPrmSys::WriteRecord(b, address); }};
}

// The SYSTEM right on the control just built.
void SystemLock(CHMILayoutBuilder& b) { b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&GetSystemLock())); }

void Radio(CHMILayoutBuilder& b, S x, S y, const SHMICtrlRecord& control, const char* label, std::int8_t value)
{
    b.Add<CLCDCrsRadioBlue>(x, y, control, label, value);
    // The lock command acts on the control just added, so it must follow the Add directly.
    SystemLock(b);
}

void SelButton(CHMILayoutBuilder& b, S x, S y, std::uint32_t address, const char* label)
{
    b.Add<CLCDCrsSelBtnBlue>(x, y, SysControl(address), label);
    SystemLock(b);
}

// A soft key's icon posts that soft key's code, so it runs exactly what the key runs.
template <int Key>
bool PostSoftKey()
{
    // Posting the code sends the icon's press through the same handling as the soft key; without
    // an HMI task the press is left unhandled.
    if (CHMITask* task = GetHMITask(); task != nullptr) {
        task->PostKey(Key);
        return true;
    }
    return false;
}

// One instantiation per key gives each entry a plain function pointer, which a capturing lambda
// could not provide.
template <int... Keys>
constexpr std::array<CLCDPaneSystemIconBtn::PressCallback, sizeof...(Keys)> SoftKeyPosters(
    std::integer_sequence<int, Keys...>)
{
    return {&PostSoftKey<Keys>...};
}
// kIconPresses[i] is &PostSoftKey<i> for i from 0 to 7.
constexpr auto kIconPresses = SoftKeyPosters(std::make_integer_sequence<int, kIconButtons>{});

void SamplingFreqBox(CHMILayoutBuilder& b)
{
    b.Add<CLCDPaneSelBtnBox>(S{19}, S{119}, S{181}, S{65}, "SAMPLING FREQ").Children();
    for (const auto& [y, label, value] : {std::tuple<S, const char*, std::int8_t>{24, "48 kHz", 0},
                                          std::tuple<S, const char*, std::int8_t>{44, "44.1 kHz", 1}}) {
        // Both radios share the sampling-frequency address with values 0 (48 kHz) and 1 (44.1
        // kHz); they use the dummy control kind, and the change callback opens the SET
        // confirmation, whose answer writes the value.
        Radio(b, S{5}, y, SysControl(system_screen::kSamplingFrequency, &CUICtrlPrmSysDummy::Create), label, value);
        // Acts on the radio just added, after its lock.
        b.Add<SetCtrlChangedCallbackCmd>(&ConfirmSamplingFrequency);
    }
    b.End();
}

void ChMuteBox(CHMILayoutBuilder& b)
{
    b.Add<CLCDPaneSelBtnBox>(S{19}, S{188}, S{181}, S{65}, "CH-MUTE OPTION").Children();
    SelButton(b, S{5}, S{24}, kChMuteAuxMtx, "Mutes AUX/MTX SENDS");
    SelButton(b, S{5}, S{44}, kChMuteDirect, "Mutes DIRECT OUTS");
    b.End();
}

void DelayUnitBox(CHMILayoutBuilder& b)
{
    b.Add<CLCDPaneSelBtnBox>(S{204}, S{119}, S{141}, S{134}, "DELAY UNIT").Children();
    // All five radios share the delay-unit address, each with its own value: ms 0, Meter 2, Feet
    // 3, Frame 4, Sample -1.
    Radio(b, S{5}, S{24}, SysControl(kDelayUnit), "ms", 0);
    Radio(b, S{5}, S{44}, SysControl(kDelayUnit), "Feet", 3);
    Radio(b, S{5}, S{64}, SysControl(kDelayUnit), "Meter", 2);
    // The Frame radio is its own kind, locked by the SystemLock that follows it.
    b.Add<CSysCrsRadioDelayUnitFps>(S{5}, S{84}, SysControl(kDelayUnit), "Frame", std::int8_t{4});
    SystemLock(b);
    // The frame-rate value box beside it: its record and size are written right after the Add,
    // then it gets the lock.
    b.Add<CSysCrsVBoxDelayUnitFps>(S{72}, S{83}, &CSysCtrlDelayUnitFps::Create);
    CUICtrlPrmSys::WriteRecord(b, kDelayUnit);
    CLCDPaneValueBoxSqr::WriteSize(b, S{65}, S{18}, nullptr);
    SystemLock(b);
    Radio(b, S{5}, S{104}, SysControl(kDelayUnit), "Sample", -1);
    b.End();
}

void MainOptionBox(CHMILayoutBuilder& b)
{
    b.Add<CLCDPaneSelBtnBox>(S{404}, S{188}, S{239}, S{65}, "MAIN OPTION").Children();
    SelButton(b, S{5}, S{24}, kMainExclusive, "Mutually Exclusive LR/C Assign");
    b.End();
}

// One brightness column: frame, value box, dial (no lock: every user may change it).
void BrightnessColumn(CHMILayoutBuilder& b, S x, std::uint32_t address, const char* label)
{
    // The value box and the dial are bound to the same address; the box sits 35 and the dial 5
    // pixels into the 120-wide frame.
    b.Add<CLCDPaneFrameVBoxDSH>(x, S{26}, S{120}, S{42});
    b.Add<CLCDPaneValueBoxDSH>(static_cast<S>(x + 35), S{32}, &CUICtrlPrmSys::Create);
    CUICtrlPrmSys::WriteRecord(b, address);
    CLCDPaneValueBox::WriteLabels(b, label, nullptr);
    b.Add<CLCDCrsDialSP>(static_cast<S>(x + 5), S{32}, &CUICtrlPrmSys::Create);
    CUICtrlPrmSys::WriteRecord(b, address);
    // The margin preset acts on the dial just added.
    b.Add<LayoutCmdCursorMarginPreset>(lcd_cursor::kDialMarginPreset);
}

void SoftKeys(CHMILayoutBuilder& b)
{
    const auto page = [](ESystemPage p) { return static_cast<std::int32_t>(p); };
    // INIT, LOAD/SAVE and DATE TIME check the SYSTEM right first; ZIRA CONFIG, REMOTE and USB
    // MEMORY open without it; SYSTEM UPDATE and LOCK CONSOLE have their own callbacks.
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{0}, "INIT", &OpenUnlessSystemLocked, page(ESystemPage::kInitialize));
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{1}, "ZIRA\rCONFIG", &OpenSystemPageFKeyCallback,
                             page(ESystemPage::kZiraConfig));
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{2}, "LOAD/\rSAVE", &OpenUnlessSystemLocked, page(ESystemPage::kLoadSave));
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{3}, "REMOTE", &OpenSystemPageFKeyCallback, page(ESystemPage::kRemote));
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{4}, "DATE\rTIME", &OpenUnlessSystemLocked, page(ESystemPage::kDateTime));
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{5}, "USB\rMEMORY", &OpenSystemPageFKeyCallback,
                             page(ESystemPage::kUsbMemory));
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{6}, "SYSTEM\rUPDATE", &SystemUpdateKey, page(ESystemPage::kSystemUpdate));
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "LOCK\rCONSOLE", &LockConsoleFKeyCallback, 0);
}

} // namespace

CSystemScreens::CSystemScreens(const CLCDDrawObjects& objects) : CurrentInstance(this)
{
    // The scripts come first because the layout refers to them; the key handler comes last and is
    // given the finished layout's address.
    WriteScripts(objects);
    WriteSystemLayout();
    WritePanelBlackoutLayout();
    m_systemKey = std::make_unique<CUIScrKeyHandler>(system_screen::kScreenKey, &m_system);
}

CSystemScreens::~CSystemScreens() = default;

void CSystemScreens::WriteScripts(const CLCDDrawObjects& objects)
{
    const SLCDFrameDrawers& frames = objects.frameDrawers;
    {
        CHMIDrawScriptBuilder b;
        // The outer frame starts 2 pixels outside its pane.
        b.FrameDraw(&frames.blueQB, SRect16{-2, -2, 690, 259}).End();
        b.BuildInto(m_outerFrame);
    }
    {
        CHMIDrawScriptBuilder b;
        // Three nested rectangles, one pixel inward each: the frame to 332 by 107, the line from
        // 2, the fill from 3.
        b.FrameDraw(&frames.dblueB, SRect16{0, 0, 332, 107})
            .FrameIn(kLCDColorLine, SRect16{2, 2, 330, 105})
            .FillIn(kLCDColorInfoBack, SRect16{3, 3, 329, 104})
            .End();
        b.BuildInto(m_infoFrame);
    }
    {
        CHMIDrawScriptBuilder b;
        // The band is 239 wide, so the title centred at 119 sits over the join of the two 120-wide
        // columns placed at 0 and 119.
        b.FillIn(kLCDColorBandBack, SRect16{0, 0, 239, 20})
            .Colors(kLCDColorText, kLCDColorNone)
            .Font(&objects.fonts.font14pl)
            .TextFlags(119, 5, "BRIGHTNESS", kDrawTextCentred)
            .End();
        b.BuildInto(m_brightness);
    }
    {
        CHMIDrawScriptBuilder b;
        // A frame around the whole bar, then one frame per button.
        b.FrameDraw(&frames.blueS1, SRect16{-2, -2, 625, 78});
        for (int i = 0; i < kIconButtons; ++i) {
            const auto left = static_cast<S>(kIconPitch * i);
            b.FrameDraw(&frames.dblueB, SRect16{left, 0, static_cast<S>(left + 77), 76});
        }
        for (int i = 1; i < kIconButtons; ++i) {
            // Each button frame is 77 wide on a pitch of 78, so the line at 78 * i - 1 falls in
            // the gap before button i: for i = 3 at 233, just before button 3 starts at 234.
            b.VLineIn(kLCDColorLine, static_cast<S>(kIconPitch * i - 1), 0, 76);
        }
        b.End();
        b.BuildInto(m_iconBar);
    }
}

void CSystemScreens::WriteSystemLayout()
{
    CHMILayoutBuilder b;
    // The screen has no draw script of its own; its key callback handles SHIFT+F2 and SHIFT+F7,
    // and it keeps its focus in the instance's focus memory.
    b.Add<CLCDScreen>("SYSTEM", static_cast<const SHMIDrawScript*>(nullptr));
    b.Add<SetWindowKeyCallbackCmd>(&OnSystemScreenRequest);
    b.Add<SetWindowLedCmd>(system_screen::kScreenLed);
    b.Add<SetScreenKeyCmd>(system_screen::kScreenKey);
    b.Add<SetWindowFocusMemoryCmd>(&m_focusMemory);
    b.Children();

    b.Add<CHMIPaneScript>(S{16}, S{17}, m_outerFrame.Script()).Children();
    // The info frame nests inside the outer frame; icon 0 has no press callback, and the version
    // info sits beside it.
    b.Add<CHMIPaneScript>(S{16}, S{7}, m_infoFrame.Script()).Children();
    b.Add<CLCDPaneSystemIconBtn>(S{10}, S{9}, std::uint8_t{0}, nullptr);
    b.Add<CLCDPaneVersionInfo>(S{120}, S{9}, S{204}, S{84});
    b.End();
    // The four option boxes also sit inside the outer frame, which the End after them closes.
    SamplingFreqBox(b);
    ChMuteBox(b);
    DelayUnitBox(b);
    MainOptionBox(b);
    b.End();

    b.Add<CHMIPaneScript>(S{420}, S{47}, m_brightness.Script()).Children();
    BrightnessColumn(b, S{0}, kPanelBrightness, "PANEL");
    // SHIFT+ENTER inside the brightness band opens PANEL BLACKOUT.
    b.Add<CLCDPaneKeyHandler>(S{0}, S{0}, system_screen::kShiftEnter, &OpenPanelBlackoutPopup);
    BrightnessColumn(b, S{119}, kDisplayBrightness, "DISPLAY");
    b.End();

    b.Add<CHMIPaneScript>(S{8}, S{290}, m_iconBar.Script()).Children();
    for (int i = 0; i < kIconButtons; ++i) {
        // Button i shows icon i + 2 at x = 7 + 78 i and posts key i: button 0 shows icon 2 and
        // posts the INIT key.
        b.Add<CLCDPaneSystemIconBtn>(static_cast<S>(7 + kIconPitch * i), S{6}, static_cast<std::uint8_t>(2 + i),
                                     kIconPresses[static_cast<std::size_t>(i)]);
    }
    b.End();

    // The soft keys belong to the screen itself, outside the panes.
    SoftKeys(b);
    b.End().End();
    b.BuildInto(m_system);
}

void CSystemScreens::WritePanelBlackoutLayout()
{
    CHMILayoutBuilder b;
    // A popup 184 high with the four exclude buttons in one box.
    b.Add<CLCDWindowPopupX>(S{-1}, S{-1}, S{-1}, S{184}, "PANEL BLACKOUT", static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    b.Add<CLCDPaneSelBtnBox>(S{270}, S{15}, S{161}, S{105}, "EXCLUDE OPTION").Children();
    SelButton(b, S{5}, S{24}, kExcludeLayer, "Layer buttons");
    SelButton(b, S{5}, S{44}, kExcludeSel, "[SEL] buttons");
    SelButton(b, S{5}, S{64}, kExcludeSolo, "[SOLO] buttons");
    SelButton(b, S{5}, S{84}, kExcludeMute, "[MUTE] buttons");
    b.End().End();
    // Soft key 0 is itself a control on the blackout-enable address; the SystemLock after it locks
    // that key.
    b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(std::uint8_t{0}, std::type_identity<CUICtrlPrmSys>{}, "ENABLE",
                                          kBlackoutEnable);
    SystemLock(b);
    // Soft key 7 closes the popup.
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    b.End().End();
    b.BuildInto(m_panelBlackout);
}
