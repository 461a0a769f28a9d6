/*
 * Implements the window system interface entirely in memory. HeadlessWindowSystem creates windows
 * and views and keeps raw pointers to the live ones, and each object removes itself through Forget
 * in its destructor. Controls hold a pointer to their window's owner field, so actions sent by the
 * User methods reach whichever owner is set at that moment. Closing a window only schedules it,
 * and ReleaseClosedWindows later tells each owner OnGone. Views paint into their own pixel buffer
 * only when PaintPending runs, and modal runs, message boxes and file panels return at once from
 * queued answers or a scripted driver.
 */
#include "platform/HeadlessWindowSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/InputMapping.h"

namespace platform {

// ---- HeadlessControl ----

HeadlessControl::HeadlessControl(
    ControlKind kind, int tag, IntRect rect, std::string_view text, WindowEvents* const* owner)
    : m_kind(kind)
    , m_tag(tag)
    , m_rect(rect)
    , m_text(text)
    , m_owner(owner)
{
}

void HeadlessControl::SetValue(double value)
{
    // Check boxes store only 0 or 1, so any nonzero value checks them, and their text is left
    // untouched.
    if (m_kind == ControlKind::kCheckBox) {
        m_value = value != 0 ? 1 : 0;
        return;
    }
    // Sliders and progress bars clamp into the range. std::max keeps the upper bound from falling
    // below the lower, so with minimum 10 and maximum 5 every value becomes 10. With the default
    // range of 0 to 100, a value of 150 stores 100.
    if (m_kind == ControlKind::kSlider || m_kind == ControlKind::kProgressBar) {
        value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    }
    m_value = value;
    // Text fields and labels also show the value as a whole number truncated toward zero: 3.9
    // reads "3" and -2.7 reads "-2".
    if (m_kind == ControlKind::kTextField || m_kind == ControlKind::kLabel) {
        m_text = std::to_string(static_cast<long long>(value));
    }
}

void HeadlessControl::SetRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // Reclamps the current value for every kind, so a value of 80 becomes 50 after SetRange(0,
    // 50); the text is not refreshed.
    m_value = std::clamp(m_value, m_minimum, std::max(m_minimum, m_maximum));
}

// Only the width is recorded, 0 for an empty bitmap; no pixels are kept.
void HeadlessControl::SetImage(const BitmapRef& image) { m_imageWidth = image.IsEmpty() ? 0 : image.width; }

int HeadlessControl::AddItem(std::string_view text)
{
    m_items.emplace_back(text);
    // Returns the new item's index, which is always the last one.
    return static_cast<int>(m_items.size()) - 1;
}

void HeadlessControl::RemoveItem(int index)
{
    // Out-of-range indices are ignored.
    if (index < 0 || index >= ItemCount()) {
        return;
    }
    m_items.erase(m_items.begin() + index);
    // Keeps the selection on the same item: with item 3 selected, removing item 1 moves the
    // selection to 2. Removing the selected item clears it to -1.
    if (m_selected == index) {
        m_selected = -1;
    } else if (m_selected > index) {
        --m_selected;
    }
}

// Any index outside the items clears the selection to -1 rather than being rejected.
void HeadlessControl::SelectIndex(int index) { m_selected = (index >= 0 && index < ItemCount()) ? index : -1; }

bool HeadlessControl::SelectCellWithTag(int tag)
{
    if (std::find(m_cellTags.begin(), m_cellTags.end(), tag) == m_cellTags.end()) {
        return false;
    }
    // For cell groups the selection field holds the cell's tag rather than an index, and that tag
    // is what SelectedCellTag returns. An unknown tag leaves the selection unchanged.
    m_selected = tag;
    return true;
}

NativeControl* HeadlessControl::TabPage(int index)
{
    // Only tab views have pages, and their children are the pages in the order AddPage created
    // them.
    if (m_kind != ControlKind::kTabView || index < 0 || index >= static_cast<int>(m_children.size())) {
        return nullptr;
    }
    return m_children[static_cast<std::size_t>(index)].get();
}

