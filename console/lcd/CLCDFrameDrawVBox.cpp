/*
 * Builds the value-box drawers from the value-box picture tables. The marked boxes draw their
 * four-part frame and then lay a mark picture over it. The edge boxes draw only the two halves of
 * one picture at the top corners. The send bar is an indexed 3p drawer. LCDValueBoxDrawers keeps
 * the four box drawers in one function-local static.
 */
#include "console/lcd/CLCDFrameDrawVBox.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDValueBoxPictures.h"

CLCDFrameDrawVBoxMarked::CLCDFrameDrawVBoxMarked(const SLCDFrameDrawDesc& desc, std::span<const std::uint8_t> mark)
    : CLCDFrameDraw4p(desc), m_mark(mark)
{
}

void CLCDFrameDrawVBoxMarked::Draw(CHMIGraphPort& port, const SRect16& rect) const
{
    CLCDFrameDraw4p::Draw(port, rect);
    // The mark is drawn after the frame so it lies on top, at the rect's left edge and 4 rows
    // below its top.
    port.MoveTo(rect.left, rect.top + 4);
    port.DrawImage(m_mark.data());
}

CLCDFrameDrawVBoxDSH::CLCDFrameDrawVBoxDSH()
    : CLCDFrameDrawVBoxMarked(lcd_value_box::DSHDesc(), lcd_value_box::DSHMark())
{
}

CLCDFrameDrawVBoxDSHD::CLCDFrameDrawVBoxDSHD()
    : CLCDFrameDrawVBoxMarked(lcd_value_box::DSHDDesc(), lcd_value_box::DSHDMark())
{
}

void CLCDFrameDrawVBoxEdges::Draw(CHMIGraphPort& port, const SRect16& rect) const
{
    const SPictureSize size = PictureSizeOf(m_corner);
    const int half = size.height / 2;
    // A picture under 2 rows high, or an empty span, draws nothing.
    if (half <= 0) {
        return;
    }
    port.MoveTo(rect.left, rect.top);
    port.DrawImageRows(m_corner.data(), 0, half);
    // Right is exclusive, so the lower half's last column lands on rect.right - 1.
    port.MoveTo(rect.right - size.width, rect.top);
    port.DrawImageRows(m_corner.data(), half, half);
}

CLCDFrameDrawVBoxDSSH::CLCDFrameDrawVBoxDSSH() : CLCDFrameDrawVBoxEdges(lcd_value_box::DSSHDesc()) {}

CLCDFrameDrawVBoxDSSHD::CLCDFrameDrawVBoxDSSHD() : CLCDFrameDrawVBoxEdges(lcd_value_box::DSSHDDesc()) {}

CLCDFrmDrawVBarSendH::CLCDFrmDrawVBarSendH()
    : CLCDIndexFrmDraw3p(lcd_value_box::SendBarDesc(), lcd_value_box::SendBarColours(), lcd_value_box::kSendBarModes)
{
}

const SLCDValueBoxDrawers& LCDValueBoxDrawers()
{
    static const SLCDValueBoxDrawers drawers;
    return drawers;
}
