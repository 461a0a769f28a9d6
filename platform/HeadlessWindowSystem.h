#pragma once

// A window system in memory: windows, views and controls keep their state in
// plain fields, views paint into a frame buffer that can be read back, and modal
// runs, message boxes and file panels answer at once from what was scripted.
// It serves tools and tests that run without a display; the methods below the
// interface ones act as the user would.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/WindowSystem.h"
#include "platform/WindowTemplate.h"

namespace platform {

class HeadlessWindowSystem;

class HeadlessControl final : public NativeControl {
public:
    HeadlessControl(ControlKind kind, int tag, IntRect rect, std::string_view text, WindowEvents* const* owner);

    [[nodiscard]] ControlKind Kind() const override { return mKind; }
    [[nodiscard]] int Tag() const override { return mTag; }
    void SetValue(double value) override;
    [[nodiscard]] double GetValue() const override { return mValue; }
    void SetRange(double minimum, double maximum) override;
    void SetIndeterminate(bool indeterminate) override { mIndeterminate = indeterminate; }
    void SetText(std::string_view text) override { mText = std::string(text); }
    [[nodiscard]] std::string GetText() const override { return mText; }
    void SetImage(const BitmapRef& image) override;
    void SetEnabled(bool enabled) override { mEnabled = enabled; }
    [[nodiscard]] bool IsEnabled() const override { return mEnabled; }
    void SetVisible(bool visible) override { mVisible = visible; }
    [[nodiscard]] bool IsVisible() const override { return mVisible; }
    void Redraw() override { ++mRedraws; }
    int AddItem(std::string_view text) override;
    void RemoveItem(int index) override;
    [[nodiscard]] int ItemCount() const override { return static_cast<int>(mItems.size()); }
    [[nodiscard]] int SelectedIndex() const override { return mSelected; }
    void SelectIndex(int index) override;
    bool SelectCellWithTag(int tag) override;
    [[nodiscard]] int SelectedCellTag() const override { return mSelected; }
    [[nodiscard]] int SelectedTab() const override { return mSelected; }
    [[nodiscard]] NativeControl* TabPage(int index) override;
    [[nodiscard]] NativeControl* FindChild(int tag, ControlKind wanted) override;
    void RemoveFromParent() override { mRemoved = true; }

    // Set-up by the window that builds it.
    void AddCell(int tag, std::string_view title);
    HeadlessControl& AddPage(std::string_view title);
    HeadlessControl& AddChild(std::unique_ptr<HeadlessControl> child);
    void SetAliasTag(int tag) { mAliasTag = tag; }
    // Tag look-up: an exact tag of the wanted kind first, then a second tag
    // given for that kind, then an exact tag of any kind.
    [[nodiscard]] int MatchRank(int tag, ControlKind wanted) const;

    // What a user does: click a button or check box, pick a radio cell, an entry
    // of a pop-up or a tab, move a slider, type a text. Each sends the action.
    void UserClick();
    void UserSelectCell(int tag);
    void UserSelectIndex(int index);
    void UserSelectTab(int index);
    void UserSetValue(double value);
    void UserType(std::string_view text);

    [[nodiscard]] bool IsIndeterminate() const { return mIndeterminate; }
    [[nodiscard]] double Minimum() const { return mMinimum; }
    [[nodiscard]] double Maximum() const { return mMaximum; }
    [[nodiscard]] const std::vector<std::string>& Items() const { return mItems; }
    [[nodiscard]] bool IsRemoved() const { return mRemoved; }
    [[nodiscard]] IntRect Rect() const { return mRect; }
    [[nodiscard]] int ImageWidth() const { return mImageWidth; }
    [[nodiscard]] int RedrawCount() const { return mRedraws; }

private:
    void SendAction();

    ControlKind mKind;
    int mTag;
    int mAliasTag = 0;
    IntRect mRect;
    std::string mText;
    WindowEvents* const* mOwner; // the window's owner field, read when an action is sent
    double mValue = 0;
    double mMinimum = 0;
    double mMaximum = 100;
    bool mIndeterminate = false;
    bool mEnabled = true;
    bool mVisible = true;
    bool mRemoved = false;
    int mRedraws = 0;
    int mSelected = -1;
    int mImageWidth = 0;
    std::vector<std::string> mItems;
    std::vector<int> mCellTags;
    std::vector<std::unique_ptr<HeadlessControl>> mChildren; // tab pages, or a page's controls
};

class HeadlessView final : public NativeView {
public:
    HeadlessView(HeadlessWindowSystem& system, ViewEvents& holder, IntRect frame);
    ~HeadlessView() override;

