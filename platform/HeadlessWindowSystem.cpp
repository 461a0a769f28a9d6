#include "platform/HeadlessWindowSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/InputMapping.h"

namespace platform {

// ---- HeadlessControl ----

HeadlessControl::HeadlessControl(
    ControlKind kind, int tag, IntRect rect, std::string_view text, WindowEvents* const* owner)
    : mKind(kind)
    , mTag(tag)
    , mRect(rect)
    , mText(text)
    , mOwner(owner)
{
}

void HeadlessControl::SetValue(double value)
{
    if (mKind == ControlKind::kCheckBox) {
        mValue = value != 0 ? 1 : 0;
        return;
    }
    if (mKind == ControlKind::kSlider || mKind == ControlKind::kProgressBar) {
        value = std::clamp(value, mMinimum, std::max(mMinimum, mMaximum));
    }
    mValue = value;
    if (mKind == ControlKind::kTextField || mKind == ControlKind::kLabel) {
        mText = std::to_string(static_cast<long long>(value));
    }
}

void HeadlessControl::SetRange(double minimum, double maximum)
{
    mMinimum = minimum;
    mMaximum = maximum;
    mValue = std::clamp(mValue, mMinimum, std::max(mMinimum, mMaximum));
}

void HeadlessControl::SetImage(const BitmapRef& image) { mImageWidth = image.IsEmpty() ? 0 : image.width; }

int HeadlessControl::AddItem(std::string_view text)
{
    mItems.emplace_back(text);
    return static_cast<int>(mItems.size()) - 1;
}

void HeadlessControl::RemoveItem(int index)
{
    if (index < 0 || index >= ItemCount()) {
        return;
    }
    mItems.erase(mItems.begin() + index);
    if (mSelected == index) {
        mSelected = -1;
    } else if (mSelected > index) {
        --mSelected;
    }
}

void HeadlessControl::SelectIndex(int index) { mSelected = (index >= 0 && index < ItemCount()) ? index : -1; }

bool HeadlessControl::SelectCellWithTag(int tag)
{
    if (std::find(mCellTags.begin(), mCellTags.end(), tag) == mCellTags.end()) {
        return false;
    }
    mSelected = tag;
    return true;
}

NativeControl* HeadlessControl::TabPage(int index)
{
    if (mKind != ControlKind::kTabView || index < 0 || index >= static_cast<int>(mChildren.size())) {
        return nullptr;
    }
    return mChildren[static_cast<std::size_t>(index)].get();
}

namespace {

template <class Controls> auto* BestMatch(Controls& controls, int tag, ControlKind wanted)
{
    decltype(controls.front().get()) best = nullptr;
    int bestRank = 0;
    for (auto& control : controls) {
        const int rank = control->MatchRank(tag, wanted);
        if (rank > bestRank) {
            best = control.get();
            bestRank = rank;
        }
    }
    return best;
}

} // namespace

NativeControl* HeadlessControl::FindChild(int tag, ControlKind wanted) { return BestMatch(mChildren, tag, wanted); }

void HeadlessControl::AddCell(int tag, std::string_view title)
{
    mCellTags.push_back(tag);
    mItems.emplace_back(title);
}

HeadlessControl& HeadlessControl::AddPage(std::string_view title)
{
    auto page = std::make_unique<HeadlessControl>(ControlKind::kTabPage, 0, mRect, title, mOwner);
    auto& ref = *page;
    mChildren.push_back(std::move(page));
    if (mSelected < 0) {
        mSelected = 0;
    }
    return ref;
}

HeadlessControl& HeadlessControl::AddChild(std::unique_ptr<HeadlessControl> child)
{
    auto& ref = *child;
    mChildren.push_back(std::move(child));
    return ref;
}

int HeadlessControl::MatchRank(int tag, ControlKind wanted) const
{
    if (mRemoved) {
        return 0;
    }
    if (mTag == tag) {
        return mKind == wanted ? 3 : 1;
    }
    return (mAliasTag != 0 && mAliasTag == tag && mKind == wanted) ? 2 : 0;
}

void HeadlessControl::SendAction()
{
    if (mOwner != nullptr && *mOwner != nullptr && mTag != 0) {
        (*mOwner)->OnControlAction(mTag);
    }
}

void HeadlessControl::UserClick()
{
    if (!mEnabled || !mVisible) {
        return;
    }
    if (mKind == ControlKind::kCheckBox) {
        mValue = mValue != 0 ? 0 : 1;
    }
    SendAction();
}

void HeadlessControl::UserSelectCell(int tag)
{
    if (mEnabled && SelectCellWithTag(tag)) {
        SendAction();
    }
}

void HeadlessControl::UserSelectIndex(int index)
{
    if (mEnabled && index >= 0 && index < ItemCount()) {
        mSelected = index;
        SendAction();
    }
}

void HeadlessControl::UserSelectTab(int index)
{
    if (index >= 0 && index < static_cast<int>(mChildren.size())) {
        mSelected = index;
        SendAction();
    }
}

void HeadlessControl::UserSetValue(double value)
{
    if (!mEnabled) {
        return;
    }
    SetValue(value);
    SendAction();
}

void HeadlessControl::UserType(std::string_view text)
{
    if (!mEnabled) {
        return;
    }
    mText = std::string(text);
    mValue = std::strtod(mText.c_str(), nullptr);
    SendAction();
}

// ---- HeadlessView ----

namespace {

class FrameBufferContext final : public ViewContext {
public:
    FrameBufferContext(std::vector<std::uint32_t>& pixels, int width, int height, IntRect clip)
        : mPixels(pixels)
        , mWidth(width)
        , mHeight(height)
        , mClip(clip)
    {
    }

