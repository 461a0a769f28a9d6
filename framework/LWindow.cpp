/*
 * Ties a framework window to its platform window, its root pane, its child windows and its
 * listeners. Create makes the platform window and then builds the root pane from the pane script.
 * Teardown clears focus, closes the children, detaches the listeners, destroys the root and leaves
 * the parent. Platform events arrive through the WindowEvents overrides. When the platform window
 * goes, OnCocoaWindowGone takes it away and Destroy deletes the window.
 */
#include "framework/LWindow.h"

#include "framework/LKeyManager.h"
#include "framework/LPaneRoot.h"
#include "framework/LPaneScript.h"

// ---- LWindowListener ----

LWindowListener::~LWindowListener() = default;

void LWindowListener::OnAttached(LWindow&) {}
void LWindowListener::OnDetached() {}

void LWindowListener::Attach(LWindow& window)
{
    // Detaching first keeps a listener in at most one window's list; attaching again to the same
    // window leaves and rejoins it.
    Detach();
    window.Listeners().Join(this);
    m_window = &window;
    OnAttached(window);
}

void LWindowListener::Detach()
{
    if (m_window == nullptr) return;
    (void)m_window->Listeners().Leave(this);
    m_window = nullptr;
    // m_window is already null here, so GetAttachedWindow returns null inside OnDetached.
    OnDetached();
}

// ---- LWindow ----

namespace {

// LRect keeps edges while IntRect keeps origin and size, so the width and height are computed from
// the edges.
platform::IntRect ToIntRect(const LRect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }
LRect ToLRect(const platform::IntRect& rect) { return LRect::FromSize(rect.x, rect.y, rect.width, rect.height); }

} // namespace

LWindow::LWindow(std::span<const uint8_t> script, LWindow* parent, const LPaneScriptRefs* refs)
    : m_parent(parent), m_script(script), m_refs(refs)
{
    (void)m_flag;
    (void)m_memorizer;
    if (m_parent != nullptr) {
        m_parent->m_children.Join(this);
    }
}

LWindow::~LWindow()
{
    // With the owner cleared, the platform window reports nothing to a window being destroyed.
    if (m_cocoaWindow) {
        m_cocoaWindow->SetOwner(nullptr);
        m_cocoaWindow.reset();
    }
    // Qualified, because the derived overrides are already gone during destruction and only this
    // class's teardown can run.
    LWindow::Teardown();
}

std::unique_ptr<platform::NativeWindow> LWindow::DetachCocoaWindow()
{
    if (m_cocoaWindow) {
        m_cocoaWindow->SetOwner(nullptr);
    }
    return std::move(m_cocoaWindow);
}

void LWindow::Show()
{
    Create();
    ShowCocoaWindow(true);
}

void LWindow::Teardown()
{
    // Focus is cleared while m_root still points at the tree, before the root is destroyed below.
    if (LKeyManager* keys = LKeyManager::Get(); keys != nullptr && m_root != nullptr) {
        keys->ClearFocus(m_root);
    }
    CloseChildren();
    // Each Detach removes the listener from m_listeners, so the loop ends when Top finds the list
    // empty.
    while (LWindowListener* listener = m_listeners.Top()) {
        listener->Detach();
    }
    if (m_root != nullptr) {
        LPaneRoot* root = m_root;
        // Cleared before Destroy so a later Teardown, such as the destructor's, finds no root and
        // cannot destroy it twice.
        m_root = nullptr;
        root->Destroy();
    }
    if (m_parent != nullptr) {
        (void)m_parent->m_children.Leave(this);
        m_parent = nullptr;
    }
}

bool LWindow::CanClose() { return true; }

