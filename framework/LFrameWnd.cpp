/*
 * Frame windows are built from numbered window templates and route messages through static maps
 * chained from dialog to frame. A dialog runs in one of three ways: as a modal run (DoModal), as a
 * self-owning sheet over a parent (BeginSheet), or modeless. EndDialog and CanClose each branch on
 * the m_sheet and m_modal flags to end whichever run is active. A dialog finds its controls by tag
 * in its own native window, and OnInitDialog binds them through DoDataExchange.
 */
#include "framework/LFrameWnd.h"

#include "framework/LDataStream.h"
#include "framework/LMessageBox.h"
#include "framework/LPaneRoot.h"
#include "platform/WindowTemplate.h"

#include <array>

namespace {

// This client size is used when no template with the number exists.
constexpr int32_t kDefaultClientWidth = 100;
constexpr int32_t kDefaultClientHeight = 200;

constexpr std::array kFrameWndEntries{
    MsgOnSignal<&LFrameWnd::OnWmClose>(kWmClose),
};

// Commands 1 and 2 end the dialog with results 1 and 2, the same values DoModal returns.
constexpr std::array kFrameDialogEntries{
    MsgOnCommand<&LFrameDialog::OnOK>(1),
    MsgOnCommand<&LFrameDialog::OnCancel>(2),
};

} // namespace

// ---- LFrameWnd ----

LFrameWnd::LFrameWnd(LWindow* parent, LThreadMsgHandler* owner) : LWindow({}, parent), m_owner(owner), m_timer(this) {}

// Stopping the timer keeps it from calling OnTimer on a window being destroyed.
LFrameWnd::~LFrameWnd() { m_timer.Stop(); }

const LMessageMap* LFrameWnd::GetMessageMap() const
{
    static const LMessageMap map{nullptr, kFrameWndEntries};
    return &map;
}

bool LFrameWnd::CreateFromTemplate(int32_t templateNumber, uint32_t style)
{
    // Stored before Create so that CreateCocoaWindow can build the window from this template.
    m_templateNumber = templateNumber;
    SCreateStruct create;
    create.style = style;
    create.width = kDefaultClientWidth;
    create.height = kDefaultClientHeight;
    // The template's size replaces the defaults before PreCreateWindow, which may still change
    // size and style.
    if (const platform::WindowTemplate* layout = platform::FindWindowTemplate(templateNumber); layout != nullptr) {
        create.width = layout->width;
        create.height = layout->height;
    }
    (void)PreCreateWindow(create);
    SetContentRect(LRect{0, 0, create.width, create.height});
    // The scroll styles only set this flag; they add nothing to the native style mask.
    m_scrollable = (create.style & (kFrameStyleVScroll | kFrameStyleHScroll)) != 0;
    // Every frame is titled and closable. For example, a style with only kFrameStyleResizable
    // gives titled, closable and resizable.
    uint32_t mask = platform::kStyleTitled | platform::kStyleClosable;
    if ((create.style & kFrameStyleResizable) != 0) mask |= platform::kStyleResizable;
    if ((create.style & kFrameStyleMinimizeBox) != 0) mask |= platform::kStyleMiniaturizable;
    SetStyle(mask);
    Create();
    if (platform::NativeWindow* window = GetCocoaWindow(); window != nullptr) {
        m_title.AssignUTF8(window->GetTitle());
    }
    // The client is built from the shared null stream, whose reads yield zeros.
    OnCreateClient(SharedNullStream());
    // The create message is posted and handled later; the result is that of Post.
    return Post(kWmCreate, 0, 0);
}

// Timer ids are ignored: every call drives the same m_timer.
void LFrameWnd::SetTimer(uint32_t, uint32_t milliseconds) { m_timer.Start(milliseconds); }

void LFrameWnd::KillTimer(uint32_t) { m_timer.Stop(); }

void LFrameWnd::SetTitle(const char* text)
{
    if (platform::NativeWindow* window = GetCocoaWindow(); window != nullptr) {
        window->SetTitle(text != nullptr ? text : "");
    }
}

void LFrameWnd::SetWindowRect(const LRect& rect, bool animate) { SetFrame(rect, animate); }

int32_t LFrameWnd::MessageBox(const char* text, const char* title, uint32_t flags)
{
    return ShowMessageBox(text, flags, title);
}

bool LFrameWnd::CanClose()
{
    // Stays false unless a handler of the dispatched close message sets it.
    m_closeAllowed = false;
    LCmdMessage close(kWmClose, 0);
    (void)Dispatch(close);
    return m_closeAllowed;
}

void LFrameWnd::OnResized(LSize size)
{
    LWindow::OnResized(size);
    // After the base class handles the resize, a size message carrying the new width and height
    // goes through the message map.
    LCmdMsgWmSize message(size.width, size.height);
    (void)Dispatch(message);
}

void LFrameWnd::OnCocoaWindowCreated() {}

std::unique_ptr<platform::NativeWindow> LFrameWnd::CreateCocoaWindow()
{
    // A window built from the template is preferred; the base window is the fallback.
    if (auto window = platform::Windows().CreateFromTemplate(m_templateNumber); window) {
        return window;
    }
    return LWindow::CreateCocoaWindow();
}