    void DrawBitmap(const BitmapRef& bitmap, IntRect source, int x, int y) override
    {
        if (bitmap.IsEmpty()) {
            return;
        }
        source = source.Intersect(IntRect { 0, 0, bitmap.width, bitmap.height });
        const IntRect target = IntRect { x, y, source.width, source.height }.Intersect(mClip).Intersect(
            IntRect { 0, 0, mWidth, mHeight });
        for (int row = target.y; row < target.Bottom(); ++row) {
            const auto* line
                = bitmap.data + static_cast<std::size_t>(source.y + row - y) * static_cast<std::size_t>(bitmap.stride);
            for (int column = target.x; column < target.Right(); ++column) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, line + static_cast<std::size_t>(source.x + column - x) * 4, sizeof pixel);
                mPixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(mWidth)
                    + static_cast<std::size_t>(column)]
                    = pixel;
            }
        }
    }

private:
    std::vector<std::uint32_t>& mPixels;
    int mWidth;
    int mHeight;
    IntRect mClip;
};

} // namespace

HeadlessView::HeadlessView(HeadlessWindowSystem& system, ViewEvents& holder, IntRect frame)
    : mSystem(system)
    , mHolder(holder)
    , mFrame(frame)
    , mPixels(
          static_cast<std::size_t>(std::max(frame.width, 0)) * static_cast<std::size_t>(std::max(frame.height, 0)), 0)
{
}

HeadlessView::~HeadlessView() { mSystem.Forget(this); }

void HeadlessView::SetNeedsDisplay(IntRect rect)
{
    mRequests.push_back(rect);
    const IntRect visible = rect.Intersect(IntRect { 0, 0, mFrame.width, mFrame.height });
    if (!visible.IsEmpty()) {
        mPending.push_back(visible);
    }
}

bool HeadlessView::ReadPixels(IntRect rect, std::vector<std::uint32_t>& out)
{
    if (rect.IsEmpty() || rect.x < 0 || rect.y < 0 || rect.Right() > mFrame.width || rect.Bottom() > mFrame.height) {
        return false;
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    for (int y = rect.y; y < rect.Bottom(); ++y) {
        for (int x = rect.x; x < rect.Right(); ++x) {
            out.push_back(Pixel(x, y));
        }
    }
    return true;
}

void HeadlessView::PaintPending()
{
    auto pending = std::move(mPending);
    mPending.clear();
    for (const auto& rect : pending) {
        FrameBufferContext context(mPixels, mFrame.width, mFrame.height, rect);
        mHolder.Paint(context, rect);
    }
}

std::uint32_t HeadlessView::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mFrame.width || y >= mFrame.height) {
        return 0;
    }
    return mPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(mFrame.width) + static_cast<std::size_t>(x)];
}

void HeadlessView::UserPress(int x, int y, int clickCount)
{
    if (clickCount % 2 == 1) {
        mHolder.ViewMouseDown(x, y);
    } else {
        mHolder.ViewSecondClick(x, y);
    }
}

void HeadlessView::UserDrag(int x, int y) { mHolder.ViewMouseDrag(x, y); }
void HeadlessView::UserRelease(int x, int y) { mHolder.ViewMouseUp(x, y); }
void HeadlessView::UserWheel(double delta, int x, int y) { mHolder.ViewWheel(delta, x, y); }