namespace {

// Returns the control with the highest MatchRank and keeps the first one on ties. Rank 0 never
// wins, so nullptr comes back when nothing matches or every match is removed. The result has the
// container's own pointer type.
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

// Searches only direct children, not the controls inside a child page.
NativeControl* HeadlessControl::FindChild(int tag, ControlKind wanted) { return BestMatch(m_children, tag, wanted); }

void HeadlessControl::AddCell(int tag, std::string_view title)
{
    // Cell tags and titles are appended in step, so a cell's title sits at its tag's position in
    // the items.
    m_cellTags.push_back(tag);
    m_items.emplace_back(title);
}

HeadlessControl& HeadlessControl::AddPage(std::string_view title)
{
    // A page takes the tab view's rectangle and owner pointer, with tag 0 so it never sends
    // actions itself.
    auto page = std::make_unique<HeadlessControl>(ControlKind::kTabPage, 0, m_rect, title, m_owner);
    auto& ref = *page;
    m_children.push_back(std::move(page));
    // The first page added becomes the selected tab.
    if (m_selected < 0) {
        m_selected = 0;
    }
    return ref;
}

HeadlessControl& HeadlessControl::AddChild(std::unique_ptr<HeadlessControl> child)
{
    auto& ref = *child;
    m_children.push_back(std::move(child));
    return ref;
}

int HeadlessControl::MatchRank(int tag, ControlKind wanted) const
{
    // Removed controls never match, so look-ups fall through to other candidates.
    if (m_removed) {
        return 0;
    }
    if (m_tag == tag) {
        // Example: a search for tag 7 as a slider ranks a slider tagged 7 at 3, a slider with
        // alias 7 at 2, and a button tagged 7 at 1.
        return m_kind == wanted ? 3 : 1;
    }
    // An alias counts only when it is nonzero and the kind matches.
    return (m_aliasTag != 0 && m_aliasTag == tag && m_kind == wanted) ? 2 : 0;
}

void HeadlessControl::SendAction()
{
    // Nothing is sent while the window has no owner, or when the control's tag is 0, as it is for
    // controls from CreateControl and for tab pages.
    if (m_owner != nullptr && *m_owner != nullptr && m_tag != 0) {
        (*m_owner)->OnControlAction(m_tag);
    }
}

void HeadlessControl::UserClick()
{
    // Disabled or hidden controls ignore clicks entirely, including the check box toggle.
    if (!m_enabled || !m_visible) {
        return;
    }
    if (m_kind == ControlKind::kCheckBox) {
        // The check box flips before the action goes out, so the owner reads the new state.
        m_value = m_value != 0 ? 0 : 1;
    }
    SendAction();
}

void HeadlessControl::UserSelectCell(int tag)
{
    // Only a known cell tag sends an action; visibility is not checked.
    if (m_enabled && SelectCellWithTag(tag)) {
        SendAction();
    }
}

void HeadlessControl::UserSelectIndex(int index)
{
    if (m_enabled && index >= 0 && index < ItemCount()) {
        m_selected = index;
        SendAction();
    }
}

void HeadlessControl::UserSelectTab(int index)
{
    // Tab selection checks the index against the pages but not whether the control is enabled.
    if (index >= 0 && index < static_cast<int>(m_children.size())) {
        m_selected = index;
        SendAction();
    }
}

void HeadlessControl::UserSetValue(double value)
{
    if (!m_enabled) {
        return;
    }
    // Goes through SetValue, so the range clamp and the check box rules apply before the owner
    // hears of it.
    SetValue(value);
    SendAction();
}

void HeadlessControl::UserType(std::string_view text)
{
    if (!m_enabled) {
        return;
    }
    m_text = std::string(text);
    // The value follows the leading number of the text: "12.5x" gives 12.5 and "abc" gives 0.
    m_value = std::strtod(m_text.c_str(), nullptr);
    SendAction();
}

// ---- HeadlessView ----

namespace {

// Drawing context handed to a view's holder during PaintPending. It writes straight into the
// view's pixel buffer, limited to one pending rectangle.
class FrameBufferContext final : public ViewContext {
public:
    FrameBufferContext(std::vector<std::uint32_t>& pixels, int width, int height, IntRect clip)
        : m_pixels(pixels)
        , m_width(width)
        , m_height(height)
        , m_clip(clip)
    {
    }

