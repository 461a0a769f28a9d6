/*
 * Draws the panes around the USB-memory file lists and runs the drive's media query. The list
 * frame puts its list area below a header band, and fills that band with the info background when
 * it is drawn and with the list background when it is erased. The drive-information pane owns one
 * CCmdMediaInfo, created when its properties are read and reused by each query; the command's
 * Finish tells the pane to redraw, and Texts reads the result only while the last run succeeded.
 * The path pane prints "PATH:" and its folder, and DrawEntryIcon paints a folder icon at the pen,
 * leaving pen and colours as they were.
 */
#include "console/screens/disk/DiskPanes.h"

#include "console/disk/CDiskFile.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDColors.h"

#include <string>

namespace {

// Runs the draw with the pen's position and colours kept.
template <class Draw>
void KeepPen(CHMIGraphPort& port, Draw&& draw)
{
    // Pen and colours are saved before the draw and restored after it, colours first and then the
    // position, so that fills inside the draw do not disturb what the caller draws next.
    const SPoint16 pen = port.PenPos();
    const SColorState colours = port.GetColorState();
    draw();
    port.SetColorState(colours);
    port.MoveTo(pen.x, pen.y);
}

// Both colours are set to the same value, so the rectangle comes out solid in that one colour.
void FillIn(CHMIGraphPort& port, int colour, int l, int t, int r, int b)
{
    port.SetColors(colour, colour);
    port.FillRectXY(l, t, r, b);
}

} // namespace

// ---- the list frame --------------------------------------------------------------------

SRect16 CLCDPaneScrollFrameFL::GetLocalRect() const
{
    // The list area is inset 5 on the left and right and 7 at the bottom, and starts at kListTop
    // (47), below the header band that ends at 41. A size rect 300 wide gives a list from 5 to
    // 295.
    SRect16 rect = GetSizeRect();
    rect.left = static_cast<std::int16_t>(rect.left + 5);
    rect.right = static_cast<std::int16_t>(rect.right - 5);
    rect.top = kListTop;
    rect.bottom = static_cast<std::int16_t>(rect.bottom - 7);
    return rect;
}

SRect16 CLCDPaneScrollFrameFL::GetHeaderRect() const
{
    SRect16 band = GetSizeRect();
    // The band is inset 3 on every side and then cut off at kHeaderBottom, which leaves rows 41 to
    // 47 between the header and the list.
    InsetRect16(band, 3, 3);
    band.bottom = kHeaderBottom;
    return band;
}

void CLCDPaneScrollFrameFL::DrawSelf(CHMIGraphPort& port)
{
    // The header is drawn last, so it covers whatever the area drawing put in the band.
    DrawOutline(port);
    DrawArea(port);
    DrawHeader(port);
}

void CLCDPaneScrollFrameFL::DrawHeader(CHMIGraphPort& port)
{
    const SRect16 band = GetHeaderRect();
    FillIn(port, kLCDColorInfoBack, band.left, band.top, band.right, band.bottom);
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    // The title always starts at the fixed point (12, 26) inside the band, as text on the info
    // background.
    port.MoveTo(12, 26);
    DrawTitle(port);
}

void CLCDPaneScrollFrameFL::EraseHeader(CHMIGraphPort& port)
{
    const SRect16 band = GetHeaderRect();
    // Erasing fills the band with the list background and keeps the pen, so a caller can go on
    // drawing from where it was.
    KeepPen(port, [&] { FillIn(port, kLCDColorListBack, band.left, band.top, band.right, band.bottom); });
}

// ---- the path pane ---------------------------------------------------------------------

CLCDPaneDiskPath::CLCDPaneDiskPath(CDataStream& stream, CHMIPane* parent) : CHMIPaneRect(stream, parent)
{
    SetId(kId);
}

std::string CLCDPaneDiskPath::GetText() const
{
    std::string text = "PATH:";
    // With no folder set, the text is only "PATH:".
    if (m_folder != nullptr) {
        text += m_folder->GetRelativeFolder();
    }
    return text;
}

void CLCDPaneDiskPath::DrawSelf(CHMIGraphPort& port)
{
    const SRect16 rect = GetSizeRect();
    FillIn(port, kLCDColorInfoBack, rect.left, rect.top, rect.right, rect.bottom);
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    port.MoveTo(0, 0);
    port.DrawString(GetText().c_str());
}

// ---- the drive information -------------------------------------------------------------

std::int32_t CCmdMediaInfo::Execute(std::intptr_t /*argument*/)
{
    // The flag is cleared before the query, so a failed run leaves Texts empty instead of showing
    // the earlier medium.
    m_valid = false;
    const std::int32_t result = DiskHost().QueryMedia(m_media);
    m_valid = result == 0;
    return result;
}

