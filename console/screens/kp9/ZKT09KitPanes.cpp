/*
 * Implements the KP-9 panes, popups and soft keys that follow the selected unit. Most of them
 * register with the target server as listeners when they are built, then rebind a parameter watch
 * or redraw when the target changes. The name panes bind a name listener to unit parameter (0, 0).
 * The switch soft keys flip a parameter of the selected unit between the ends of its range through
 * the current store, then rebuild the soft keys. The unit box builds its scripts first and then a
 * layout of number, mute icon and name, which windows include.
 */
#include "console/screens/kp9/ZKT09KitPanes.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/params/CPrmRW.h"
#include "console/screens/kp9/ZKT09Controls.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09Manager.h"

#include <array>
#include <memory>

// ---- the popup of one unit ---------------------------------------------------------------------

namespace {

// Every pane in this file reaches the target server through this one call.
CTargetZKT09Server* SelZKT09Server() { return GetTargetZKT09Server(); }

} // namespace

// The port and unit are taken once, at construction, so CloseIfUnitGone keeps checking the unit
// the popup opened for even after the target moves.
CLCDWinPopupSelZKT09::CLCDWinPopupSelZKT09(CDataStream& stream)
    : CLCDWindowPopupX(stream), CTargetZKT09Listener(SelZKT09Server()), CUIZIRAStatusListener(this),
      m_port(SelZKT09Server() != nullptr ? SelZKT09Server()->GetPort() : -1), m_unit(SelZKT09Server() != nullptr ? SelZKT09Server()->GetUnit() : -1)
{
}

CHMIPane* CLCDWinPopupSelZKT09::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // Build runs while the unique_ptr still owns the window, so a throw from Build frees it;
    // release then hands ownership to the caller.
    auto window = std::make_unique<CLCDWinPopupSelZKT09>(stream);
    window->Build();
    return window.release();
}

// Answers false while the unit is still listed, else whatever RequestClose answers. A popup opened
// with no unit (port or unit -1) closes at its first check.
bool CLCDWinPopupSelZKT09::CloseIfUnitGone()
{
    if (m_port >= 0 && m_unit >= 0 && CTargetZKT09List(m_port).GetRowOf(m_unit) >= 0) return false;
    return RequestClose();
}

void CLCDWinPopupSelZKT09::OnZiraPortChanged(std::int32_t /*port*/)
{
    // Checks only while the server's selected port is the popup's own port; the port argument is
    // not used.
    if (SelZKT09Server() != nullptr && SelZKT09Server()->GetPort() == m_port) (void)CloseIfUnitGone();
}

// ---- number and name -------------------------------------------------------------------------

CLCDPaneZKT09NumberNameC::CLCDPaneZKT09NumberNameC(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    // The stream's position is the centre of the top edge.
    const SRect16 at = GetRect();
    // Shifts left by half the width, so the x read from the stream ends up at the centre.
    MoveTo(static_cast<std::int16_t>(at.left - kHalfWidth), at.top);
    SetSize(2 * kHalfWidth, kHeight);
}

void CLCDPaneZKT09NumberNameC::ShowUnit(int port, int unit)
{
    // A reference cannot forget its unit: the flag says whether it holds one.
    m_shown = port >= 0 && unit >= 0 && m_target.SetPortAndUnit(port, unit);
    // Without a unit, the name listener is unbound so it stops following the previous unit.
    if (!m_shown) {
        m_name.Unbind();
    } else {
        (void)m_name.BindAddress(m_target.MakeUnitPrmAddress(0, 0));
    }
    RequestRedraw();
}