    void DrawBitmap(const BitmapRef& bitmap, IntRect source, int x, int y) override
    {
        if (bitmap.IsEmpty()) {
            return;
        }
        // Clips the source to the bitmap, then clips the destination to the paint rectangle and to
        // the buffer, so nothing outside either is written.
        source = source.Intersect(IntRect { 0, 0, bitmap.width, bitmap.height });
        const IntRect target = IntRect { x, y, source.width, source.height }.Intersect(m_clip).Intersect(
            IntRect { 0, 0, m_width, m_height });
        for (int row = target.y; row < target.Bottom(); ++row) {
            // Maps a destination row back to the bitmap: drawing source y 4 at y 10 makes
            // destination row 12 read bitmap row 6. Rows are stride units apart.
            const auto* line
                = bitmap.data + static_cast<std::size_t>(source.y + row - y) * static_cast<std::size_t>(bitmap.stride);
            for (int column = target.x; column < target.Right(); ++column) {
                std::uint32_t pixel = 0;
                // Each source pixel is 4 bytes further along the row. The value is copied
                // unchanged, with no blending.
                std::memcpy(&pixel, line + static_cast<std::size_t>(source.x + column - x) * 4, sizeof pixel);
                m_pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width)
                    + static_cast<std::size_t>(column)]
                    = pixel;
            }
        }
    }

private:
    // A reference to the view's buffer, so the context must not outlive the view.
    std::vector<std::uint32_t>& m_pixels;
    int m_width;
    int m_height;
    IntRect m_clip;
};

} // namespace

// Negative frame sizes give an empty buffer, and every pixel starts at 0.
HeadlessView::HeadlessView(HeadlessWindowSystem& system, ViewEvents& holder, IntRect frame)
    : m_system(system)
    , m_holder(holder)
    , m_frame(frame)
    , m_pixels(
          static_cast<std::size_t>(std::max(frame.width, 0)) * static_cast<std::size_t>(std::max(frame.height, 0)), 0)
{
}

// Unregisters the view so the system's view list never holds a deleted view.
HeadlessView::~HeadlessView() { m_system.Forget(this); }

void HeadlessView::SetNeedsDisplay(IntRect rect)
{
    // Every request is recorded as given, even one wholly outside the view, for DisplayRequests.
    m_requests.push_back(rect);
    // Only the part inside the view's own coordinates (origin 0,0 and the frame size) is queued
    // for painting, so a rectangle at x -50 with width 40 is dropped.
    const IntRect visible = rect.Intersect(IntRect { 0, 0, m_frame.width, m_frame.height });
    if (!visible.IsEmpty()) {
        m_pending.push_back(visible);
    }
}

bool HeadlessView::ReadPixels(IntRect rect, std::vector<std::uint32_t>& out)
{
    // The rectangle must lie wholly inside the view. An empty or partly outside rectangle fails
    // and leaves out untouched.
    if (rect.IsEmpty() || rect.x < 0 || rect.y < 0 || rect.Right() > m_frame.width || rect.Bottom() > m_frame.height) {
        return false;
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    // Fills out row by row, left to right.
    for (int y = rect.y; y < rect.Bottom(); ++y) {
        for (int x = rect.x; x < rect.Right(); ++x) {
            out.push_back(Pixel(x, y));
        }
    }
    return true;
}

void HeadlessView::PaintPending()
{
    // Moves the queue out first, so areas the holder requests while painting wait for the next
    // PaintPending instead of joining this pass. Each rectangle is painted separately, overlaps
    // included.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (const auto& rect : pending) {
        FrameBufferContext context(m_pixels, m_frame.width, m_frame.height, rect);
        m_holder.Paint(context, rect);
    }
}

std::uint32_t HeadlessView::Pixel(int x, int y) const
{
    // Reads outside the view return 0.
    if (x < 0 || y < 0 || x >= m_frame.width || y >= m_frame.height) {
        return 0;
    }
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_frame.width) + static_cast<std::size_t>(x)];
}

