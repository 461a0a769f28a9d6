/*
 * Shows a running command's progress on the LCD. A command pane links a command handler with a
 * message line and a progress bar. Every 50 ms it copies the command's position and total into the
 * bar. A progress window holds these panes and keeps a list of close listeners, each told once
 * when the window hides or is destroyed. CCmdProgressLayouts builds the standard and cancelable
 * window layouts and becomes the current set through a global. The open functions build a window
 * from one of these layouts, set its title and attach the command to its command pane.
 */
#include "console/lcd/CHMIPaneCmdInfo.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CCmdHandler.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Raised by each command pane's constructor and lowered by its destructor; GetOpenCount reads it.
int g_openCommandPanes = 0;
// The newest live layouts object; each one saves the value it replaced in m_previous.
CCmdProgressLayouts* g_layouts = nullptr;

// Looks a pane up by id under root and casts it; a null root, a missing id or a pane of another
// type all give null.
template <class T>
T* Find(CHMIPane* root, std::int16_t id)
{
    return root != nullptr ? dynamic_cast<T*>(root->FindDescendantById(id)) : nullptr;
}

constexpr int kStripeWidth = 16;
constexpr int kStripeRows = 32;

// The stripe's rows as 1-bit packed image bytes (16-bit words, leftmost pixel in the top bit).
std::vector<std::uint8_t> StripeBytes()
{
    // Header bytes: the width, then the row count, each as a low byte followed by a zero byte.
    // Then two bytes per row, low byte first.
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(kStripeWidth), 0, kStripeRows, 0};
    for (int r = 0; r < kStripeRows; ++r) {
        const int n = r % 16;
        // For n == 0 the right shift moves all bits out, so the row is 0x00FF itself. Row 16
        // repeats row 0, so the 32 rows are two copies of 16.
        const auto word = static_cast<std::uint16_t>((0x00FFu << n | 0x00FFu >> (16 - n)) & 0xFFFFu);
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return bytes;
}

} // namespace

// ---- CHMIPaneCmdInfo ----------------------------------------------------------------------

CHMIPaneCmdInfo::CHMIPaneCmdInfo(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    SetId(kId);
    // Paired with the decrement in the destructor, so the count matches the command panes that are
    // alive.
    ++g_openCommandPanes;
    SetPeriodAndArm(kIntervalMs);
}

CHMIPaneCmdInfo::~CHMIPaneCmdInfo()
{
    // The command keeps a pointer to this pane. Clearing it here stops the command from reaching a
    // destroyed pane.
    if (m_command != nullptr) {
        m_command->SetProgressPane(nullptr);
    }
    --g_openCommandPanes;
}

int CHMIPaneCmdInfo::GetOpenCount() noexcept { return g_openCommandPanes; }

void CHMIPaneCmdInfo::OnPeriodic(std::int32_t /*ticks*/)
{
    // With no command attached, the bar keeps whatever it last showed.
    if (m_command != nullptr) {
        CopyProgress(*m_command);
    }
}

void CHMIPaneCmdInfo::ShowNowProcessing() { ShowText("Now Processing..."); }

void CHMIPaneCmdInfo::ShowText(const char* text)
{
    // Nothing happens when the window has no message pane.
    if (auto* message = Find<CHMIPaneMessage>(this, CHMIPaneMessage::kId); message != nullptr) {
        message->SetText(text);
    }
}

void CHMIPaneCmdInfo::CopyProgress(const CProgressCount& progress)
{
    if (auto* bar = Find<CHMIProgressBar>(this, CHMIProgressBar::kId); bar != nullptr) {
        bar->SetProgress(progress.GetPosition(), progress.GetTotal());
    }
}

void CHMIPaneCmdInfo::RequestWindowClose()
{
    // Only closes when the root pane is a window; otherwise the call is ignored.
    if (auto* window = dynamic_cast<CHMIWindow*>(GetRoot()); window != nullptr) {
        (void)window->RequestClose();
    }
}

// ---- CHMIPaneMessage --------------------------------------------------------------------

CHMIPaneMessage::CHMIPaneMessage(CDataStream& stream, CHMIPane* parent) : CHMIPaneRect(stream, parent)
{
    SetId(kId);
}

void CHMIPaneMessage::SetText(const char* text)
{
    // Compares pointers, not characters. New text at the same address is not redrawn.
    if (text == m_text) {
        return;
    }
    m_text = text;
    RequestRedraw();
}

