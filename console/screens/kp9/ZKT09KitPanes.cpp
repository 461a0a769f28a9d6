#include "console/screens/kp9/ZKT09KitPanes.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/params/CPrmRW.h"
#include "console/screens/kp9/ZKT09Kit.h"

#include <array>
#include <memory>

// ---- the popup of one unit ---------------------------------------------------------------------

namespace {

CTargetZKT09Server* SelZKT09Server() { return GetTargetZKT09Server(); }

} // namespace

CLCDWinPopupSelZKT09::CLCDWinPopupSelZKT09(CDataStream& stream)
    : CLCDWindowPopupX(stream), CTargetZKT09Listener(SelZKT09Server()), CUIZIRAStatusListener(this),
      m_port(SelZKT09Server() != nullptr ? SelZKT09Server()->GetPort() : -1), m_unit(SelZKT09Server() != nullptr ? SelZKT09Server()->GetUnit() : -1)
{
}

CHMIPane* CLCDWinPopupSelZKT09::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupSelZKT09>(stream);
    window->Build();
    return window.release();
}

bool CLCDWinPopupSelZKT09::CloseIfUnitGone()
{
    if (m_port >= 0 && m_unit >= 0 && CTargetZKT09List(m_port).GetRowOf(m_unit) >= 0) return false;
    return RequestClose();
}

void CLCDWinPopupSelZKT09::OnZiraPortChanged(std::int32_t /*port*/)
{
    if (SelZKT09Server() != nullptr && SelZKT09Server()->GetPort() == m_port) (void)CloseIfUnitGone();
}

// ---- number and name -------------------------------------------------------------------------

CLCDPaneZKT09NumberNameC::CLCDPaneZKT09NumberNameC(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    // The stream's position is the centre of the top edge.
    const SRect16 at = GetRect();
    MoveTo(static_cast<std::int16_t>(at.left - kHalfWidth), at.top);
    SetSize(2 * kHalfWidth, kHeight);
}

void CLCDPaneZKT09NumberNameC::ShowUnit(int port, int unit)
{
    // A reference cannot forget its unit: the flag says whether it holds one.
    m_shown = port >= 0 && unit >= 0 && m_target.SetPortAndUnit(port, unit);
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
    port.SetColors(kp9::kPen, kp9::kBack);
    port.EraseRect(GetSizeRect());
    if (!m_shown) return;
    const int row = CTargetZKT09List(m_target.GetPort()).GetRowOfTarget(m_target);
    if (row < 0) return;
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
    for (int i = 0; i < kArrowWidth; ++i) {
        const int column = GetArgument() == kLeft ? x + i : x + kArrowWidth - 1 - i;
        port.FillRectXY(column, y + kArrowWidth - 1 - i, column + 1, y + kArrowWidth + i);
    }
}

CLCDFKeyCmdrSelZKT09Prm::CLCDFKeyCmdrSelZKT09Prm(CDataStream& stream)
    : CLCDFKeyCmdr(stream), CTargetZKT09Listener(SelZKT09Server()), m_address(HMIReadU32(stream))
{
    (void)m_watch.BindAddress(SelectedAddress());
}

void CLCDFKeyCmdrSelZKT09Prm::WriteRecord(CHMILayoutBuilder& builder, const char* label, prm::Address address)
{
    CHMIFKeyCmdr::WriteRecord(builder, label, nullptr, 0);
    builder.U32(address);
}

prm::Address CLCDFKeyCmdrSelZKT09Prm::SelectedAddress() const
{
    const CTargetZKT09Server* server = SelZKT09Server();
    if (server == nullptr || server->GetPort() < 0 || server->GetUnit() < 0) return m_address;
    return ZKT09OnUnit(m_address, server->GetPort(), server->GetUnit());
}

bool CLCDFKeyCmdrSelZKT09Prm::IsOn() const
{
    CPrmRW& store = GetCurZKT09PrmRW();
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    const prm::Address address = SelectedAddress();
    return store.GetRange(address, minimum, maximum) && store.Get(address) == maximum;
}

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

void CLCDFKeyCmdrSelZKT09Prm::Rebuild() { RebuildZKT09FKeys(*this); }