void HeadlessView::UserPress(int x, int y, int clickCount)
{
    // Counts 1 and 3 report a mouse down, and count 2 reports a second click.
    if (clickCount % 2 == 1) {
        m_holder.ViewMouseDown(x, y);
    } else {
        m_holder.ViewSecondClick(x, y);
    }
}

void HeadlessView::UserDrag(int x, int y) { m_holder.ViewMouseDrag(x, y); }
void HeadlessView::UserRelease(int x, int y) { m_holder.ViewMouseUp(x, y); }
void HeadlessView::UserWheel(double delta, int x, int y) { m_holder.ViewWheel(delta, x, y); }

// ---- HeadlessWindow ----

HeadlessWindow::HeadlessWindow(
    HeadlessWindowSystem& system, WindowClass windowClass, IntRect content, std::uint32_t style)
    : m_system(system)
    , m_class(windowClass)
    , m_frame(content)
    , m_style(style)
{
}

// Unregisters the window from the live list and from any pending release.
HeadlessWindow::~HeadlessWindow() { m_system.Forget(this); }

void HeadlessWindow::SetFrame(IntRect frame, bool /*display*/)
{
    // The display flag is ignored. The owner hears OnResized only when the width or height
    // changes, not when the window only moves.
    const bool resized = frame.width != m_frame.width || frame.height != m_frame.height;
    m_frame = frame;
    if (resized && m_owner != nullptr) {
        m_owner->OnResized(frame.width, frame.height);
    }
}

void HeadlessWindow::Center()
{
    const IntRect area = m_system.WorkArea();
    // Centres the window within the work area: a window 400 wide in the default 1280 area lands at
    // x 440. A window larger than the area gets a negative offset.
    m_frame.x = area.x + (area.width - m_frame.width) / 2;
    m_frame.y = area.y + (area.height - m_frame.height) / 2;
}

void HeadlessWindow::Show(bool makeKey)
{
    m_visible = true;
    // Making a window key clears the key flag on every registered window, hidden or closed ones
    // included. The owner is told only when the window was not already key.
    if (makeKey && !m_key) {
        for (auto* other : m_system.m_windows) {
            other->m_key = false;
        }
        m_key = true;
        if (m_owner != nullptr) {
            m_owner->OnBecameKey();
        }
    }
}

void HeadlessWindow::PerformClose()
{
    if (m_closed) {
        return;
    }
    // The owner can refuse the close; without an owner the window always closes.
    if (m_owner != nullptr && !m_owner->ShouldClose()) {
        return;
    }
    Close();
}

void HeadlessWindow::Close()
{
    if (m_closed) {
        return;
    }
    // The window is only flagged and scheduled. It stays alive and registered until
    // ReleaseClosedWindows lets the owner delete it, and a second call does nothing.
    m_closed = true;
    m_visible = false;
    m_key = false;
    m_system.ScheduleRelease(this);
}

void HeadlessWindow::SetContentView(NativeView& view)
{
    m_contentView = &view;
    // A plain content view leaves any earlier size limits as they were.
    m_scrolling = false;
}

void HeadlessWindow::SetScrollingContentView(NativeView& view)
{
    m_contentView = &view;
    m_scrolling = true;
    const IntRect frame = view.GetFrame();
    // The minimum size is the view size capped at 100 on each side: a 640 by 80 view gives a
    // minimum of 100 by 80 and a maximum of 640 by 80.
    m_minWidth = std::min(frame.width, 100);
    m_minHeight = std::min(frame.height, 100);
    m_maxWidth = frame.width;
    m_maxHeight = frame.height;
}

// Searches top-level controls only; controls on tab pages are reached through their tab view.
NativeControl* HeadlessWindow::FindControl(int tag, ControlKind wanted) { return BestMatch(m_controls, tag, wanted); }