// The timer callback only posts a message; the work happens when that message is handled.
void LFrameWnd::OnTimer(LCFTimer*) { (void)Post(kWmTimer, 0, 0); }

bool LFrameWnd::PreCreateWindow(SCreateStruct&) { return true; }

void LFrameWnd::OnCreateClient(LDataStream&) {}

// ---- LFrameDialog ----

LFrameDialog::LFrameDialog(int32_t templateNumber, LThreadMsgHandler* owner)
    : LFrameWnd(nullptr, owner), m_dialogTemplate(templateNumber)
{
}

LFrameDialog::~LFrameDialog()
{
    // The items go before the window and its controls.
    Items().UnlinkAll();
}

const LMessageMap* LFrameDialog::GetMessageMap() const
{
    // Chaining to the frame's map keeps the close signal handled in dialogs.
    static const LMessageMap map{LFrameWnd::GetMessageMap(), kFrameDialogEntries};
    return &map;
}

int32_t LFrameDialog::DoModal()
{
    (void)CreateFromTemplate(m_dialogTemplate, 0);
    // Returns 0 without showing the dialog when initialisation fails, a value distinct from 1 and
    // 2.
    if (!OnInitDialog()) return 0;
    // Preset to 2, so a run ended without OK reports cancel.
    m_result = 2;
    m_modal = true;
    ShowCocoaWindow(true);
    if (platform::NativeWindow* window = GetCocoaWindow(); window != nullptr) {
        (void)platform::Windows().RunModal(*window);
    }
    m_modal = false;
    return m_result;
}

bool LFrameDialog::BeginSheet(std::unique_ptr<LFrameDialog> dialog, LWindow& parent, std::function<void(int32_t)> done)
{
    if (dialog == nullptr) return false;
    (void)dialog->CreateFromTemplate(dialog->m_dialogTemplate, 0);
    // On failure, the unique_ptr destroys the dialog here.
    if (!dialog->OnInitDialog()) return false;
    // The sheet stands over the window it was begun for, whichever has the focus.
    platform::NativeWindow* sheetWindow = dialog->GetCocoaWindow();
    if (platform::NativeWindow* parentWindow = parent.GetCocoaWindow();
        sheetWindow != nullptr && parentWindow != nullptr) {
        sheetWindow->SetParentWindow(*parentWindow);
    }
    dialog->m_sheet = true;
    dialog->m_result = 2;
    dialog->m_sheetDone = std::move(done);
    dialog->ShowCocoaWindow(true);
    // From here the sheet owns itself until it ends.
    (void)dialog.release();
    return true;
}

void LFrameDialog::EndDialog(int32_t result)
{
    platform::NativeWindow* window = GetCocoaWindow();
    if (m_sheet) {
        // The flag is cleared first, so the sheet branch of CanClose is no longer taken.
        m_sheet = false;
        m_result = result;
        if (window != nullptr) window->Close();
        // The callback is moved out before delete this, so it runs from a local. No member is
        // touched after the delete.
        std::function<void(int32_t)> done = std::move(m_sheetDone);
        if (done) done(result);
        delete this;
        return;
    }
    if (m_modal) {
        m_result = result;
        m_modal = false;
        // StopModal ends the RunModal in DoModal, which then returns m_result.
        platform::Windows().StopModal(result);
        if (window != nullptr) window->Close();
        return;
    }
    // A dialog that is neither modal nor a sheet stores no result and is only asked to close.
    if (window != nullptr) window->PerformClose();
}

bool LFrameDialog::OnInitDialog()
{
    // Controls are bound when the dialog starts, before it is shown.
    DoDataExchange(GetDataExchange());
    return true;
}

void LFrameDialog::DoDataExchange(LFrameDlgDataXchg&) {}

void LFrameDialog::OnOK() { EndDialog(1); }

void LFrameDialog::OnCancel() { EndDialog(2); }

bool LFrameDialog::CanClose()
{
    // A sheet's window closes by cancelling the sheet, which then ends itself.
    if (m_sheet) {
        (void)Enqueue(std::make_unique<LCmdMessage>(kWmCommand, 2u));
        // The cancel command reaches OnCancel and then EndDialog(2). Refusing here keeps the
        // window until the sheet ends itself.
        return false;
    }
    // Closing the window of a running dialog ends the run with the stored result.
    if (m_modal) {
        m_modal = false;
        // The run ends with the stored result, 2 unless EndDialog changed it.
        platform::Windows().StopModal(m_result);
    }
    return true;
}

// Dialogs use native controls and have no root pane.
std::unique_ptr<LPaneRoot> LFrameDialog::CreateRootPane(const LRect&) { return nullptr; }

// The detached window is destroyed as the local goes out of scope.
void LFrameDialog::OnCocoaWindowGone() { std::unique_ptr<platform::NativeWindow> gone = DetachCocoaWindow(); }

platform::NativeControl* LFrameDialog::FindView(int32_t tag, platform::ControlKind wanted)
{
    platform::NativeWindow* window = GetCocoaWindow();
    return window != nullptr ? window->FindControl(tag, wanted) : nullptr;
}