// ---- HeadlessWindow ----

HeadlessWindow::HeadlessWindow(
    HeadlessWindowSystem& system, WindowClass windowClass, IntRect content, std::uint32_t style)
    : mSystem(system)
    , mClass(windowClass)
    , mFrame(content)
    , mStyle(style)
{
}

HeadlessWindow::~HeadlessWindow() { mSystem.Forget(this); }

void HeadlessWindow::SetFrame(IntRect frame, bool /*display*/)
{
    const bool resized = frame.width != mFrame.width || frame.height != mFrame.height;
    mFrame = frame;
    if (resized && mOwner != nullptr) {
        mOwner->OnResized(frame.width, frame.height);
    }
}

void HeadlessWindow::Center()
{
    const IntRect area = mSystem.WorkArea();
    mFrame.x = area.x + (area.width - mFrame.width) / 2;
    mFrame.y = area.y + (area.height - mFrame.height) / 2;
}

void HeadlessWindow::Show(bool makeKey)
{
    mVisible = true;
    if (makeKey && !mKey) {
        for (auto* other : mSystem.mWindows) {
            other->mKey = false;
        }
        mKey = true;
        if (mOwner != nullptr) {
            mOwner->OnBecameKey();
        }
    }
}

void HeadlessWindow::PerformClose()
{
    if (mClosed) {
        return;
    }
    if (mOwner != nullptr && !mOwner->ShouldClose()) {
        return;
    }
    Close();
}

void HeadlessWindow::Close()
{
    if (mClosed) {
        return;
    }
    mClosed = true;
    mVisible = false;
    mKey = false;
    mSystem.ScheduleRelease(this);
}

void HeadlessWindow::SetContentView(NativeView& view)
{
    mContentView = &view;
    mScrolling = false;
}

void HeadlessWindow::SetScrollingContentView(NativeView& view)
{
    mContentView = &view;
    mScrolling = true;
    const IntRect frame = view.GetFrame();
    mMinWidth = std::min(frame.width, 100);
    mMinHeight = std::min(frame.height, 100);
    mMaxWidth = frame.width;
    mMaxHeight = frame.height;
}

NativeControl* HeadlessWindow::FindControl(int tag, ControlKind wanted) { return BestMatch(mControls, tag, wanted); }

HeadlessControl* HeadlessWindow::Control(int tag)
{
    for (auto& control : mControls) {
        if (control->Tag() == tag && !control->IsRemoved()) {
            return control.get();
        }
    }
    return nullptr;
}

NativeControl* HeadlessWindow::CreateControl(ControlKind kind, IntRect rect, std::string_view text)
{
    mControls.push_back(std::make_unique<HeadlessControl>(kind, 0, rect, text, &mOwner));
    return mControls.back().get();
}

void HeadlessWindow::BuildFrom(const WindowTemplate& layout)
{
    mTitle = std::string(layout.title);
    BuildWindowControls<HeadlessControl>(
        layout,
        [this](const ControlTemplate& entry, IntRect rect) {
            return std::make_unique<HeadlessControl>(entry.kind, entry.tag, rect, entry.text, &mOwner);
        },
        [](HeadlessControl& page, std::unique_ptr<HeadlessControl> control, IntRect, const ControlTemplate&) {
            page.AddChild(std::move(control));
        },
        [this](std::unique_ptr<HeadlessControl> control, IntRect, const ControlTemplate&) {
            mControls.push_back(std::move(control));
        });
}

void HeadlessWindow::UserResize(int width, int height)
{
    SetFrame(IntRect { mFrame.x, mFrame.y, width, height }, true);
}

void HeadlessWindow::UserPressReturn() { SendKey(true, 0xFF0D, 13); }
void HeadlessWindow::UserPressEscape() { SendKey(true, 0xFF1B, 27); }
void HeadlessWindow::UserKeyDown(std::uint32_t keysym, std::uint32_t character) { SendKey(true, keysym, character); }
void HeadlessWindow::UserKeyUp(std::uint32_t keysym, std::uint32_t character) { SendKey(false, keysym, character); }

