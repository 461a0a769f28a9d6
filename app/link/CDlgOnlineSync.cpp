/*
 * Holds the link's three dialogs. The synchronise dialog copies the options into its own fields,
 * binds them to its controls and writes them back only on OK. The progress and lock-confirm
 * dialogs join the online manager's dialog list while they exist. The progress dialog also
 * registers with the sync state and keeps its label, range and position in fields, so it can be
 * updated before its window has controls.
 */
#include "app/link/CDlgOnlineSync.h"

#include "app/link/COnlineManager.h"
#include "framework/LFrameDlgDataXchg.h"

#include <algorithm>

namespace {
// The top of the speed slider. Stored speeds are clamped to 0..3 on entry and again on OK, so a
// stored 7 shows and returns as 3.
constexpr int32_t kSpeedMax = 3;
} // namespace

// ------------------------------------------------------------- synchronise

CDlgSynchronize::CDlgSynchronize(SOnlineSyncOptions& options, LThreadMsgHandler* owner)
    : LFrameDialog(kTemplate, owner), m_options(options), m_direction(options.direction != 0 ? 1 : 0),
      m_scenes(options.scenes), m_libraries(options.libraries), m_speed(std::clamp(options.speed, 0, kSpeedMax))
{
}

bool CDlgSynchronize::OnInitDialog()
{
    // The slider's range first, then the stored value.
    LDialogItemSlider slider;
    slider.Attach(GetDataExchange(), kSpeed);
    slider.SetRange(0, kSpeedMax);
    return LFrameDialog::OnInitDialog();
}

void CDlgSynchronize::DoDataExchange(LFrameDlgDataXchg& exchange)
{
    // The constructor maps any nonzero direction to 1, so the radio group only starts at index 0
    // or 1.
    BindRadio(exchange, kDirection, m_direction);
    BindInt(exchange, kScenes, m_scenes);
    BindInt(exchange, kLibraries, m_libraries);
    BindSliderValue(exchange, kSpeed, m_speed);
}

void CDlgSynchronize::OnOK()
{
    // Pulls the control values into the fields first; without it the options would get back the
    // values the constructor copied.
    UpdateData(true);
    m_options.direction = m_direction;
    // Check boxes are reduced to 0 or 1, so a field value of 2 is stored as 1.
    m_options.scenes = m_scenes != 0 ? 1 : 0;
    m_options.libraries = m_libraries != 0 ? 1 : 0;
    m_options.speed = std::clamp(m_speed, 0, kSpeedMax);
    EndDialog(1);
}

// ------------------------------------------------------------- link dialogs

CDlgOnlineSync::CDlgOnlineSync(int32_t templateNumber, LThreadMsgHandler* owner) : LFrameDialog(templateNumber, owner)
{
    // The dialog registers only if a manager exists when it is built; the destructor removes it
    // under the same test.
    if (COnlineManager* manager = COnlineManager::Get()) manager->AddDialog(*this);
}

CDlgOnlineSync::~CDlgOnlineSync()
{
    if (COnlineManager* manager = COnlineManager::Get()) manager->RemoveDialog(*this);
}

CDlgSyncProgress::CDlgSyncProgress(COnlineSyncState& state, LThreadMsgHandler* owner)
    : CDlgOnlineSync(kTemplate, owner), m_state(state)
{
    m_state.SetDialog(this);
}

CDlgSyncProgress::~CDlgSyncProgress() { m_state.ClearDialog(this); }

bool CDlgSyncProgress::OnInitDialog()
{
    m_bar.Attach(GetDataExchange(), kBar);
    // SetRange and Advance keep their values in fields, so a range and position set before this
    // runs are shown here.
    m_bar.SetRange(0, m_maximum);
    m_bar.SetDoubleValue(m_position);
    SetControlText(GetDataExchange(), kLabel, m_label.c_str());
    return LFrameDialog::OnInitDialog();
}

void CDlgSyncProgress::OnCancel()
{
    // Ends with 2, the same code the online manager uses when a state change closes its dialogs.
    if (COnlineManager* manager = COnlineManager::Get()) manager->GoOffline(false);
    EndDialog(2);
}

void CDlgSyncProgress::SetLabel(const char* text, bool library)
{
    // A null text becomes empty; with library set, "Scene" shows as "Scene Library".
    m_label = text ? text : "";
    if (library) m_label += " Library";
    SetControlText(GetDataExchange(), kLabel, m_label.c_str());
}

void CDlgSyncProgress::SetRange(int32_t minimum, int32_t maximum)
{
    // The position restarts at the minimum, so after SetRange(0, 40), 40 calls to Advance fill the
    // bar.
    m_maximum = maximum;
    m_position = minimum;
    m_bar.SetRange(minimum, maximum);
    m_bar.SetDoubleValue(minimum);
}

void CDlgSyncProgress::Advance()
{
    ++m_position;
    m_bar.SetDoubleValue(m_position);
}

// A null text becomes empty; the text is copied, so the caller's buffer need not outlive the
// dialog.
CDlgSyncLockConfirm::CDlgSyncLockConfirm(const char* text, LThreadMsgHandler* owner)
    : CDlgOnlineSync(kTemplate, owner), m_text(text ? text : "")
{
}

bool CDlgSyncLockConfirm::OnInitDialog()
{
    SetControlText(GetDataExchange(), kText, m_text.c_str());
    return LFrameDialog::OnInitDialog();
}
