/*
 * Shows parameter values one higher than stored, sizes the device id field for two digits, and
 * draws the serial port pane as fixed text on an erased info-coloured rect.
 */
#include "console/screens/remote/RemotePanes.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"

void CUIValueFormatterValuePlus1::Format(std::int32_t value, std::span<char> buffer) const
{
    Print(buffer, "%d", value + 1);
}

int CUIValueFormatterDeviceID::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "00"); }

CLCDPaneSerialPortInfo::CLCDPaneSerialPortInfo(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CTargetSerialPortListener(CSelectedSerialPort::Global())
{
}

void CLCDPaneSerialPortInfo::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    port.EraseRect(GetSizeRect());
    // Without draw objects, the text is drawn in whatever font the port already has.
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        port.SetFont(objects->fonts.font14pl);
    }
    port.MoveTo(0, 0);
    port.DrawString(kText);
}