void CHMIPaneMessage::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kPen, kBack);
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        port.SetFont(objects->fonts.font20pl);
    }
    // m_drawn is the pointer drawn last time. The old text is erased only when there was some, so
    // the first draw skips the erase.
    if (m_drawn != nullptr) {
        port.EraseRect(GetSizeRect());
    }
    if (m_text != nullptr) {
        port.MoveTo(Width() / 2, 0);
        port.DrawStringCentered(m_text);
    }
    m_drawn = m_text;
}

// ---- CHMIProgressBar --------------------------------------------------------------------

CHMIProgressBar::CHMIProgressBar(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), m_width(Width()), m_total(HMIReadS32(stream))
{
    SetId(kId);
    SetPeriodAndArm(kDefaultIntervalMs);
}

// Writes the fields in the order the constructor reads them: the rect record, then the total as a
// 32-bit value.
void CHMIProgressBar::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                  std::int16_t height, std::int32_t total)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.S32(total);
}

void CHMIProgressBar::SetProgress(std::int32_t position, std::int32_t total)
{
    if (position == m_position && total == m_total) {
        return;
    }
    m_position = position;
    m_total = total;
    RequestRedraw();
}

void CHMIProgressBar::OnPeriodic(std::int32_t /*ticks*/)
{
    // Advances the stripe phase and redraws on every period, even when the bar is showing a known
    // total.
    ++m_phase;
    RequestRedraw();
}

int CHMIProgressBar::FillLength(std::int32_t position, std::int32_t total, int width)
{
    // Clamps the position to the total, so an overshoot fills the whole width.
    auto d = static_cast<std::uint32_t>(std::min(position, total));
    auto t = static_cast<std::uint32_t>(total);
    // Halves both values until the total fits in 16 bits, so the ratio stays the same. For
    // example, position 200000 of total 400000 gives 25000 of 50000 after three halvings; at width
    // 300 that is 150.
    while (t >= 65536u) {
        d >>= 1;
        t >>= 1;
    }
    // A total of zero has no ratio, so the bar stays empty.
    if (t == 0) {
        return 0;
    }
    const std::int64_t length = static_cast<std::int64_t>(d) * width / t;
    return length >= 0 && length <= std::numeric_limits<int>::max() ? static_cast<int>(length) : 0;
}

void CHMIProgressBar::DrawSelf(CHMIGraphPort& port)
{
    DrawFrame(port);
    // A negative total means the length of the work is unknown, so the bar animates stripes
    // instead of filling.
    if (m_total < 0) {
        DrawIndeterminate(port, m_phase);
    } else {
        DrawFilled(port, FillLength(m_position, m_total, m_width));
    }
}

// ---- CLCDProgressBar --------------------------------------------------------------------

const SHMIPackedImage& LCDProgressStripeImage()
{
    // Both statics are built on first use, and the bytes live as long as the image that refers to
    // them.
    static const std::vector<std::uint8_t> bytes = StripeBytes();
    static const SHMIPackedImage image{bytes};
    return image;
}

CLCDProgressBar::CLCDProgressBar(CDataStream& stream, CHMIPane* parent) : CHMIProgressBar(stream, parent)
{
    // Leaves room for the 1-pixel frame on each side. For example, a bar 302 wide fills at most
    // 300.
    m_width -= 2;
}

void CLCDProgressBar::DrawFrame(CHMIGraphPort& port)
{
    (void)port.SetPenColor(kFrameColor);
    port.FrameRect(GetSizeRect());
}

void CLCDProgressBar::DrawFilled(CHMIGraphPort& port, int length)
{
    SRect16 inner = GetSizeRect();
    // The inside of the frame. It is cleared in the frame colour, then the filled part is painted
    // over it.
    InsetRect16(inner, 1, 1);
    port.SetPattern(kFillSolid);
    (void)port.SetPenColor(kFrameColor);
    port.FillRect(inner);
    (void)port.SetPenColor(kFillColor);
    // The right edge is clamped to the inner rect, so a long length cannot paint over the frame.
    port.FillRectXY(inner.left, inner.top, std::min<int>(inner.left + length, inner.right), inner.bottom);
}