    [[nodiscard]] IntRect GetFrame() const override { return mFrame; }
    void SetNeedsDisplay(IntRect rect) override;
    [[nodiscard]] bool ReadPixels(IntRect rect, std::vector<std::uint32_t>& out) override;

    // Paints every area asked for since the last paint, as the toolkit would.
    void PaintPending();
    [[nodiscard]] const std::vector<IntRect>& DisplayRequests() const { return mRequests; }
    void ClearDisplayRequests() { mRequests.clear(); }
    [[nodiscard]] std::uint32_t Pixel(int x, int y) const;

    // The mouse as the user moves it; a double click is two presses.
    void UserPress(int x, int y, int clickCount = 1);
    void UserDrag(int x, int y);
    void UserRelease(int x, int y);
    void UserWheel(double delta, int x, int y);

private:
    HeadlessWindowSystem& mSystem;
    ViewEvents& mHolder;
    IntRect mFrame;
    std::vector<std::uint32_t> mPixels;
    std::vector<IntRect> mRequests;
    std::vector<IntRect> mPending;
};

class HeadlessWindow final : public NativeWindow {
public:
    HeadlessWindow(HeadlessWindowSystem& system, WindowClass windowClass, IntRect content, std::uint32_t style);
    ~HeadlessWindow() override;

    void SetOwner(WindowEvents* owner) override { mOwner = owner; }
    [[nodiscard]] WindowEvents* GetOwner() const override { return mOwner; }
    void SetTitle(std::string_view title) override { mTitle = std::string(title); }
    [[nodiscard]] std::string GetTitle() const override { return mTitle; }
    [[nodiscard]] IntRect GetFrame() const override { return mFrame; }
    [[nodiscard]] IntRect GetContentRect() const override { return mFrame; }
    void SetFrame(IntRect frame, bool display) override;
    void Center() override;
    void Show(bool makeKey) override;
    void Hide() override { mVisible = false; }
    [[nodiscard]] bool IsVisible() const override { return mVisible; }
    void PerformClose() override;
    void Close() override;
    void SetContentView(NativeView& view) override;
    void SetScrollingContentView(NativeView& view) override;
    [[nodiscard]] bool HasScrollView() const override { return mScrolling; }
    [[nodiscard]] NativeControl* FindControl(int tag, ControlKind wanted) override;
    [[nodiscard]] NativeControl* CreateControl(ControlKind kind, IntRect rect, std::string_view text) override;

    // Builds the controls of a template.
    void BuildFrom(const WindowTemplate& layout);

    // What the user does to the window.
    void UserClose() { PerformClose(); }
    // The window's update action (the owner shows its whole content anew).
    void UserUpdateWindow()
    {
        if (mOwner != nullptr) mOwner->OnUpdateWindow();
    }
    void UserResize(int width, int height);
    void UserPressReturn();
    void UserPressEscape();
    // A key press as the toolkit reports it: the key symbol and its character.
    void UserKeyDown(std::uint32_t keysym, std::uint32_t character);
    void UserKeyUp(std::uint32_t keysym, std::uint32_t character);

    [[nodiscard]] WindowClass Class() const { return mClass; }
    [[nodiscard]] std::uint32_t Style() const { return mStyle; }
    [[nodiscard]] bool IsClosed() const { return mClosed; }
    [[nodiscard]] bool IsKey() const { return mKey; }
    [[nodiscard]] NativeView* ContentView() const { return mContentView; }
    [[nodiscard]] int MinWidth() const { return mMinWidth; }
    [[nodiscard]] int MinHeight() const { return mMinHeight; }
    [[nodiscard]] int MaxWidth() const { return mMaxWidth; }
    [[nodiscard]] int MaxHeight() const { return mMaxHeight; }
    [[nodiscard]] HeadlessControl* Control(int tag);

private:
    friend class HeadlessWindowSystem;
    void SendKey(bool down, std::uint32_t keysym, std::uint32_t character);

