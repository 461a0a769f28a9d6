/*
 * Draws the name of the current port bank in the unit box, from the bank selection it listens to.
 * DrawSelf erases the box before checking the name, so a bank without a name leaves the box blank.
 */
#include "console/routing/CPBPaneCurPortInfo.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDPaneFrame.h"

#include <array>

namespace {

constexpr std::array<const char*, 5> kBankLongNames = {"ZIRA A", "ZIRA B", "CONSOLE", "TALKBACK", "RECORDER"};

} // namespace

CPBPaneCurPortInfo::CPBPaneCurPortInfo(CDataStream& stream, CHMIPane* parent) : CHMIPaneRect(stream, parent) {}

const char* CPBPaneCurPortInfo::BankLongName(int bank) noexcept
{
    // Banks 0-4 map by index; any other value gives null.
    return bank >= 0 && bank < static_cast<int>(kBankLongNames.size()) ? kBankLongNames[static_cast<std::size_t>(bank)]
                                                                         : nullptr;
}

void CPBPaneCurPortInfo::DrawSelf(CHMIGraphPort& port)
{
    port.SetBackColor(GetBackColor());
    port.EraseRect(GetSizeRect());
    const char* name = BankLongName(GetBankSelect().GetBank());
    if (name == nullptr) return;
    SetLCDPaneTextStyle(port);
    port.SetColors(kBankPen, GetBackColor());
    port.MoveTo(kBankNameX, kBankNameY);
    port.DrawString(name);
}