void CLCDPaneZKT09NumberNameC::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorText, kLCDColorListBack);
    port.EraseRect(GetSizeRect());
    if (!m_shown) return;
    // The row is looked up on every draw, so a unit that drops out of its list draws nothing after
    // the erase.
    const int row = CTargetZKT09List(m_target.GetPort()).GetRowOfTarget(m_target);
    if (row < 0) return;
    // Two digits start 8 pixels left of the centre and three digits 12 pixels left, which centres
    // the number; the name is centred under it at kNameY.
    port.MoveTo(kHalfWidth - (row + 1 < 100 ? 8 : 12), 0);
    port.DrawString(ZKT09ListNumberText(row).c_str());
    std::array<char, 9> name{};
    m_name.GetName(name.data());
    port.MoveTo(kHalfWidth, kNameY);
    port.DrawStringCentered(name.data());
}

CLCDPaneSelZKT09NumberNameC::CLCDPaneSelZKT09NumberNameC(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneZKT09NumberNameC(stream, parent), CTargetZKT09Listener(SelZKT09Server()), CUIZIRAStatusListener(this)
{
    // Binds at once, so the pane shows the current unit without waiting for a change.
    OnTargetChanged();
}

void CLCDPaneSelZKT09NumberNameC::OnTargetChanged()
{
    const CTargetZKT09Server* server = SelZKT09Server();
    ShowUnit(server != nullptr ? server->GetPort() : -1, server != nullptr ? server->GetUnit() : -1);
}

// ---- soft keys -------------------------------------------------------------------------------

bool CLCDFKeyCmdrArrow::ArrowOrigin(std::intptr_t argument, SPoint16& at) noexcept
{
    // Offsets of the arrow inside the key's rectangle. Any other argument draws no arrow, and Draw
    // then keeps only the base drawing.
    if (argument == kLeft) {
        at = {12, 21};
        return true;
    }
    if (argument == kRight) {
        at = {60, 21};
        return true;
    }
    return false;
}

void CLCDFKeyCmdrArrow::Draw(CHMIGraphPort& port, const SRect16& rect)
{
    CLCDFKeyCmdr::Draw(port, rect);
    SPoint16 at{};
    if (!ArrowOrigin(GetArgument(), at)) return;
    // A solid triangle pointing out of the key's label.
    port.SetColors(static_cast<std::uint8_t>(GetLabelPen()), 0);
    const int x = rect.left + at.x;
    const int y = rect.top + at.y;
    // Draws the triangle as kArrowWidth columns, each one pixel wide, whose span grows by one row
    // above and one below from column to column. For kLeft, i counts from x, so the narrow tip is
    // at the left. For kRight, the columns run backwards, so the tip is at the right.
    for (int i = 0; i < kArrowWidth; ++i) {
        const int column = GetArgument() == kLeft ? x + i : x + kArrowWidth - 1 - i;
        port.FillRectXY(column, y + kArrowWidth - 1 - i, column + 1, y + kArrowWidth + i);
    }
}

CLCDFKeyCmdrZKT09Switch::CLCDFKeyCmdrZKT09Switch(CDataStream& stream)
    : CLCDFKeyCmdr(stream), m_address(HMIReadU32(stream))
{
}

void CLCDFKeyCmdrZKT09Switch::WriteRecord(CHMILayoutBuilder& builder, const char* label, prm::Address address)
{
    // Writes the base record with no callback, then the address as a U32, the order in which the
    // stream constructor reads it back.
    CHMIFKeyCmdr::WriteRecord(builder, label, nullptr, 0);
    builder.U32(address);
}

void CLCDFKeyCmdrZKT09Switch::Rebuild() { RebuildZKT09FKeys(*this); }

// m_watch follows the selected unit's copy of the address so that its changes reach this key;
// OnTargetChanged binds it again.
CLCDFKeyCmdrSelZKT09Prm::CLCDFKeyCmdrSelZKT09Prm(CDataStream& stream)
    : CLCDFKeyCmdrZKT09Switch(stream), CTargetZKT09Listener(SelZKT09Server())
{
    (void)m_watch.BindAddress(SelectedAddress());
}

prm::Address CLCDFKeyCmdrSelZKT09Prm::SelectedAddress() const
{
    const CTargetZKT09Server* server = SelZKT09Server();
    // Without a selected port and unit, the record's address is used as written.
    if (server == nullptr || server->GetPort() < 0 || server->GetUnit() < 0) return GetAddress();
    return ZKT09OnUnit(GetAddress(), server->GetPort(), server->GetUnit());
}

bool CLCDFKeyCmdrSelZKT09Prm::IsOn() const
{
    CPrmRW& store = GetCurZKT09PrmRW();
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    const prm::Address address = SelectedAddress();
    return store.GetRange(address, minimum, maximum) && store.Get(address) == maximum;
}

// Toggles the parameter: a value at its maximum goes to the minimum, and any other value, a middle
// one included, goes to the maximum. Answers false without a selected unit or a readable range.
// The base Execute result is ignored, and the soft keys are rebuilt to show the new state.
bool CLCDFKeyCmdrSelZKT09Prm::Execute()
{
    const CTargetZKT09Server* server = SelZKT09Server();
    if (server == nullptr || server->GetUnit() < 0) return false;
    CPrmRW& store = GetCurZKT09PrmRW();
    const prm::Address address = SelectedAddress();
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    if (!store.GetRange(address, minimum, maximum)) return false;
    (void)store.SetClamped(address, store.Get(address) == maximum ? minimum : maximum);
    (void)CLCDFKeyCmdr::Execute();
    Rebuild();
    return true;
}

void CLCDFKeyCmdrSelZKT09Prm::OnTargetChanged()
{
    (void)m_watch.BindAddress(SelectedAddress());
    Rebuild();
}

// ---- the selected unit's name, icon and script ---------------------------------------------------

bool IsSelectedZKT09UnitListed()
{
    // The icon and script panes use this to blank themselves while the selected unit is not in its
    // port's list.
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    return server != nullptr && server->GetPort() >= 0 && server->GetUnit() >= 0 &&
           CTargetZKT09List(server->GetPort()).GetRowOfTarget(*server) >= 0;
}

CLCDPaneSelZKT09Name::CLCDPaneSelZKT09Name(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CLCDMouseCommander(this), CTargetZKT09Listener(GetTargetZKT09Server())
{
    SetSize(kWidth, kHeight);
    OnTargetChanged();
}

void CLCDPaneSelZKT09Name::OnTargetChanged()
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    // Binds to the selected unit's name, or unbinds when no port or unit is selected, then
    // redraws.
    if (server != nullptr && server->GetPort() >= 0 && server->GetUnit() >= 0) {
        (void)m_name.BindAddress(server->MakeUnitPrmAddress(0, 0));
    } else {
        m_name.Unbind();
    }
    RequestRedraw();
}

std::string CLCDPaneSelZKT09Name::GetName() const
{
    std::array<char, 9> name{};
    m_name.GetName(name.data());
    // Keeps the characters up to the first NUL, unlike ZKT09NameText, which skips NULs and keeps
    // what follows them.
    return name.data();
}

void CLCDPaneSelZKT09Name::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorText, kLCDColorListBack);
    port.EraseRect(GetSizeRect());
    port.MoveTo(0, 0);
    port.DrawString(GetName().c_str());
}

