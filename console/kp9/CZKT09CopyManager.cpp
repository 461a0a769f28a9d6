/*
 * Copies a parameter image to each KP-9 unit marked in a map, one unit at a time. Prepare keeps a
 * copy of the map and makes a timeout watcher. OpenCommand starts the progress command and its
 * window. NextUnit builds the next marked unit's image from its own image and the chosen source
 * sections, then writes it to the current model. A reply from that unit moves on; the first
 * timeout resends and a later one reports failure.
 */
#include "console/kp9/CZKT09CopyManager.h"

#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09LinkSends.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CUIMsgWinRequest.h"

#include <cstdio>
#include <cstring>

using namespace zkt09;

namespace {

// The LCD's progress window and message popups.
class CZKT09LCDTransferView : public CZKT09TransferView {
public:
    CHMIWindow* OpenProgress(const char* title, CCmdHandler* command, CHMIWindow* owner) override
    {
        return OpenCmdProgressWindowTitled(title, command, owner);
    }
    void ShowMessage(EKind kind, const char* title, const char* text1, const char* text2, const char* button,
                     CHMIWindow* owner) override
    {
        if (kind == kError) {
            // Error and plain messages differ only in the request type; title and button are set
            // the same way.
            Open(CUIMsgWinReqError(text1, text2), title, button, owner);
        } else {
            Open(CUIMsgWinReqMessage(text1, text2), title, button, owner);
        }
    }

private:
    static void Open(CUIMsgWinRequest request, const char* title, const char* button, CHMIWindow* owner)
    {
        // The request is taken by value, so these fields are set on the callee's copy before it
        // opens.
        request.title = title;
        request.buttonLabel = button;
        (void)request.Open(owner);
    }
};

CZKT09TransferView& LCDTransferView()
{
    // One view for every manager that was given none.
    static CZKT09LCDTransferView view;
    return view;
}

constexpr const char* kClose = "CLOSE";

} // namespace

// ---- screen, canceller, command ----------------------------------------------------------------

CZKT09TransferScreen::~CZKT09TransferScreen()
{
    // A screen destroyed first unlinks itself, so the manager keeps no pointer to it.
    if (m_manager != nullptr) m_manager->ForgetScreen(this);
}

void CZKT09PrmComCanceler::OnZiraRefresh() { m_manager.OnConnectionBroken(); }

void CCmdZKT09CopyPrm::EndByManager()
{
    // The flag must be set before OnDone, because Finish reads it to decide whether to call back
    // into the manager.
    m_endedByManager = true;
    ViaTaskParam done;
    OnDone(&done);
}

void CCmdZKT09CopyPrm::Finish(std::int32_t result)
{
    StopListening();
    // A command ended by the manager is already inside Cleanup, so calling Cleanup again from here
    // is skipped.
    if (!m_endedByManager) {
        // The manager lets go of this command before it cleans up.
        Manager().ForgetCommand(this);
        Manager().Cleanup();
    }
    CCmdHandler::Finish(result);
}

void CCmdZKT09CopyPrm::OnProgressWindowClosed(CLCDProgressWindow& /*window*/)
{
    // The window is closing already: the command's end must not ask it again.
    SetProgressPane(nullptr);
    // Only the manager's current command asks for a clean-up.
    if (Manager().GetCommand() != this) return;
    // The clean-up deletes this command.
    CZKT09PrmComManager* manager = &Manager();
    (void)RunCallForTask(GetHMITask(), [manager] { manager->Cleanup(); });
}

// ---- the transfer manager ----------------------------------------------------------------------

CZKT09PrmComManager::CZKT09PrmComManager(CPeriodicalService* service, CZKT09TransferView* view) noexcept
    : m_service(service), m_view(view != nullptr ? view : &LCDTransferView())
{
}

// Qualified, and in a destructor anyway, so only this class's Cleanup runs; derived overrides are
// gone by then.
CZKT09PrmComManager::~CZKT09PrmComManager() { CZKT09PrmComManager::Cleanup(); }

void CZKT09PrmComManager::SetView(CZKT09TransferView* view) noexcept
{
    m_view = view != nullptr ? view : &LCDTransferView();
}

void CZKT09PrmComManager::SetScreen(CZKT09TransferScreen* screen) noexcept
{
    // The old screen loses its back pointer, so its destructor no longer reaches this manager.
    if (m_screen != nullptr) m_screen->m_manager = nullptr;
    m_screen = screen;
    if (m_screen != nullptr) m_screen->m_manager = this;
}