void CLCDProgressBar::DrawIndeterminate(CHMIGraphPort& port, int phase)
{
    SRect16 inner = GetSizeRect();
    InsetRect16(inner, 1, 1);
    // Clipping needs absolute coordinates, so the inner rect is moved by the pane's absolute
    // origin.
    const SRect16 clip = GetAbsRect();
    SPortClipSave saved;
    SRect16 absInner = inner;
    OffsetRect16(absInner, clip.left, clip.top);
    saved.ClipToRect(port, absInner);
    port.SetColors(kStripePen, kStripeBack);
    const int step = phase % 16;
    // Starts the 32-row stripe up to 15 rows above the top, so the pattern scrolls down one row
    // per phase. For example, phase 5 gives y = -11.
    const int y = step == 0 ? 0 : step - 16;
    // Tiles stripes from x = 1 across the inner width. The clip cuts off what overhangs the frame.
    for (int x = 1; x < inner.right; x += kStripeWidth) {
        port.MoveTo(x, y);
        port.DrawImage(LCDProgressStripeImage().bytes.data());
    }
    // Puts back the port's previous clip rect.
    saved.Restore();
}

// ---- CLCDProgressCloseListener ----------------------------------------------------------

CLCDProgressCloseListener::~CLCDProgressCloseListener() { StopListening(); }

void CLCDProgressCloseListener::StopListening() noexcept
{
    // Keeps the list and m_window consistent: either the listener is in its window's list with
    // m_window set, or m_window is null.
    if (m_window != nullptr) {
        (void)m_window->m_closeListeners.Remove(this);
        m_window = nullptr;
    }
}

// ---- CLCDProgressWindow -----------------------------------------------------------------

CLCDProgressWindow::CLCDProgressWindow(CDataStream& stream) : CLCDWindowPopup(stream, kLayer) {}

// OnHiding has usually emptied the list already, so a window that closed first tells no one twice.
CLCDProgressWindow::~CLCDProgressWindow() { TellClosed(); }

void CLCDProgressWindow::AddCloseListener(CLCDProgressCloseListener& listener)
{
    // A listener sits in at most one window's list.
    listener.StopListening();
    listener.m_window = this;
    m_closeListeners.Append(&listener);
}

CCmdHandler* CLCDProgressWindow::GetCommand()
{
    // Null when the window has no command pane or the pane has no command.
    auto* pane = Find<CHMIPaneCmdInfo>(this, CHMIPaneCmdInfo::kId);
    return pane != nullptr ? pane->GetCommand() : nullptr;
}

void CLCDProgressWindow::OnHiding()
{
    // The base class hides the window before the listeners are told.
    CLCDWindowPopup::OnHiding();
    TellClosed();
}

void CLCDProgressWindow::TellClosed()
{
    // A listener leaves before it is told, so each hears the close once
    // and may end itself (or others) while it is told.
    m_closeListeners.ForEach([this](CLCDProgressCloseListener& listener) {
        (void)m_closeListeners.Remove(&listener);
        // Cleared before the callback, so a StopListening call made from the callback does
        // nothing.
        listener.m_window = nullptr;
        listener.OnProgressWindowClosed(*this);
    });
}

CLCDProgressWindow::CLCDProgressWindow(CDataStream& stream, std::int32_t layer) : CLCDWindowPopup(stream, layer) {}

CHMIPane* CLCDProgressWindow::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDProgressWindow>(stream);
    // The window's child panes are built before the window is handed out.
    window->Build();
    return window.release();
}

void CLCDProgressWindow::Open()
{
    SetBlocking(true);
    CLCDWindowPopup::Open();
}

bool CLCDProgressWindow::OnKeyDown(std::int32_t key)
{
    // Bits 7 to 11 of the key code select a group. For example, 1922 (ENTER) is group 15, so it
    // passes this test.
    const int group = (key >> 7) & 31;
    // 1666 and 1667 are in group 13, which is not swallowed as a whole, so they are named one by
    // one.
    if (group == 2 || group == 3 || group == 4 || group == 14 || key == 1666 || key == 1667) {
        return true;
    }
    if (key == kEnterKey) {
        return CLCDWindowPopup::OnKeyDown(key);
    }
    // False hands the key on to the other windows.
    return false;
}

std::int32_t CancelCmdProgressWindow(CHMIWindow* window)
{
    auto* pane = Find<CHMIPaneCmdInfo>(window, CHMIPaneCmdInfo::kId);
    if (pane == nullptr) {
        // The result is 1 on every path.
        return 1;
    }
    if (CCmdHandler* command = pane->GetCommand(); command != nullptr) {
        // A command is cancelled rather than its window closed; the window is left open here.
        command->Cancel();
    } else {
        (void)window->RequestClose();
    }
    return 1;
}