bool CLCDPaneSelZKT09Name::ButtonDown(int /*button*/, SPoint16 /*local*/)
{
    // The click is consumed even while offline. When online, it opens the name edit page over this
    // pane's root window.
    if (!IsZKT09LinkOnline()) return true;
    (void)OpenZKT09Page(EZKT09Page::kUnitNameEdit, dynamic_cast<CHMIWindow*>(GetRoot()));
    return true;
}

CLCDPaneSelZKT09Icon::CLCDPaneSelZKT09Icon(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CTargetZKT09Listener(GetTargetZKT09Server()), CUIZIRAStatusListener(this)
{
    SetSize(kp9::kIconWidth, kp9::kIconRows);
}

void CLCDPaneSelZKT09Icon::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorListBack, kLCDColorListBack);
    port.EraseRect(GetSizeRect());
    const CZKT09Screens* screens = CZKT09Screens::Get();
    // Blank without CZKT09Screens or while the selected unit is not listed.
    if (screens == nullptr || !IsSelectedZKT09UnitListed()) return;
    port.MoveTo(0, 0);
    // Draws only rows 0 to kIconRows, the first of the icon's two pictures.
    port.DrawImageRows(screens->UnitIcon().bytes.data(), 0, kp9::kIconRows);
}

CLCDPaneSelZKT09Script::CLCDPaneSelZKT09Script(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CTargetZKT09Listener(GetTargetZKT09Server()), CUIZIRAStatusListener(this),
      m_script(HMIReadRef<const SHMIDrawScript>(stream))
{
}

void CLCDPaneSelZKT09Script::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::int16_t width, std::int16_t height, const SHMIDrawScript* script)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.Ref(script);
}