void HeadlessWindow::SendKey(bool down, std::uint32_t keysym, std::uint32_t character)
{
    // The toolkit's modifier state follows the modifier keys themselves.
    if (const std::uint32_t flag = ModifierFlagForKeysym(keysym); flag != 0) {
        mSystem.mModifiers = down ? (mSystem.mModifiers | flag) : (mSystem.mModifiers & ~flag);
    }
    if (mClass == WindowClass::kDialog) {
        if (!down) {
            return;
        }
        const int action = DialogActionForKeysym(keysym);
        if (action == 0) {
            return;
        }
        if (mOwner != nullptr) {
            mOwner->OnControlAction(action);
        } else {
            Close();
        }
        return;
    }
    if (mOwner != nullptr) {
        DeliverPaneWindowKey(*mOwner, down, keysym, character, mSystem.mModifiers);
    }
}

// ---- HeadlessWindowSystem ----

HeadlessWindowSystem::HeadlessWindowSystem() = default;

HeadlessWindowSystem::~HeadlessWindowSystem() = default;

std::unique_ptr<NativeWindow> HeadlessWindowSystem::CreatePaneWindow(IntRect content, std::uint32_t style)
{
    auto window = std::make_unique<HeadlessWindow>(*this, WindowClass::kPaneWindow, content, style);
    mWindows.push_back(window.get());
    return window;
}

std::unique_ptr<NativeWindow> HeadlessWindowSystem::CreateFromTemplate(int number)
{
    const WindowTemplate* layout = FindWindowTemplate(number);
    if (layout == nullptr) {
        return nullptr;
    }
    auto window = std::make_unique<HeadlessWindow>(
        *this, layout->windowClass, IntRect { 0, 0, layout->width, layout->height }, kStyleTitled | kStyleClosable);
    window->BuildFrom(*layout);
    mWindows.push_back(window.get());
    return window;
}

std::unique_ptr<NativeView> HeadlessWindowSystem::CreateView(ViewEvents& holder, IntRect frame)
{
    auto view = std::make_unique<HeadlessView>(*this, holder, frame);
    mViews.push_back(view.get());
    return view;
}

int HeadlessWindowSystem::RunModal(NativeWindow& window)
{
    ++mModalRuns;
    ++mModalDepth;
    const bool outerStopped = mModalStopped;
    const int outerCode = mModalCode;
    mModalStopped = false;
    mModalCode = 0;
    if (mModalDriver) {
        // The driver acts on the headless window behind the interface.
        auto it = std::find(mWindows.begin(), mWindows.end(), &window);
        if (it != mWindows.end()) {
            mModalDriver(**it);
        }
    }
    const int code = mModalStopped ? mModalCode : 0;
    mModalStopped = outerStopped;
    mModalCode = outerCode;
    --mModalDepth;
    return code;
}

void HeadlessWindowSystem::StopModal(int code)
{
    if (mModalDepth > 0) {
        mModalStopped = true;
        mModalCode = code;
    }
}

int HeadlessWindowSystem::RunMessageBox(const MessageBoxSpec& box)
{
    mBoxes.push_back(box);
    if (mBoxAnswers.empty()) {
        return 0;
    }
    const int answer = mBoxAnswers.front();
    mBoxAnswers.pop_front();
    return answer;
}

bool HeadlessWindowSystem::RunFilePanel(const FilePanelSpec& panel, std::string& path)
{
    mPanels.push_back(panel);
    if (mPanelAnswers.empty()) {
        return false;
    }
    path = mPanelAnswers.front();
    mPanelAnswers.pop_front();
    if (panel.save) {
        path = WithExtension(path, panel.extension);
    }
    return true;
}

void HeadlessWindowSystem::ReleaseClosedWindows()
{
    auto closing = std::move(mClosing);
    mClosing.clear();
    for (auto* window : closing) {
        // A window deleted since it closed has left the live list.
        if (std::find(mWindows.begin(), mWindows.end(), window) == mWindows.end()) {
            continue;
        }
        if (WindowEvents* owner = window->GetOwner(); owner != nullptr) {
            owner->OnGone(); // the owner releases (deletes) the window
        }
    }
}

void HeadlessWindowSystem::Forget(HeadlessWindow* window)
{
    mWindows.erase(std::remove(mWindows.begin(), mWindows.end(), window), mWindows.end());
    mClosing.erase(std::remove(mClosing.begin(), mClosing.end(), window), mClosing.end());
}

void HeadlessWindowSystem::Forget(HeadlessView* view)
{
    mViews.erase(std::remove(mViews.begin(), mViews.end(), view), mViews.end());
}

void HeadlessWindowSystem::ScheduleRelease(HeadlessWindow* window) { mClosing.push_back(window); }

} // namespace platform