void LWindow::Create()
{
    // Each step runs only when its part is missing, so Show can call Create repeatedly.
    if (!m_cocoaWindow) {
        m_cocoaWindow = CreateCocoaWindow();
        if (m_cocoaWindow) {
            m_cocoaWindow->SetOwner(this);
            OnCocoaWindowCreated();
        }
    }
    if (m_root == nullptr) {
        std::unique_ptr<LPaneRoot> root = CreateRootPane(LRect{0, 0, m_contentRect.Width(), m_contentRect.Height()});
        if (root) {
            m_root = root.release();  // the tree's top; destroyed by Teardown
            static const LPaneScriptRefs kNoRefs;
            // The root first reads its properties from an empty stream; the script, when there is
            // one, then builds the panes beneath it.
            LDataStreamPane none({}, m_refs != nullptr ? *m_refs : kNoRefs);
            m_root->ReadProperties(none);
            if (!m_script.empty()) {
                LDataStreamPane stream(m_script, m_refs != nullptr ? *m_refs : kNoRefs);
                (void)BuildPanesFromScript(stream, m_root, nullptr);
            }
            m_root->RedrawTree();
        }
    }
    // An empty content rect leaves the platform window at the size it was created with.
    if (!m_contentRect.IsEmpty() && m_cocoaWindow) {
        m_cocoaWindow->SetFrame(ToIntRect(m_contentRect), false);
    }
    // Centring follows SetFrame so it uses the final size.
    if (m_centerOnCreate) {
        Center();
    }
}

bool LWindow::WantsScrollView() const { return false; }

void LWindow::Destroy()
{
    CloseChildren();
    // The destructor runs Teardown; callers must not use the window after Destroy returns.
    delete this;
}

std::unique_ptr<LPaneRoot> LWindow::CreateRootPane(const LRect& rect) { return std::make_unique<LPaneRoot>(this, rect); }

void LWindow::OnResized(LSize)
{
    if (m_root != nullptr) {
        m_root->ClosePopupEditor();
    }
}

void LWindow::OnCocoaWindowGone()
{
    // A second report after the platform window was taken away does nothing.
    if (!m_cocoaWindow) return;
    // Held until this window is gone; the platform window dies last.
    std::unique_ptr<platform::NativeWindow> gone = DetachCocoaWindow();
    // This deletes the window, so nothing after this line may touch members; only the local gone
    // remains until return.
    Destroy();
}

void LWindow::OnCocoaWindowCreated() {}

std::unique_ptr<platform::NativeWindow> LWindow::CreateCocoaWindow()
{
    return platform::Windows().CreatePaneWindow(ToIntRect(m_contentRect), m_style);
}

void LWindow::Center()
{
    if (m_cocoaWindow) m_cocoaWindow->Center();
}

void LWindow::ShowCocoaWindow(bool show)
{
    if (!m_cocoaWindow) return;
    if (show) {
        m_cocoaWindow->Show(true);
    } else {
        m_cocoaWindow->Hide();
    }
}

void LWindow::ShowCocoaWindowInactive()
{
    if (m_cocoaWindow) m_cocoaWindow->Show(false);
}

bool LWindow::GetFrame(LRect& frame) const
{
    if (!m_cocoaWindow) return false;
    frame = ToLRect(m_cocoaWindow->GetFrame());
    return true;
}

bool LWindow::GetContentRect(LRect& rect) const
{
    if (!m_cocoaWindow) return false;
    rect = ToLRect(m_cocoaWindow->GetContentRect());
    return true;
}

void LWindow::SetFrame(const LRect& frame, bool display)
{
    if (m_cocoaWindow) m_cocoaWindow->SetFrame(ToIntRect(frame), display);
}

void LWindow::CloseChildren()
{
    while (LWindow* child = m_children.Top()) {
        (void)m_children.Leave(child);
        child->m_parent = nullptr;
        child->Destroy();
    }
}

void LWindow::OnBecameKey()
{
    if (LKeyManager* keys = LKeyManager::Get(); keys != nullptr && m_root != nullptr) {
        keys->SetFocus(m_root);
    }
}

void LWindow::OnKeyDown(int code)
{
    if (LKeyManager* keys = LKeyManager::Get(); keys != nullptr) keys->KeyDown(code);
}

void LWindow::OnKeyUp(int code)
{
    if (LKeyManager* keys = LKeyManager::Get(); keys != nullptr) keys->KeyUp(code);
}

// The control's tag becomes the parameter of a kWmCommand message queued on this handler instead
// of being acted on in the platform callback.
void LWindow::OnControlAction(int tag)
{
    (void)Enqueue(std::make_unique<LCmdMessage>(kWmCommand, static_cast<uint32_t>(tag)));
}

void LWindow::OnUpdateWindow()
{
    if (LPaneRoot* root = GetRootPane(); root != nullptr) root->DrawRect(root->GetLocalRect(), false);
}