void CLCDPaneSelZKT09Script::DrawSelf(CHMIGraphPort& port)
{
    // The script runs only for a listed selected unit; any other case erases the pane.
    if (m_script != nullptr && IsSelectedZKT09UnitListed()) {
        RunHMIDrawScript(*m_script, port);
        return;
    }
    port.SetColors(kLCDColorListBack, kLCDColorListBack);
    port.EraseRect(GetSizeRect());
}

// ---- the engineer's monitor's popup -----------------------------------------------------------

CLCDWinPopupEngMonZKT09::CLCDWinPopupEngMonZKT09(CDataStream& stream) : CLCDWindowPopupX(stream)
{
    (void)m_watch.BindAddress(kp9::kEngMonUnit);
}

CHMIPane* CLCDWinPopupEngMonZKT09::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupEngMonZKT09>(stream);
    window->Build();
    return window.release();
}

CLCDPaneZKT09ListScrollBar::CLCDPaneZKT09ListScrollBar(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneScrollBarVwF(stream, parent), CTargetZKT09Listener(GetTargetZKT09Server()), CUIZIRAStatusListener(this)
{
}

// ---- the icon switch ----------------------------------------------------------------------------

namespace {

// Null without CZKT09Screens, so an icon built before that instance has no image.
const SHMIPackedImage* UnitIconImage()
{
    const CZKT09Screens* screens = CZKT09Screens::Get();
    return screens != nullptr ? &screens->UnitIcon() : nullptr;
}

} // namespace

CLCDPaneZKT09Icon::CLCDPaneZKT09Icon(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneVImgBtn(stream, parent, UnitIconImage(), 2)
{
}

void CLCDPaneZKT09Icon::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneVImgBtn::ReadProperties(stream);
    // The size is set after the properties are read, so the icon keeps 43 x 26 whatever the stream
    // held.
    SetSize(kp9::kIconWidth, kp9::kIconRows);
}

int CLCDPaneZKT09Icon::GetImageIndex()
{
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    GetIndexRange(lo, hi);
    // Picture 1 when there is a control whose value index is not the low end of its range. Picture
    // 0 without a control or at the low end.
    return GetControl() != nullptr && GetValueIndex() != lo ? 1 : 0;
}

bool CLCDPaneZKT09Icon::Press()
{
    // A press while offline changes nothing and answers false.
    if (!IsZKT09LinkOnline()) return false;
    return PressToggleLow();
}

// ---- the unit box and the list headings -----------------------------------------------------------

namespace {

} // namespace

// The scripts, the heading scripts handed out through the getters, and the layout, all kept at
// fixed addresses behind m_data.
struct CZKT09UnitBox::SData {
    CHMIDrawScriptData line;
    CHMIDrawScriptData box;
    CHMIDrawScriptData heading;
    CHMIDrawScriptData headingShort;
    CHMILayout layout;

    // line and box are drawn by the layout; heading and headingShort are returned only through
    // GetHeading and GetHeadingShort.
    void WriteScripts()
    {
        {
            CHMIDrawScriptBuilder d;
            d.HLineIn(kLCDColorLine, 0, 64, 701).End();
            d.BuildInto(line);
        }
        {
            CHMIDrawScriptBuilder d;
            d.LCDTextStyle().Colors(kLCDColorText, kLCDColorGrid);
            d.Frame(SRect16{2, 2, 209, 48}).Fill(SRect16{4, 19, 207, 46}).Erase(SRect16{3, 3, 208, 19});
            d.VLine(39, 3, 18).VLine(115, 3, 18);
            d.Pen(kLCDColorGrid).VLine(3, 19, 46).VLine(39, 19, 45).VLine(115, 19, 45).VLine(207, 19, 46);
            d.HLine(3, 46, 207);
            d.Pen(kLCDColorText).TextAt(12, 6, "NO.").TextAt(126, 6, "UNIT NAME").End();
            d.BuildInto(box);
        }
        {
            CHMIDrawScriptBuilder d;
            d.LCDTextStyle().Colors(kLCDColorText, kLCDColorGrid);
            d.TextAt(8, 10, "NO.").TextAt(122, 10, "UNIT NAME").TextAt(226, 2, "MEMORY");
            d.TextAt(218, 17, "NO.").TextAt(260, 17, "SAFE").TextAt(308, 10, "MUTE");
            d.Pen(kLCDColorLine);
            for (const std::int16_t x : {std::int16_t{35}, std::int16_t{111}, std::int16_t{203}, std::int16_t{301}}) {
                d.VLine(x, 0, 28);
            }
            d.VLine(252, 15, 28).HLine(204, 14, 300).End();
            d.BuildInto(heading);
        }
        {
            CHMIDrawScriptBuilder d;
            d.LCDTextStyle().Pen(kLCDColorText).TextAt(12, 6, "NO.").TextAt(126, 6, "UNIT NAME").End();
            d.BuildInto(headingShort);
        }
    }

    // A line at y 64 across the window, then a 211 x 50 framed box at (245, 7) that draws the box
    // script. Inside it sit the selected unit's number, the mute icon on kMute and the name.
    void WriteLayout()
    {
        using S = std::int16_t;
        CHMILayoutBuilder b;
        b.Add<CHMIPaneScript>(S{0}, S{0}, line.Script());
        b.Add<CLCDPaneFrameBlueSi2>(S{245}, S{7}, S{211}, S{50}, box.Script()).Children();
        b.Add<CLCDPaneSelZKT09Number>(S{9}, S{28});
        b.Element(&CLCDPaneZKT09Icon::Create);
        // The icon record is written by hand: the element, then the image pane's position and
        // control factory, then the control's address.
        CLCDPaneVImg::WriteRecord(b, S{57}, S{20}, &CUICtrlPrmSelZKT09::Create);
        CUICtrlPrmS::WriteRecord(b, static_cast<std::int32_t>(kMute));
        b.Add<CLCDPaneSelZKT09Name>(S{125}, S{28});
        b.End().End();
        b.BuildInto(layout);
    }
};

// Scripts first, because WriteLayout refers to line and box; both are built before GetLayout can
// be called.
CZKT09UnitBox::CZKT09UnitBox() : CurrentInstance(this), m_data(std::make_unique<SData>())
{
    m_data->WriteScripts();
    m_data->WriteLayout();
}

CZKT09UnitBox::~CZKT09UnitBox() = default;

// These pointers into SData stay valid for as long as the unit box exists.
const CHMILayout* CZKT09UnitBox::GetLayout() const noexcept { return &m_data->layout; }
const SHMIDrawScript* CZKT09UnitBox::GetHeading() const noexcept { return m_data->heading.Script(); }
const SHMIDrawScript* CZKT09UnitBox::GetHeadingShort() const noexcept { return m_data->headingShort.Script(); }
const SHMIDrawScript* CZKT09UnitBox::GetBox() const noexcept { return m_data->box.Script(); }
