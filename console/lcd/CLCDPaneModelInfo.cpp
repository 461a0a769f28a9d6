#include "console/lcd/CLCDPaneModelInfo.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDButtonPictures.h"
#include "console/lcd/CLCDFrameDraw.h"

#include <algorithm>

CLCDPaneModelIcon::CLCDPaneModelIcon(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), m_option(HMIReadU8(stream))
{
}

void CLCDPaneModelIcon::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                    std::int16_t height, std::uint8_t option)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.U8(option);
}

void CLCDPaneModelIcon::DrawSelf(CHMIGraphPort& port)
{
    // Option 0 asks for the console's picture as the stage-unit screens
    // show it beside the units; any other option for the small model icon.
    const SHMIPackedImage& icon = m_option == 0 ? LCDConsolePictureImage() : LCDModelIconImage();
    const SPictureSize size = PictureSizeOf(icon.bytes);
    // A pane lower than its picture (a height to a far edge that lies above
    // it) shows the picture from its top rather than above it.
    port.MoveTo((Width() - size.width) / 2, std::max(0, (Height() - size.height) / 2));
    port.DrawImage(icon.bytes.data());
}

CLCDPaneModelName::CLCDPaneModelName(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    const std::int16_t width = HMIReadS16(stream);
    const std::int16_t height = HMIReadS16(stream);
    m_leftAligned = width < 0;
    SetSize(width, height);
    m_pen = HMIReadU8(stream);
    m_back = HMIReadU8(stream);
}

void CLCDPaneModelName::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                    std::int16_t height, std::uint8_t pen, std::uint8_t back)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.Point(width, height).U8(pen).U8(back);
}

void CLCDPaneModelName::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(m_pen, m_back);
    const int y = Height() / 2 - 7;
    if (m_leftAligned) {
        port.MoveTo(0, y);
        port.DrawString(GetUIModelName());
        return;
    }
    port.MoveTo(Width() / 2, y);
    port.DrawStringCentered(GetUIModelName());
}