    HeadlessWindowSystem& mSystem;
    WindowClass mClass;
    WindowEvents* mOwner = nullptr;
    std::string mTitle;
    IntRect mFrame;
    std::uint32_t mStyle;
    bool mVisible = false;
    bool mKey = false;
    bool mClosed = false;
    bool mScrolling = false;
    NativeView* mContentView = nullptr;
    int mMinWidth = 0;
    int mMinHeight = 0;
    int mMaxWidth = 0;
    int mMaxHeight = 0;
    std::vector<std::unique_ptr<HeadlessControl>> mControls;
};

class HeadlessWindowSystem final : public WindowSystem {
public:
    HeadlessWindowSystem();
    ~HeadlessWindowSystem() override;

    [[nodiscard]] std::unique_ptr<NativeWindow> CreatePaneWindow(IntRect content, std::uint32_t style) override;
    [[nodiscard]] std::unique_ptr<NativeWindow> CreateFromTemplate(int number) override;
    [[nodiscard]] std::unique_ptr<NativeView> CreateView(ViewEvents& holder, IntRect frame) override;
    [[nodiscard]] IntRect WorkArea() const override { return mWorkArea; }
    [[nodiscard]] std::uint32_t CurrentModifierFlags() const override { return mModifiers; }
    int RunModal(NativeWindow& window) override;
    void StopModal(int code) override;
    int RunMessageBox(const MessageBoxSpec& box) override;
    bool RunFilePanel(const FilePanelSpec& panel, std::string& path) override;

    // Scripting what the "user" does.
    void SetWorkArea(IntRect area) { mWorkArea = area; }
    void SetModifierFlags(std::uint32_t flags) { mModifiers = flags; }
    // Runs inside RunModal (acting on the modal window and pumping messages);
    // without one, or when it leaves the window running, the run ends at once.
    void SetModalDriver(std::function<void(HeadlessWindow&)> driver) { mModalDriver = std::move(driver); }
    // Answers of the next message boxes (pressed button results; 0: closed). With
    // none queued a box answers 0.
    void QueueMessageBoxAnswer(int answer) { mBoxAnswers.push_back(answer); }
    // The next file panel answers this path (or is cancelled when none is queued).
    void QueueFilePanelAnswer(std::string path) { mPanelAnswers.push_back(std::move(path)); }

    // Releases closed windows as the toolkit does after the current event:
    // each still owned reports OnGone.
    void ReleaseClosedWindows();

    [[nodiscard]] const std::vector<MessageBoxSpec>& MessageBoxes() const { return mBoxes; }
    [[nodiscard]] const std::vector<FilePanelSpec>& FilePanels() const { return mPanels; }
    [[nodiscard]] const std::vector<HeadlessWindow*>& LiveWindows() const { return mWindows; }
    [[nodiscard]] HeadlessWindow* LastWindow() const { return mWindows.empty() ? nullptr : mWindows.back(); }
    [[nodiscard]] HeadlessView* LastView() const { return mViews.empty() ? nullptr : mViews.back(); }
    [[nodiscard]] bool IsModalRunning() const { return mModalDepth > 0; }
    [[nodiscard]] int ModalRuns() const { return mModalRuns; }

private:
    friend class HeadlessWindow;
    friend class HeadlessView;
    void Forget(HeadlessWindow* window);
    void Forget(HeadlessView* view);
    void ScheduleRelease(HeadlessWindow* window);

    IntRect mWorkArea { 0, 0, 1280, 1024 };
    std::uint32_t mModifiers = 0;
    std::function<void(HeadlessWindow&)> mModalDriver;
    std::deque<int> mBoxAnswers;
    std::deque<std::string> mPanelAnswers;
    std::vector<MessageBoxSpec> mBoxes;
    std::vector<FilePanelSpec> mPanels;
    std::vector<HeadlessWindow*> mWindows;
    std::vector<HeadlessView*> mViews;
    std::vector<HeadlessWindow*> mClosing;
    int mModalDepth = 0;
    int mModalRuns = 0;
    bool mModalStopped = false;
    int mModalCode = 0;
};

} // namespace platform
