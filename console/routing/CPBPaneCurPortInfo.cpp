#include "console/routing/CPBPaneCurPortInfo.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/routing/PBBankLayout.h"

#include <string>

namespace {
constexpr int kPictureX = 81;
constexpr int kPictureY = 26;
constexpr int kTextX = 170;
constexpr int kCountsY = 37;
} // namespace

CPBPaneCurPortInfo::CPBPaneCurPortInfo(CDataStream& stream, CHMIPane* parent) : CLCDPaneInfoBox(stream, parent) {}

void CPBPaneCurPortInfo::DrawContent(CHMIGraphPort& port)
{
    SPBBankLayout layout;
    if (!GetPortBankLayout(GetBankSelect().GetBank(), layout)) return;
    if (layout.picture != nullptr) {
        port.MoveTo(kPictureX - layout.halfWidth, kPictureY - layout.halfHeight);
        port.DrawImage(layout.picture->bytes.data());
    }
    if (const SLCDFonts* fonts = GetLCDFonts()) port.SetFont(fonts->font14pl);
    (void)port.SetPenColor(kBankNamePen);
    port.MoveTo(kTextX, 5);
    port.DrawString(layout.bankName != nullptr ? layout.bankName : "");
    (void)port.SetPenColor(kUnitNamePen);
    port.MoveTo(kTextX, 21);
    port.DrawString(layout.unitName.data());
    if (!layout.unitPresent || (layout.unitInputs == 0 && layout.unitOutputs == 0)) return;
    port.MoveTo(160, kCountsY);
    port.DrawStringRight(std::to_string(layout.unitInputs).c_str());
    port.MoveTo(167, kCountsY);
    port.DrawString("IN /");
    port.MoveTo(215, kCountsY);
    port.DrawStringRight(std::to_string(layout.unitOutputs).c_str());
    port.MoveTo(222, kCountsY);
    port.DrawString("OUT");
}
