/*
 * Ties a window's pane tree to its native view: ReadProperties fixes the off-screen bitmap and
 * installs the view in the window, DrawRect turns each drawn area into a redisplay request, and
 * Draw copies the requested part of the bitmap into the view. Keys try the current group's cursor,
 * then that cursor's group, then each registered key handler in turn; the first one that takes the
 * key ends dispatch. The wheel only moves a value control that is the current cursor.
 */
#include "framework/LPaneRoot.h"

#include "framework/LKeyManager.h"
#include "framework/LValueCtrl.h"
#include "framework/LWindow.h"

LPaneRoot::LPaneRoot(LWindow* window, const LRect& rect)
    : LPaneOffScreen(nullptr, rect), LCocoaViewHolderPane(this), m_window(window)
{
    // With no parent, the root names itself as the tree's root.
    SetRoot(this);
}

LPaneRoot::~LPaneRoot()
{
    // The key manager lets go of this root before any pane is destroyed.
    if (LKeyManager* keys = LKeyManager::Get(); keys != nullptr) {
        keys->ClearFocus(this);
    }
    // The tree goes first, while the lists its handlers and groups leave still exist.
    while (LPane* child = GetFirstChild()) {
        child->Destroy();
    }
    // The view goes last, after every child has been destroyed.
    ReleaseView();
}

void LPaneRoot::ReadProperties(LDataStreamPane& stream)
{
    LPaneOffScreen::ReadProperties(stream);
    AttachView();
    platform::NativeView* view = GetView();
    platform::NativeWindow* window = m_window != nullptr ? m_window->GetCocoaWindow() : nullptr;
    if (view == nullptr || window == nullptr) return;
    // A window that already has a scroll view, or asks for one, takes the view as scrolling
    // content; any other window takes it as plain content.
    if (window->HasScrollView() || m_window->WantsScrollView()) {
        window->SetScrollingContentView(*view);
    } else {
        window->SetContentView(*view);
    }
}

void LPaneRoot::DrawRect(const LRect& rect, bool)
{
    if (platform::NativeView* view = GetView(); view != nullptr) {
        view->SetNeedsDisplay(platform::IntRect{rect.left, rect.top, rect.Width(), rect.Height()});
    }
}

LCocoaViewHolder* LPaneRoot::GetViewHolder() const
{
    return const_cast<LCocoaViewHolderPane*>(static_cast<const LCocoaViewHolderPane*>(this));
}

LCrsGroup* LPaneRoot::GetCursorGroup() const { return &m_crsGroup; }

bool LPaneRoot::DispatchKey(int32_t& code, bool down)
{
    // The code is passed by reference, so each later handler sees whatever an earlier one left in
    // it; -1 reaches no handler.
    if (code == -1) return false;
    if (m_currentGroup != nullptr) {
        if (LCursor* cursor = m_currentGroup->GetCurrent(); cursor != nullptr) {
            if (down ? cursor->OnKeyDown(code) : cursor->OnKeyUp(code)) return true;
            if (LCrsGroup* group = cursor->GetGroup(); group != nullptr) {
                if (down ? group->OnKeyDown(code) : group->OnKeyUp(code)) return true;
            }
        }
    }
    for (LKeyHandler* handler = m_keyHandlers.First(); handler != nullptr; handler = m_keyHandlers.Next()) {
        if (down ? handler->OnKeyDown(code) : handler->OnKeyUp(code)) return true;
    }
    return false;
}

bool LPaneRoot::KeyDown(int32_t& code) { return DispatchKey(code, true); }
bool LPaneRoot::KeyUp(int32_t& code) { return DispatchKey(code, false); }

bool LPaneRoot::MouseWheel(uint32_t, double delta, LPoint)
{
    if (m_currentGroup == nullptr) return false;
    // Modifiers and point are ignored; a delta of 0.3 becomes AddValue(3.0), and returning true
    // consumes the wheel.
    auto* control = dynamic_cast<LValueCtrl*>(m_currentGroup->GetCurrent());
    if (control == nullptr) return false;
    (void)control->AddValue(delta * 10);
    return true;
}

void LPaneRoot::Draw(platform::ViewContext& context, const LRect& rect)
{
    const LCGImageARGB& bitmap = Bitmap();
    LRect area = rect;
    // Source and destination share coordinates: a request for x 90..150 on a 100-wide bitmap draws
    // only x 90..100.
    area.Intersect({0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
    if (area.IsEmpty() || !bitmap.HasPixels()) return;
    const platform::BitmapRef ref{bitmap.Buffer(), bitmap.GetWidth(), bitmap.GetHeight(),
                                  static_cast<int>(bitmap.RowBytes())};
    context.DrawBitmap(ref, platform::IntRect{area.left, area.top, area.Width(), area.Height()}, area.left, area.top);
}

void LPaneRoot::ClosePopupEditor()
{
    LRootPopupEditor* editor = m_popupEditor;
    // Cleared before EndPopupEdit, so a call back in from the editor finds none and cannot end it
    // twice.
    m_popupEditor = nullptr;
    if (editor != nullptr) {
        editor->EndPopupEdit();
    }
}

void LPaneRoot::RemoveGroup(LCrsGroup* group)
{
    (void)m_groups.Leave(group);
    if (m_currentGroup == group) {
        // Dropping the current group keeps DispatchKey and MouseWheel from reaching a group that
        // has left.
        m_currentGroup = nullptr;
    }
}