HeadlessControl* HeadlessWindow::Control(int tag)
{
    for (auto& control : m_controls) {
        // Unlike FindControl, this ignores the kind and returns the first live control with the
        // tag; aliases do not count.
        if (control->Tag() == tag && !control->IsRemoved()) {
            return control.get();
        }
    }
    return nullptr;
}

NativeControl* HeadlessWindow::CreateControl(ControlKind kind, IntRect rect, std::string_view text)
{
    // Controls made in code get tag 0, so they never send actions. They get the address of the
    // owner field, so a later SetOwner still reaches them.
    m_controls.push_back(std::make_unique<HeadlessControl>(kind, 0, rect, text, &m_owner));
    return m_controls.back().get();
}

void HeadlessWindow::BuildFrom(const WindowTemplate& layout)
{
    m_title = std::string(layout.title);
    // Template controls get their template tag and the owner field's address. Page controls go
    // into their tab page, and the rest go into the window's list.
    BuildWindowControls<HeadlessControl>(
        layout,
        [this](const ControlTemplate& entry, IntRect rect) {
            return std::make_unique<HeadlessControl>(entry.kind, entry.tag, rect, entry.text, &m_owner);
        },
        [](HeadlessControl& page, std::unique_ptr<HeadlessControl> control, IntRect, const ControlTemplate&) {
            page.AddChild(std::move(control));
        },
        [this](std::unique_ptr<HeadlessControl> control, IntRect, const ControlTemplate&) {
            m_controls.push_back(std::move(control));
        });
}

void HeadlessWindow::UserResize(int width, int height)
{
    // Keeps the origin, and SetFrame ignores the display flag passed along.
    SetFrame(IntRect { m_frame.x, m_frame.y, width, height }, true);
}

// These go through SendKey, so in a dialog they trigger actions 1 and 2, and in a pane window they
// arrive as ordinary key presses.
void HeadlessWindow::UserPressReturn() { SendKey(true, 0xFF0D, 13); }
void HeadlessWindow::UserPressEscape() { SendKey(true, 0xFF1B, 27); }
void HeadlessWindow::UserKeyDown(std::uint32_t keysym, std::uint32_t character) { SendKey(true, keysym, character); }
void HeadlessWindow::UserKeyUp(std::uint32_t keysym, std::uint32_t character) { SendKey(false, keysym, character); }

void HeadlessWindow::SendKey(bool down, std::uint32_t keysym, std::uint32_t character)
{
    // The toolkit's modifier state follows the modifier keys themselves.
    if (const std::uint32_t flag = ModifierFlagForKeysym(keysym); flag != 0) {
        // Modifier state is system-wide, so a Shift pressed in one window stays set for keys sent
        // to any other window until it is released.
        m_system.m_modifiers = down ? (m_system.m_modifiers | flag) : (m_system.m_modifiers & ~flag);
    }
    // Dialogs act on key-down only: Return gives action 1, Escape gives action 2, and other keys
    // do nothing. With no owner, the dialog just closes.
    if (m_class == WindowClass::kDialog) {
        if (!down) {
            return;
        }
        const int action = DialogActionForKeysym(keysym);
        if (action == 0) {
            return;
        }
        if (m_owner != nullptr) {
            m_owner->OnControlAction(action);
        } else {
            Close();
        }
        return;
    }
    // Pane windows forward both presses and releases with the current modifier flags. Without an
    // owner the key is dropped after the modifier update.
    if (m_owner != nullptr) {
        DeliverPaneWindowKey(*m_owner, down, keysym, character, m_system.m_modifiers);
    }
}

// ---- HeadlessWindowSystem ----

HeadlessWindowSystem::HeadlessWindowSystem() = default;

HeadlessWindowSystem::~HeadlessWindowSystem() = default;

std::unique_ptr<NativeWindow> HeadlessWindowSystem::CreatePaneWindow(IntRect content, std::uint32_t style)
{
    // The system keeps only a raw pointer; the caller owns the window, and its destructor removes
    // that pointer.
    auto window = std::make_unique<HeadlessWindow>(*this, WindowClass::kPaneWindow, content, style);
    m_windows.push_back(window.get());
    return window;
}