void CZKT09PrmComManager::ForgetScreen(CZKT09TransferScreen* screen) noexcept
{
    // Only the screen currently linked is dropped; any other is ignored.
    if (screen != nullptr && m_screen == screen) SetScreen(nullptr);
}

void CZKT09PrmComManager::ForgetCommand(const CCmdZKT09CopyPrm* command) noexcept
{
    if (m_command == command) m_command = nullptr;
}

bool CZKT09PrmComManager::Prepare(const CZiraSplitDevMap& map, CZKT09TransferScreen* screen)
{
    // Cleanup first, so a new Prepare ends any earlier transfer and sends its transfer ends. An
    // empty map then returns false with nothing kept.
    Cleanup();
    if (map.IsNoneSet()) return false;
    SetScreen(screen);
    m_map = std::make_unique<CZiraSplitDevMap>();
    // A copy, so later changes to the caller's map do not affect the transfer.
    m_map->CopyFrom(map);
    m_watcher = std::make_unique<CTimeoutWatcher>(*this, m_service);
    return true;
}

void CZKT09PrmComManager::OpenCommand(CHMIWindow* owner)
{
    // The command starts before its window opens.
    m_command = CCmdHandler::New<CCmdZKT09CopyPrm>(*this);
    m_command->Start(0);
    // The close listener is added only when the view returns an LCD progress window.
    if (auto* window = dynamic_cast<CLCDProgressWindow*>(m_view->OpenProgress(GetTitle(), m_command, owner))) {
        window->AddCloseListener(*m_command);
    }
}

CHMIWindow* CZKT09PrmComManager::GetCommandWindow() const noexcept
{
    CHMIPaneCmdInfo* pane = m_command != nullptr ? m_command->GetProgressPane() : nullptr;
    // Null when there is no command, no progress pane, or a root that is not a window.
    return pane != nullptr ? dynamic_cast<CHMIWindow*>(pane->GetRoot()) : nullptr;
}

CHMIWindow* CZKT09PrmComManager::GetFailureOwner() const noexcept
{
    CHMIWindow* window = GetCommandWindow();
    // Failure messages go to the window that opened the progress window; null when any link is
    // missing.
    return window != nullptr ? window->GetOpener() : nullptr;
}

void CZKT09PrmComManager::RestartWatch()
{
    // Every unit has its own resend: the watch counts its expiries afresh.
    if (m_watcher == nullptr) return;
    // A new watcher rather than a rearm resets the expiry count, so each unit's first timeout
    // reaches OnTimeout with count 0 and resends.
    m_watcher = std::make_unique<CTimeoutWatcher>(*this, m_service);
    m_watcher->ArmWatch();
}

void CZKT09PrmComManager::RearmWatch() noexcept
{
    if (m_watcher != nullptr) m_watcher->ArmWatch();
}

void CZKT09PrmComManager::StopWatch() noexcept
{
    if (m_watcher != nullptr) m_watcher->Halt();
}

void CZKT09PrmComManager::Finish()
{
    CHMIWindow* owner = nullptr;
    if (m_screen != nullptr) {
        // Marks are cleared only on success; failure paths leave them set.
        m_screen->ClearAllMarks();
        owner = m_screen->GetMessageOwner();
    }
    // Shown before Cleanup, which unlinks the screen the owner came from.
    m_view->ShowMessage(CZKT09TransferView::kMessage, GetTitle(), "Completed.", nullptr, kClose, owner);
    Cleanup();
}

void CZKT09PrmComManager::OnConnectionBroken()
{
    // With no command running, a broken connection is ignored.
    if (m_command == nullptr) return;
    m_view->ShowMessage(CZKT09TransferView::kError, GetTitle(), "ZIRA connection was broken.", nullptr, kClose,
                        GetFailureOwner());
    Cleanup();
}

void CZKT09PrmComManager::Cleanup()
{
    // The watcher goes first, so no timeout fires during the rest of the clean-up.
    m_watcher.reset();
    if (CCmdZKT09CopyPrm* command = m_command; command != nullptr) {
        // Cleared before EndByManager, so a Cleanup reached again from the command finds nothing
        // to end.
        m_command = nullptr;
        command->EndByManager();
    }
    if (m_map != nullptr) {
        CZKT09LinkSends* sends = GetZKT09LinkSends();
        // Bit b is port b / kUnitsPerPort and unit b % kUnitsPerPort. Without a link sender
        // nothing is sent, but the map is still dropped.
        for (std::int32_t bit = 0; sends != nullptr && bit < m_map->GetBitCount(); ++bit) {
            if (m_map->Test(bit)) {
                sends->SendTransferEnd(bit / CZiraSplitDevMap::kUnitsPerPort, bit % CZiraSplitDevMap::kUnitsPerPort);
            }
        }
        m_map.reset();
    }
    // The screen is unlinked last, after every transfer end has been sent.
    SetScreen(nullptr);
}

