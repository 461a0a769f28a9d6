#include "console/screens/kp9/ZKT09SourceLevPan.h"

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/LCDFKeyTables.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "console/screens/kp9/ZKT09SourceLevPanActions.h"

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

constinit CZKT09SourceLevPanScreens* g_levPanScreens = nullptr;

constexpr S kLevPanWindowHeight = 381;
constexpr const SHMIDrawScript* kLevPanNoScript = nullptr;

// The captions of the rows AUX, PAN, LEVEL and GROUP, at their text rows.
struct SLevPanCaption {
    int y;
    const char* text;
};
constexpr std::array<SLevPanCaption, 4> kLevPanCaptions{{{31, "AUX"}, {103, "PAN"}, {160, "LEVEL"}, {213, "GROUP"}}};

const CHMILayout* LevPanPage()
{
    const CZKT09SourceLevPanScreens* screens = CZKT09SourceLevPanScreens::Get();
    return screens != nullptr ? screens->GetListLayout() : nullptr;
}

} // namespace

CHMIPane* CLCDWinPopupZKT09ChListFader::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupZKT09ChListFader>(stream);
    window->Build();
    return window.release();
}

void CLCDPaneZKT09ChStripFrame::DrawFrame(CHMIGraphPort& port)
{
    CLCDPaneFrameBlueSi2::DrawFrame(port);
    using namespace kp9_levpan;
    const SRect16 size = GetSizeRect();
    const int left = size.left + 3;
    const int top = size.top + 3;
    const int right = size.right - 3;
    const int bottom = size.bottom - 3;
    const int strips = left + kCaptionWidth;
    SetLCDPaneTextStyle(port);
    port.SetColors(kp9::kPen, kCaptionBack);
    port.EraseRectXY(left, top, strips, bottom);
    for (const SLevPanCaption& caption : kLevPanCaptions) {
        port.MoveTo(left + kCaptionWidth / 2, top + caption.y);
        port.DrawStringCentered(caption.text);
    }
    port.SetColors(kStripBack, kStripBack);
    port.FillRectXY(strips, top + 29, right, top + 209);
    port.SetColors(0, 0);
    port.FillRectXY(strips, top + 15, right, top + 16);
    for (const SStripRow& row : kStripRows) port.FillRectXY(left, top + row.y - 2, right, top + row.y);
    port.FillRectXY(strips - 2, top, strips, bottom);
    for (int bar = 1; bar < kVisibleColumns; ++bar) {
        const int x = strips + kColumnWidth * bar - 1;
        port.FillRectXY(x, top, x + 3, bottom);
    }
}

struct CZKT09SourceLevPanScreens::SData {
    CHMILayout list;
    CHMIDrawScriptData hint;

    void WriteHint()
    {
        CHMIDrawScriptBuilder d;
        d.LCDTextStyle().Colors(kp9::kPen, kp9_levpan::kCaptionBack).Erase(SRect16{0, 0, 186, 37});
        d.TextAt(4, 5, "[SHIFT] + [").TextAt(84, 5, "] / [");
        d.Triangle(SPoint16{78, 10}, SPoint16{83, 6}, SPoint16{83, 14});
        d.Triangle(SPoint16{119, 10}, SPoint16{115, 6}, SPoint16{115, 14});
        d.TextAt(120, 5, "]").TextAt(4, 22, "Move cursor in 16ch step");
        d.End();
        d.BuildInto(hint);
    }

    static void WriteFKeys(CHMILayoutBuilder& b)
    {
        b.Add<AddLCDFKeyCmdrCmd>(U8{6}, "RESET", &kp9_levpan::ConfirmSourceReset, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    }

    void WriteList()
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupZKT09ChListFader>(S{-1}, S{-1}, S{-1}, kLevPanWindowHeight, "KP-9 SOURCE LEV/PAN",
                                            kLevPanNoScript)
            .Children();
        b.Add<CHMIPaneScript>(S{13}, S{13}, hint.Script());
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{65}, S{-1}, S{-1}, kLevPanNoScript).Children();
        b.Add<CLCDPaneZKT09ChStripFrame>(S{2}, S{7}, S{696}, S{232}, kLevPanNoScript);
        b.End();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{64}, kLevPanNoScript).Children();
        if (const CZKT09UnitBox* box = CZKT09UnitBox::Get(); box != nullptr) b.Include(box->GetLayout());
        b.End();
        b.Add<CLCDPaneTabCurLineG>(S{1}, S{0});
        WriteFKeys(b);
        b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentG>>(U8{0}, "SOURCE\rLAYOUT");
        b.End().End();
        b.BuildInto(list);
    }
};

CZKT09SourceLevPanScreens::CZKT09SourceLevPanScreens() : m_data(std::make_unique<SData>())
{
    m_data->WriteHint();
    m_data->WriteList();
    g_levPanScreens = this;
    SetZKT09SetupPageLayout(EZKT09SetupPage::kSourceLevPan, &LevPanPage);
}

CZKT09SourceLevPanScreens::~CZKT09SourceLevPanScreens()
{
    SetZKT09SetupPageLayout(EZKT09SetupPage::kSourceLevPan, nullptr);
    if (g_levPanScreens == this) g_levPanScreens = nullptr;
}

CZKT09SourceLevPanScreens* CZKT09SourceLevPanScreens::Get() noexcept { return g_levPanScreens; }

const CHMILayout* CZKT09SourceLevPanScreens::GetListLayout() const noexcept { return &m_data->list; }
