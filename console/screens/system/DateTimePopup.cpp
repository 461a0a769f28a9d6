/*
 * Builds the DATE & TIME layout once, in the constructor, and registers it as that system page.
 * Six dial fields edit one static record, and a build-time command refills it from the console
 * clock. The FORMAT radios act on the date-format system parameter. The destructor withdraws the
 * page.
 */
#include "console/screens/system/DateTimePopup.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/params/CUIRtcManager.h"
#include "console/screens/system/PopupFrameScript.h"
#include "console/screens/system/SystemScreen.h"
#include "console/surface/CUICtrlPrm.h"

#include <type_traits>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// On a refresh the dial redraws its whole field: frame and value box.
constexpr std::int16_t kRedrawParent = 0x0100;

// The control word of a field's control and its record, with the field's range.
template <class T>
void FieldControl(CHMILayoutBuilder& b, T* field, int minimum, int maximum)
{
    using Control = std::conditional_t<std::is_same_v<T, std::int16_t>, CHMICtrlShort, CHMICtrlChar>;
    // The limits are cast to the field's type: 2000 to 2099 fits the 16-bit year, and the others
    // fit one byte.
    Control::WriteRecord(b, field, static_cast<T>(minimum), static_cast<T>(maximum));
}

template <class T>
CHMIControl::Factory FieldFactory()
{
    // This must pick the same control class as FieldControl, since the created control reads the
    // record that FieldControl writes.
    return std::is_same_v<T, std::int16_t> ? &CHMICtrlShort::Create : &CHMICtrlChar::Create;
}

template <class T>
void Field(CHMILayoutBuilder& b, S x, S y, const char* label, T* field, int minimum, int maximum)
{
    // The frame holds the dial, and the dial's children hold the value box; both get the same
    // record member, so the box shows what the dial sets.
    b.Add<CLCDPaneBGCFrame>(x, y, CLCDPaneBGC::kParentColor).Children();
    b.Add<CLCDCrsDialSP>(S{5}, S{6}, FieldFactory<T>());
    FieldControl(b, field, minimum, maximum);
    b.Add<LayoutCmdCursorMarginPreset>(lcd_cursor::kDialMarginPreset);
    b.Add<SetCursorFlagsCmd>(kRedrawParent);
    b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&UIValueSteppers().normal1));
    b.Children();
    b.Add<CLCDPaneValueBoxDSH>(S{30}, S{0}, FieldFactory<T>());
    FieldControl(b, field, minimum, maximum);
    CLCDPaneValueBox::WriteLabels(b, label, nullptr);
    b.End();
    b.End();
}

void FormatRadio(CHMILayoutBuilder& b, S y, const char* label, std::int8_t value)
{
    // Each radio gets its own system control on the date-format parameter, plus its own value of
    // 0, 1 or 2.
    const SHMICtrlRecord control{&CUICtrlPrmSys::Create,
                                 [](CHMILayoutBuilder& w) { CUICtrlPrmSys::WriteRecord(w, date_time::kDateFormat); }};
    b.Add<CLCDCrsRadioBlue>(S{5}, y, control, label, value);
}

} // namespace

SDateTimeRecord& DateTimeRecord() noexcept
{
    // One record serves the whole run, created on the first call; every field points into it.
    static SDateTimeRecord record;
    return record;
}

void FillDateTimeRecord(SDateTimeRecord& record)
{
    CUIRtcManager* clock = GetUIRtcManager();
    if (clock == nullptr) {
        return;
    }
    const std::uint64_t packed = clock->GetPackedTime();
    const auto byte = [packed](int n) { return static_cast<std::int8_t>((packed >> (8 * n)) & 0xFF); };
    record.second = byte(0);
    record.minute = byte(1);
    record.hour = byte(2);
    record.day = byte(3);
    // The month byte counts from 0, so 0 becomes 1.
    record.month = static_cast<std::int8_t>(byte(4) + 1);
    // Bits 40 and up hold years since 1900, so 100 gives 2000.
    record.year = static_cast<std::int16_t>(1900 + static_cast<std::int64_t>(packed >> 40));
}

bool DateTimeSetKey(std::intptr_t /*record*/, CHMIFKeyCmdr* /*commander*/) { return true; }

CDateTimePopup::CDateTimePopup(const CLCDDrawObjects& objects) : CurrentInstance(this)
{
    {
        CHMIDrawScriptBuilder d;
        // TIME and DATE headings are centred at x 360, with a bar at y 206 from x 21 to 720
        // between the two rows of fields.
        d.LCDTextStyle()
            .TextFlags(360, 56, "TIME", kDrawTextCentred)
            .TextFlags(360, 218, "DATE", kDrawTextCentred)
            .HBar(&objects.frameDrawers.blueS1, 21, 206, 21 + 699)
            .End();
        d.BuildInto(m_script);
    }
    // The frame's script is derived from the popup's, so m_script must be built first.
    WriteWindowScriptForFrame(m_frameScript, m_script.Script());
    SDateTimeRecord& r = DateTimeRecord();
    CHMILayoutBuilder b;
    b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{381}, "DATE & TIME", m_script.Script()).Children();
    // The record is refilled before any field reads it, so every opening shows the clock.
    b.Add<CallFunctionCmd>([](CHMIPaneStream& /*stream*/, CHMIPane* /*parent*/) {
        FillDateTimeRecord(DateTimeRecord());
    });
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, m_frameScript.Script()).Children();
    // There are three columns at x 164, 314 and 464, with the time row at y 71 and the date row at
    // y 231.
    Field(b, S{164}, S{71}, "HOUR", &r.hour, 0, 23);
    Field(b, S{314}, S{71}, "MINUTE", &r.minute, 0, 59);
    Field(b, S{464}, S{71}, "SECOND", &r.second, 0, 59);
    Field(b, S{164}, S{231}, "YEAR", &r.year, 2000, 2099);
    Field(b, S{314}, S{231}, "MONTH", &r.month, 1, 12);
    Field(b, S{464}, S{231}, "DATE", &r.day, 1, 31);
    b.Add<CLCDPaneSelBtnBox>(S{20}, S{208}, S{115}, S{85}, "FORMAT");
    b.Add<SetSelBtnCaptionPos>(S{24}, S{5});
    b.Children();
    FormatRadio(b, S{23}, "MM/DD/YYYY", 0);
    FormatRadio(b, S{43}, "DD/MM/YYYY", 1);
    FormatRadio(b, S{63}, "YYYY/MM/DD", 2);
    b.End();
    b.End();
    b.Add<AddLCDFKeyCmdrCmd>(U8{5}, "SET", &DateTimeSetKey, 0);
    b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    b.End().End();
    b.BuildInto(m_layout);
    // The lambda asks Get() at lookup time, so the page gives the current popup's layout, or null
    // when there is none.
    SetSystemPageLayout(ESystemPage::kDateTime, [] {
        const CDateTimePopup* popup = Get();
        return popup != nullptr ? popup->GetLayout() : nullptr;
    });
}

CDateTimePopup::~CDateTimePopup()
{
    // A popup that is no longer the current instance leaves the registration in place.
    if (Get() == this) {
        SetSystemPageLayout(ESystemPage::kDateTime, nullptr);
    }
}
