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
    Detach();
    window.Listeners().Join(this);
    mWindow = &window;
    OnAttached(window);
}

void LWindowListener::Detach()
{
    if (mWindow == nullptr) return;
    (void)mWindow->Listeners().Leave(this);
    mWindow = nullptr;
    OnDetached();
}

// ---- LWindow ----

namespace {

platform::IntRect ToIntRect(const LRect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }
LRect ToLRect(const platform::IntRect& rect) { return LRect::FromSize(rect.x, rect.y, rect.width, rect.height); }

} // namespace

LWindow::LWindow(std::span<const uint8_t> script, LWindow* parent, const LPaneScriptRefs* refs)
    : mParent(parent), mScript(script), mRefs(refs)
{
    (void)mFlag;
    (void)mMemorizer;
    if (mParent != nullptr) {
        mParent->mChildren.Join(this);
    }
}

LWindow::~LWindow()
{
    if (mCocoaWindow) {
        mCocoaWindow->SetOwner(nullptr);
        mCocoaWindow.reset();
    }
    LWindow::Teardown();
}

std::unique_ptr<platform::NativeWindow> LWindow::DetachCocoaWindow()
{
    if (mCocoaWindow) {
        mCocoaWindow->SetOwner(nullptr);
    }
    return std::move(mCocoaWindow);
}

void LWindow::Show()
{
    Create();
    ShowCocoaWindow(true);
}

void LWindow::Teardown()
{
    if (LKeyManager* keys = LKeyManager::Get(); keys != nullptr && mRoot != nullptr) {
        keys->ClearFocus(mRoot);
    }
    CloseChildren();
    while (LWindowListener* listener = mListeners.Top()) {
        listener->Detach();
    }
    if (mRoot != nullptr) {
        LPaneRoot* root = mRoot;
        mRoot = nullptr;
        root->Destroy();
    }
    if (mParent != nullptr) {
        (void)mParent->mChildren.Leave(this);
        mParent = nullptr;
    }
}

bool LWindow::CanClose() { return true; }

void LWindow::Create()
{
    if (!mCocoaWindow) {
        mCocoaWindow = CreateCocoaWindow();
        if (mCocoaWindow) {
            mCocoaWindow->SetOwner(this);
            OnCocoaWindowCreated();
        }
    }
    if (mRoot == nullptr) {
        std::unique_ptr<LPaneRoot> root = CreateRootPane(LRect{0, 0, mContentRect.Width(), mContentRect.Height()});
        if (root) {
            mRoot = root.release();  // the tree's top; destroyed by Teardown
            static const LPaneScriptRefs kNoRefs;
            LDataStreamPane none({}, mRefs != nullptr ? *mRefs : kNoRefs);
            mRoot->ReadProperties(none);
            if (!mScript.empty()) {
                LDataStreamPane stream(mScript, mRefs != nullptr ? *mRefs : kNoRefs);
                (void)BuildPanesFromScript(stream, mRoot, nullptr);
            }
            mRoot->RedrawTree();
        }
    }
    if (!mContentRect.IsEmpty() && mCocoaWindow) {
        mCocoaWindow->SetFrame(ToIntRect(mContentRect), false);
    }
    if (mCenterOnCreate) {
        Center();
    }
}

bool LWindow::WantsScrollView() const { return false; }

void LWindow::Destroy()
{
    CloseChildren();
    delete this;
}

std::unique_ptr<LPaneRoot> LWindow::CreateRootPane(const LRect& rect) { return std::make_unique<LPaneRoot>(this, rect); }

void LWindow::OnResized(LSize)
{
    if (mRoot != nullptr) {
        mRoot->ClosePopupEditor();
    }
}

void LWindow::OnCocoaWindowGone()
{
    if (!mCocoaWindow) return;
    // Held until this window is gone; the platform window dies last.
    std::unique_ptr<platform::NativeWindow> gone = DetachCocoaWindow();
    Destroy();
}

void LWindow::OnCocoaWindowCreated() {}

std::unique_ptr<platform::NativeWindow> LWindow::CreateCocoaWindow()
{
    return platform::Windows().CreatePaneWindow(ToIntRect(mContentRect), mStyle);
}

void LWindow::Center()
{
    if (mCocoaWindow) mCocoaWindow->Center();
}

void LWindow::ShowCocoaWindow(bool show)
{
    if (!mCocoaWindow) return;
    if (show) {
        mCocoaWindow->Show(true);
    } else {
        mCocoaWindow->Hide();
    }
}

bool LWindow::GetFrame(LRect& frame) const
{
    if (!mCocoaWindow) return false;
    frame = ToLRect(mCocoaWindow->GetFrame());
    return true;
}

bool LWindow::GetContentRect(LRect& rect) const
{
    if (!mCocoaWindow) return false;
    rect = ToLRect(mCocoaWindow->GetContentRect());
    return true;
}

void LWindow::SetFrame(const LRect& frame, bool display)
{
    if (mCocoaWindow) mCocoaWindow->SetFrame(ToIntRect(frame), display);
}

void LWindow::CloseChildren()
{
    while (LWindow* child = mChildren.Top()) {
        (void)mChildren.Leave(child);
        child->mParent = nullptr;
        child->Destroy();
    }
}

void LWindow::OnBecameKey()
{
    if (LKeyManager* keys = LKeyManager::Get(); keys != nullptr && mRoot != nullptr) {
        keys->SetFocus(mRoot);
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

void LWindow::OnControlAction(int tag)
{
    (void)Enqueue(std::make_unique<LCmdMessage>(kWmCommand, static_cast<uint32_t>(tag)));
}

void LWindow::OnUpdateWindow()
{
    if (LPaneRoot* root = GetRootPane(); root != nullptr) root->DrawRect(root->GetLocalRect(), false);
}