std::unique_ptr<NativeWindow> HeadlessWindowSystem::CreateFromTemplate(int number)
{
    const WindowTemplate* layout = FindWindowTemplate(number);
    // An unknown template number yields nullptr and registers nothing.
    if (layout == nullptr) {
        return nullptr;
    }
    // Template windows sit at the origin with the template's size and are titled and closable.
    // Their controls are built before the window is registered.
    auto window = std::make_unique<HeadlessWindow>(
        *this, layout->windowClass, IntRect { 0, 0, layout->width, layout->height }, kStyleTitled | kStyleClosable);
    window->BuildFrom(*layout);
    m_windows.push_back(window.get());
    return window;
}

std::unique_ptr<NativeView> HeadlessWindowSystem::CreateView(ViewEvents& holder, IntRect frame)
{
    auto view = std::make_unique<HeadlessView>(*this, holder, frame);
    m_views.push_back(view.get());
    return view;
}

int HeadlessWindowSystem::RunModal(NativeWindow& window)
{
    // Counts every run, and the depth tells StopModal whether a run is active.
    ++m_modalRuns;
    ++m_modalDepth;
    // Saves the outer run's stop state, so a nested run started by the driver neither ends nor
    // changes the code of the run around it.
    const bool outerStopped = m_modalStopped;
    const int outerCode = m_modalCode;
    m_modalStopped = false;
    m_modalCode = 0;
    if (m_modalDriver) {
        // The driver acts on the headless window behind the interface.
        auto it = std::find(m_windows.begin(), m_windows.end(), &window);
        // Only windows made by this system are driven; any other window ends the run at once with
        // 0.
        if (it != m_windows.end()) {
            m_modalDriver(**it);
        }
    }
    // A run that nobody stopped returns 0, and StopModal(5) inside the driver makes it return 5.
    const int code = m_modalStopped ? m_modalCode : 0;
    m_modalStopped = outerStopped;
    m_modalCode = outerCode;
    --m_modalDepth;
    return code;
}

void HeadlessWindowSystem::StopModal(int code)
{
    // Outside a modal run StopModal has no effect.
    if (m_modalDepth > 0) {
        m_modalStopped = true;
        m_modalCode = code;
    }
}

int HeadlessWindowSystem::RunMessageBox(const MessageBoxSpec& box)
{
    // Every box is recorded whether or not an answer is queued, and answers are used first in,
    // first out.
    m_boxes.push_back(box);
    if (m_boxAnswers.empty()) {
        return 0;
    }
    const int answer = m_boxAnswers.front();
    m_boxAnswers.pop_front();
    return answer;
}

bool HeadlessWindowSystem::RunFilePanel(const FilePanelSpec& panel, std::string& path)
{
    m_panels.push_back(panel);
    if (m_panelAnswers.empty()) {
        return false;
    }
    path = m_panelAnswers.front();
    m_panelAnswers.pop_front();
    // Save panels pass the queued path through WithExtension with the panel's extension.
    if (panel.save) {
        path = WithExtension(path, panel.extension);
    }
    return true;
}

void HeadlessWindowSystem::ReleaseClosedWindows()
{
    // Takes the list first. Windows closed while owners handle OnGone are kept for the next call,
    // and Forget from a deleted window cannot disturb this loop.
    auto closing = std::move(m_closing);
    m_closing.clear();
    for (auto* window : closing) {
        // A window deleted since it closed has left the live list.
        if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end()) {
            continue;
        }
        // A closed window with no owner stays registered and alive, and it is not put back on the
        // list.
        if (WindowEvents* owner = window->GetOwner(); owner != nullptr) {
            owner->OnGone(); // the owner releases (deletes) the window
        }
    }
}

void HeadlessWindowSystem::Forget(HeadlessWindow* window)
{
    // Removes every occurrence from both lists.
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
    m_closing.erase(std::remove(m_closing.begin(), m_closing.end(), window), m_closing.end());
}

void HeadlessWindowSystem::Forget(HeadlessView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void HeadlessWindowSystem::ScheduleRelease(HeadlessWindow* window) { m_closing.push_back(window); }

} // namespace platform