bool CancelCmdProgressFKeyCallback(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    return CancelCmdProgressWindow(commander != nullptr ? commander->GetWindow() : nullptr) != 0;
}

// ---- layouts and opening ----------------------------------------------------------------

CCmdProgressLayouts::CCmdProgressLayouts(const CLCDDrawObjects& objects) : m_previous(g_layouts)
{
    CHMIDrawScriptBuilder s;
    // The pen and background colours match CHMIPaneMessage's kPen and kBack.
    s.Font(&objects.fonts.font20pl).Pen(34).Back(67).TextFlags(360, 67, "Now Processing...", 4).End();
    s.BuildInto(m_script);

    CHMILayoutBuilder b;
    // Content tree: a full-size frame holds the command pane, which holds the message line and the
    // progress bar. The bar's total of -1 starts it in stripe mode.
    b.Add<CLCDPaneFrameBlueB>(std::int16_t{0}, std::int16_t{0}, std::int16_t{-1}, std::int16_t{-1},
                              static_cast<const SHMIDrawScript*>(nullptr))
        .Children()
        .Add<CHMIPaneCmdInfo>(std::int16_t{1}, std::int16_t{45})
        .Children()
        .Add<CHMIPaneMessage>(std::int16_t{0}, std::int16_t{0}, std::int16_t{700}, std::int16_t{20})
        .Add<CLCDProgressBar>(std::int16_t{199}, std::int16_t{34}, std::int16_t{302}, std::int16_t{20}, -1)
        .End()
        .End()
        .End();
    b.BuildInto(m_content);

    // Both windows start with the same window record and script.
    auto window = [&](CHMILayoutBuilder& w) -> CHMILayoutBuilder& {
        return w.Add<CLCDProgressWindow>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, std::int16_t{183},
                                         static_cast<const char*>(nullptr), m_script.Script());
    };
    window(b).Include(&m_content).End();
    b.BuildInto(m_standard);
    // The cancelable window adds a CANCEL soft key that calls CancelCmdProgressFKeyCallback.
    window(b).Include(&m_content).Add<AddLCDFKeyCmdrCmd>(std::uint8_t{6}, "CANCEL", &CancelCmdProgressFKeyCallback, 0);
    b.End();
    b.BuildInto(m_cancelable);
    // Becomes current only after all three layouts are built.
    g_layouts = this;
}

CCmdProgressLayouts::~CCmdProgressLayouts()
{
    // Restores the previous layouts only when this object is the current one, so nested layouts
    // must end in reverse order.
    if (g_layouts == this) {
        g_layouts = m_previous;
    }
}

const CCmdProgressLayouts* GetCmdProgressLayouts() noexcept { return g_layouts; }

CHMIWindow* OpenCmdProgressWindowNamed(const char* title, CCmdHandler* command, const CHMILayout* stream,
                                       CHMIWindow* argument)
{
    // A null layout yields no window.
    CHMIWindow* window = stream != nullptr ? OpenWindow(stream, argument) : nullptr;
    if (window == nullptr) {
        return nullptr;
    }
    if (title != nullptr) {
        window->SetTitle(title);
        window->RequestRedraw();
    }
    // The command is attached only when both the pane and the command exist.
    if (auto* pane = Find<CHMIPaneCmdInfo>(window, CHMIPaneCmdInfo::kId); pane != nullptr && command != nullptr) {
        command->SetProgressPane(pane);
    }
    return window;
}

CHMIWindow* OpenCmdProgressWindow(const CHMILayout* descriptor, CCmdHandler* command, CHMIWindow* argument)
{
    return OpenCmdProgressWindowNamed(nullptr, command, descriptor, argument);
}

CHMIWindow* OpenCmdProgressWindowTitled(const char* title, CCmdHandler* command, CHMIWindow* argument)
{
    // Null until a layouts object exists.
    return g_layouts != nullptr ? OpenCmdProgressWindowNamed(title, command, &g_layouts->GetStandard(), argument)
                                : nullptr;
}

CHMIWindow* OpenCmdProgressWindowDefault(CCmdHandler* command, CHMIWindow* argument)
{
    return OpenCmdProgressWindowTitled(nullptr, command, argument);
}

CHMIWindow* OpenCmdProgressWindowCancelable(const char* title, CCmdHandler* command, CHMIWindow* argument)
{
    return g_layouts != nullptr ? OpenCmdProgressWindowNamed(title, command, &g_layouts->GetCancelable(), argument)
                                : nullptr;
}
