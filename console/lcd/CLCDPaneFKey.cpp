/*
 * Implements the soft-key row and the tab marker line. Each key pane draws whatever commander the
 * current key manager holds at its index. It skips redraws when a change leaves its look the same,
 * and it presses its key on a click. The tab line listens to the manager, collects the root
 * window's keys, and moves itself under the first current-tab commander it finds. The manager is
 * fetched on every call, and a null manager leaves both panes inert.
 */
#include "console/lcd/CLCDPaneFKey.h"

#include "console/hmi/CHMIFKeyHandler.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDFKeyImages.h"

namespace {

// The bottom of the screen area, where the soft keys begin.
constexpr int kScreenBottom = 427;
// Soft key n - 1 starts at 78 n - 69.
constexpr int kKeyPitch = 78;
constexpr int kKeyOffset = 69;

// Fetched anew on each use and may be null; every caller checks for that.
CHMIFKeyManager* Keys() { return GetCurrentFKeyManager(); }

} // namespace

CLCDPaneFKey::CLCDPaneFKey(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CHMIMouseCommander(this), m_key(HMIReadU8(stream))
{
    // The size is fixed whatever the record says.
    SetSize(kWidth, kHeight);
    // The row sits in the frame, behind whatever screen or popup is active;
    // the keys act for that window, so a click on them counts all the same.
    SetAcceptsWhileInactive(true);
    // An index beyond the manager's key count is never listened to, so that pane gets no change
    // calls.
    if (CHMIFKeyManager* keys = Keys(); keys != nullptr && m_key < keys->GetKeyCount()) {
        Listen(*keys, m_key);
    }
}

void CLCDPaneFKey::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t key)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(key);
}

void CLCDPaneFKey::WriteRow(CHMILayoutBuilder& builder)
{
    constexpr std::uint8_t kKeys = 8;
    constexpr std::int16_t kLeft = 8;
    for (std::uint8_t k = 0; k < kKeys; ++k) {
        // Keys sit side by side from x = 8, so key k starts at 8 + k x kWidth.
        builder.Add<CLCDPaneFKey>(static_cast<std::int16_t>(kLeft + kWidth * k), std::int16_t{0}, k);
    }
}

CHMIFKeyCmdr* CLCDPaneFKey::Commander() const
{
    CHMIFKeyManager* keys = Keys();
    // Reads buffer 0 at this pane's key; null when there is no manager.
    return keys != nullptr ? keys->GetBuffer(0).At(m_key) : nullptr;
}

bool CLCDPaneFKey::CurrentLook(SLCDFKeyLook& look) const
{
    // Only CLCDFKeyCmdr commanders can report a look; any other kind gives false.
    auto* commander = dynamic_cast<CLCDFKeyCmdr*>(Commander());
    return commander != nullptr && commander->GetLook(look);
}

void CLCDPaneFKey::DrawSelf(CHMIGraphPort& port)
{
    CHMIFKeyCmdr* commander = Commander();
    if (commander != nullptr) {
        commander->Draw(port, GetSizeRect());
    }
    // Remembers the look just drawn. When it is unknown, the next change always redraws.
    m_drawnKnown = commander != nullptr && CurrentLook(m_drawn);
}

void CLCDPaneFKey::OnFKeyChanged(int /*key*/)
{
    // A bank or mode change collects the keys anew although most show the same.
    SLCDFKeyLook look;
    // Redraws only when the look cannot be compared or differs from the one drawn.
    if (m_drawnKnown && CurrentLook(look) && look == m_drawn) {
        return;
    }
    RequestRedraw();
}

bool CLCDPaneFKey::ButtonDown(int /*button*/, SPoint16 /*local*/)
{
    // The click is consumed even without a manager, and the press result is ignored.
    if (CHMIFKeyManager* keys = Keys(); keys != nullptr) {
        (void)keys->PressKey(m_key);
    }
    return true;
}

// ---- CLCDPaneTabCurLine ---------------------------------------------------------------

CLCDPaneTabCurLine::CLCDPaneTabCurLine(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_streamX(GetRect().left)
{
    if (CHMIFKeyManager* keys = Keys(); keys != nullptr) {
        Listen(*keys, -1);
    }
}

void CLCDPaneTabCurLine::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    // The record's left edge is taken as the tab number. Zero or less leaves the line hidden until
    // a tab commander is found.
    if (m_streamX > 0) {
        SetTab(m_streamX);
    }
}

const SHMIPackedImage& CLCDPaneTabCurLine::GetLineImage() const { return LCDTabLineImageB(); }

const SHMIPackedImage& CLCDPaneTabCurLineG::GetLineImage() const { return LCDTabLineImageG(); }

void CLCDPaneTabCurLine::SetTab(int n)
{
    const int w = PackedImageWidth(&GetLineImage());
    const int h = PackedImageHeight(&GetLineImage());
    const SPoint16 origin = GetParent() != nullptr ? GetParent()->GetAbsOrigin() : SPoint16{};
    // Key n - 1 starts at 78 n - 69, less the parent's absolute origin, giving parent-relative
    // coordinates. For example, n = 1 with the parent at 0 gives left 9. The bottom sits at screen
    // row 427.
    const int left = kKeyPitch * n - origin.x - kKeyOffset;
    const int top = kScreenBottom - h - origin.y;
    SetRect({static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(left + w),
             static_cast<std::int16_t>(kScreenBottom - origin.y)});
    // Once shown, the line is never moved again by key changes.
    m_shown = true;
}

void CLCDPaneTabCurLine::DrawSelf(CHMIGraphPort& port)
{
    if (m_shown) {
        port.MoveTo(0, 0);
        port.DrawImage(GetLineImage().bytes.data());
    }
}

void CLCDPaneTabCurLine::OnFKeyChanged(int /*key*/)
{
    CHMIFKeyManager* keys = Keys();
    CHMIWindow* window = dynamic_cast<CHMIWindow*>(GetRoot());
    // Works only while hidden, so the first tab found stays in place.
    if (m_shown || keys == nullptr || window == nullptr) {
        return;
    }
    CHMIFKeyBuffer buffer(keys->GetKeyCount());
    (void)window->CollectFKeys(buffer);
    for (int k = 0; k < buffer.Count(); ++k) {
        CHMIFKeyCmdr* commander = buffer.At(k);
        if (commander == nullptr) {
            continue;
        }
        // Null slots are skipped, but a commander without a position ends the search.
        if (commander->GetPosition() < 0) {
            return;
        }
        if (dynamic_cast<CLCDFKeyTabCurrent*>(commander) != nullptr) {
            // Position counts from 0 while SetTab counts keys from 1, so position 0 gives n = 1
            // and left 9.
            SetTab(commander->GetPosition() + 1);
            RequestRedraw();
            return;
        }
    }
}