void CCmdMediaInfo::Finish(std::int32_t result)
{
    // Release has cleared m_pane when the pane is gone, so the end of the run goes to the base
    // class. Otherwise the command stays with its pane and the pane only redraws.
    if (m_pane == nullptr) {
        CCmdHandler::Finish(result);
        return;
    }
    m_pane->OnQueried();
}

void CCmdMediaInfo::Release()
{
    // m_pane is cleared first, so a Finish still to come takes the base path instead of calling
    // into the deleted pane.
    m_pane = nullptr;
    Detach();
}

CLCDPaneDriveInfo::CLCDPaneDriveInfo(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    SetId(kId);
    SetSize(kWidth, kHeight);
}

CLCDPaneDriveInfo::~CLCDPaneDriveInfo()
{
    if (m_command != nullptr) {
        m_command->Release();
    }
}

void CLCDPaneDriveInfo::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    // One command per pane; every later Query reuses it.
    m_command = CCmdHandler::New<CCmdMediaInfo>(this);
    Query();
}

void CLCDPaneDriveInfo::Query()
{
    // A query that is already running is not restarted. The pane redraws when that run finishes.
    if (m_command != nullptr && !m_command->IsRunning()) {
        m_command->Start(0);
    }
}

const char* FileSystemName(std::int32_t kind) noexcept
{
    // Only kinds 1 to 3 have names; any other kind gives "", which also suppresses the asterisk in
    // Texts.
    switch (kind) {
    case 1: return "FAT12";
    case 2: return "FAT16";
    case 3: return "FAT32";
    default: return "";
    }
}

std::array<std::string, 3> CLCDPaneDriveInfo::Texts() const
{
    if (m_command == nullptr || !m_command->IsValid()) {
        return {};
    }
    const SMediaInfo& media = m_command->GetMedia();
    std::string kind = FileSystemName(media.fileSystem);
    // The asterisk is added only for a named file system with status 0. For example, kind 3 with
    // status 0 shows "FAT32*".
    if (!kind.empty() && media.status == 0) {
        kind += "*";
    }
    return {kind, FormatFileSize(media.volumeSize), FormatFileSize(media.freeSize)};
}

void CLCDPaneDriveInfo::DrawSelf(CHMIGraphPort& port)
{
    // The whole 58 by 55 pane is cleared before the three lines are drawn.
    FillIn(port, kLCDColorInfoBack, 0, 0, kWidth, kHeight);
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    const std::array<std::string, 3> lines = Texts();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The lines sit 20 pixels apart at x 49: y 0, 20 and 40.
        port.MoveTo(49, static_cast<int>(20 * i));
        port.DrawString(lines[i].c_str());
    }
}

// ---- popups ----------------------------------------------------------------------------

CHMIPane* CLCDWinPopupDiskEdit::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The unique_ptr frees the window if Build throws; on success ownership passes to the caller
    // as a plain pane.
    auto window = std::make_unique<CLCDWinPopupDiskEdit>(stream);
    window->Build();
    return window.release();
}

CHMIPane* CLCDWinPopupMsgDiskEdit::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupMsgDiskEdit>(stream);
    window->Build();
    return window.release();
}

// ---- icons -----------------------------------------------------------------------------

void DrawEntryIcon(CHMIGraphPort& port, CFileInfo::EIcon icon)
{
    // kNone draws nothing and leaves the pen where it was.
    if (icon == CFileInfo::EIcon::kNone) {
        return;
    }
    const SPoint16 at = port.PenPos();
    KeepPen(port, [&] {
        const int x = at.x;
        const int y = at.y;
        // The tab, then the body with its outline.
        FillIn(port, kLCDColorLine, x + 1, y, x + 8, y + 3);
        FillIn(port, kLCDColorDiskIconBody, x + 2, y + 1, x + 7, y + 3);
        FillIn(port, kLCDColorLine, x, y + 2, x + 18, y + 14);
        FillIn(port, kLCDColorDiskIconBody, x + 1, y + 3, x + 17, y + 13);
        // The parent-folder icon adds an arrow. Its triangle has the apex at (9, 4) and the base
        // at row 9 from x 4 to 14, and a stem from x 8 to 11 runs down to row 12.
        if (icon == CFileInfo::EIcon::kParentFolder) {
            // An arrow pointing up inside the folder.
            port.SetColors(kLCDColorLine, kLCDColorLine);
            port.FillTriangle(SPoint16{static_cast<std::int16_t>(x + 9), static_cast<std::int16_t>(y + 4)},
                              SPoint16{static_cast<std::int16_t>(x + 4), static_cast<std::int16_t>(y + 9)},
                              SPoint16{static_cast<std::int16_t>(x + 14), static_cast<std::int16_t>(y + 9)});
            port.FillRectXY(x + 8, y + 9, x + 11, y + 12);
        }
    });
}
