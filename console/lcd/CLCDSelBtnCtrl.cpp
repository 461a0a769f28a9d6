/*
 * Links select-button members to the group pane above them and gives groups their switching. A
 * member finds its group by walking parent panes for the group id, so the owner must already have
 * its parent when the member is built. A group deletes its children first, so those members leave
 * its list themselves, and then detaches any members still listed. Each box records itself as the
 * last one built, so a caption-position command that follows it in the stream can move its
 * caption.
 */
#include "console/lcd/CLCDSelBtnCtrl.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDPaneFrame.h"

namespace {

// Points at the newest box still alive; a box's destructor clears it only when that box is still
// the one stored.
CLCDPaneSelBtnBox* g_lastBox = nullptr;

} // namespace

// ---- CLCDSelBtnCtrl -----------------------------------------------------------------

CLCDSelBtnCtrl::CLCDSelBtnCtrl(CHMIPane* owner) noexcept : m_owner(owner)
{
    // The search starts at the parent, not the owner, so a group never joins itself; it joins the
    // group above it.
    if (owner != nullptr) {
        m_group = CLCDPaneSelBtnGroup::FindAbove(owner->GetParent());
    }
    if (m_group != nullptr) {
        m_group->Join(this);
    }
}

CLCDSelBtnCtrl::~CLCDSelBtnCtrl()
{
    if (m_group != nullptr) {
        m_group->Leave(this);
    }
}

// ---- CLCDPaneSelBtnGroup ------------------------------------------------------------

CLCDPaneSelBtnGroup::CLCDPaneSelBtnGroup(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CLCDSelBtnCtrl(this)
{
    SetId(kGroupId);
}

CLCDPaneSelBtnGroup::~CLCDPaneSelBtnGroup()
{
    // Deleting the children first lets each member's destructor call Leave while m_members still
    // exists. The ForEach then nulls the group pointer of any member still listed, so that
    // member's destructor skips Leave.
    DeleteChildren();
    m_members.ForEach([](CLCDSelBtnCtrl& member) { member.DetachFromGroup(); });
}

CLCDPaneSelBtnGroup* CLCDPaneSelBtnGroup::FindAbove(CHMIPane* pane)
{
    for (; pane != nullptr; pane = pane->GetParent()) {
        if (pane->GetId() == kGroupId) {
            // The id only narrows the search. The dynamic_cast gives null when a pane with that id
            // is not a group, and the search stops there instead of looking higher.
            return dynamic_cast<CLCDPaneSelBtnGroup*>(pane);
        }
    }
    return nullptr;
}

void CLCDPaneSelBtnGroup::SwitchOn()
{
    // A nested group is itself a member, so its override passes the call on to its own members.
    m_members.ForEach([](CLCDSelBtnCtrl& member) { member.SwitchOn(); });
}

void CLCDPaneSelBtnGroup::SwitchOff()
{
    m_members.ForEach([](CLCDSelBtnCtrl& member) { member.SwitchOff(); });
}

// ---- CLCDPaneSelBtnBox --------------------------------------------------------------

CLCDPaneSelBtnBox::CLCDPaneSelBtnBox(CDataStream& stream, CHMIPane* parent) : CLCDPaneSelBtnGroup(stream, parent)
{
    // These reads follow the base's read of the position word, so the record is position, width,
    // height, caption.
    const std::int16_t width = HMIReadS16(stream);
    const std::int16_t height = HMIReadS16(stream);
    SetSize(width, height);
    m_caption = HMIReadRef<const char>(stream);
    g_lastBox = this;
    HMIBuildContext().pane = this;
}

CLCDPaneSelBtnBox::~CLCDPaneSelBtnBox()
{
    if (g_lastBox == this) {
        g_lastBox = nullptr;
    }
}

void CLCDPaneSelBtnBox::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                    std::int16_t height, const char* caption)
{
    CHMIPane::WriteRecord(builder, x, y);
    // Width and height go out as one point, matching the constructor's two 16-bit reads.
    builder.Point(width, height).Str(caption);
}

CLCDPaneSelBtnBox* CLCDPaneSelBtnBox::GetLastBuilt() noexcept
{
    return g_lastBox;
}

void CLCDPaneSelBtnBox::DrawSelf(CHMIGraphPort& port)
{
    port.SetPenColor(kBackColor);
    port.FillRect(GetSizeRect());
    SetLCDPaneTextStyle(port);
    // The virtual PlaceCaption sets the pen position, so the plain box and the centred box share
    // the rest of this drawing.
    PlaceCaption(port);
    port.DrawString(m_caption);
}

void CLCDPaneSelBtnBox::PlaceCaption(CHMIGraphPort& port)
{
    port.MoveTo(m_origin.x, m_origin.y);
}

void CLCDPaneSelBtnBoxCT::PlaceCaption(CHMIGraphPort& port)
{
    const int textWidth = GetCaption() != nullptr ? port.StringWidth(GetCaption()) : 0;
    // Example: a pane 200 wide and a caption 51 wide give x = 100 - 26 = 74. A null caption counts
    // as zero width and gives x = 100. The y stays the caption origin's y.
    port.MoveTo(Width() / 2 - (textWidth + 1) / 2, GetCaptionOrigin().y);
}

CHMIPane* SetSelBtnCaptionPos::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::int16_t x = HMIReadS16(stream);
    const std::int16_t y = HMIReadS16(stream);
    // With no box built earlier, the two values are read and dropped.
    if (CLCDPaneSelBtnBox* box = CLCDPaneSelBtnBox::GetLastBuilt(); box != nullptr) {
        box->SetCaptionOrigin({x, y});
    }
    return nullptr;
}

void SetSelBtnCaptionPos::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
{
    builder.Point(x, y);
}