// ---- sending images unit by unit ---------------------------------------------------------------

void CZKT09PrmTxManager::Cleanup()
{
    CZKT09PrmComManager::Cleanup();
    // -1 means no unit is in progress; OnTimeout then does nothing.
    m_current = -1;
}

void CZKT09PrmTxManager::NextUnit()
{
    const CZiraSplitDevMap* map = GetMap();
    // The search starts after the current unit, so from -1 it begins at bit 0.
    std::int32_t next = m_current + 1;
    while (map != nullptr && next < map->GetBitCount() && !map->Test(next)) ++next;
    // With no further marked bit, the unit walk ends and NextMemory takes over.
    if (map == nullptr || next >= map->GetBitCount()) {
        m_current = -1;
        NextMemory();
        return;
    }
    m_current = next;
    SendCurrent();
    RestartWatch();
}

void CZKT09PrmTxManager::SendCurrent()
{
    if (CCmdZKT09CopyPrm* command = GetCommand()) command->PostProgressText("Sending the current data...");
    const int port = m_current / CZiraSplitDevMap::kUnitsPerPort;
    const int unit = m_current % CZiraSplitDevMap::kUnitsPerPort;
    // The zeroed image is written only when GetImageFor fills it.
    std::array<std::uint8_t, kImageSize> image{};
    CZKT09Model* model = GetZKT09Model();
    // With no model or no image nothing is written, but the watch still runs, so the timeout
    // resends.
    if (model != nullptr && GetImageFor(port, unit, image.data())) (void)model->Current().SetUnitImage(port, unit, image.data());
}

void CZKT09PrmTxManager::OnUnitReply(int port, int unit, int /*memory*/)
{
    CCmdZKT09CopyPrm* command = GetCommand();
    if (command == nullptr) return;
    // Progress advances on every reply while a command exists, including replies from units other
    // than the current one.
    command->SetPosition(command->GetStep() + 1);
    command->UpdateProgress();
    // Only a reply whose bit equals the current unit stops the watch and moves on.
    if (m_current >= 0 && CZiraSplitDevMap::Bit(port, unit) == m_current) {
        StopWatch();
        NextUnit();
    }
}

void CZKT09PrmTxManager::OnTimeout(std::int32_t count)
{
    if (m_current < 0) return;
    // Count 0 is the first expiry for this unit and only resends. Any later expiry fails the whole
    // transfer.
    if (count == 0) {
        SendCurrent();
        RearmWatch();
        return;
    }
    // snprintf cuts the text to the buffer size.
    std::snprintf(m_failText.data(), m_failText.size(), "Some units were not %s correctly.", GetVerb());
    View().ShowMessage(CZKT09TransferView::kError, GetTitle(), m_failText.data(),
                       "(Checkmark on those units will not be cleared)", kClose, GetFailureOwner());
    Cleanup();
}

// ---- the copy ----------------------------------------------------------------------------------

void CZKT09CopyManager::Start(const std::uint8_t* sourceImage, std::uint32_t sections, const CZiraSplitDevMap& map,
                              CZKT09TransferScreen* screen, CHMIWindow* owner)
{
    // A null image or a failed Prepare starts nothing: no command and no window.
    if (sourceImage == nullptr || !Prepare(map, screen)) return;
    m_source = std::make_unique<std::uint8_t[]>(kImageSize);
    // Copied, so the caller's buffer need not outlive the transfer.
    std::memcpy(m_source.get(), sourceImage, kImageSize);
    SetSections(sections);
    OpenCommand(owner);
    // The step count is set only when more than one unit is marked.
    if (map.GetSetCount() > 1) {
        GetCommand()->SetCount(map.GetSetCount());
        GetCommand()->UpdateProgress();
    }
    // Sends to the first marked unit.
    NextUnit();
}

void CZKT09CopyManager::Cleanup()
{
    CZKT09PrmTxManager::Cleanup();
    m_source.reset();
}

bool CZKT09CopyManager::GetImageFor(int port, int unit, std::uint8_t* out)
{
    CZKT09Model* model = GetZKT09Model();
    // False when there is no model, no source, or the model cannot copy the unit's image.
    if (model == nullptr || m_source == nullptr || !model->Current().CopyUnitImage(port, unit, out)) return false;
    // Section bits 0 select nothing: the unit gets its own image unchanged.
    (void)CopyZKT09Sections(out, m_source.get(), GetSections());
    return true;
}
