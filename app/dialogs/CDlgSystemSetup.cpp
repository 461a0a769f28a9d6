/*
 * Edits the delay-unit word and words 11 to 13 of the preference block. At construction the stored
 * delay value is split into a radio cell and, for frame values 4 to 7, a frame-rate selection. OK
 * joins them back with ValueOfChoice and applies the whole block to the console. Command handlers
 * read the controls back and keep the frame-rate pop-up enabled only while the Frame cell is
 * chosen.
 */
#include "app/dialogs/CDlgSystemSetup.h"

#include <array>

namespace {

// Delay-unit radio cells and their values; "Frame" adds the frame rate to 4.
constexpr int32_t kChoiceValues[] = {0, 3, 2, 4, -1};
// Frame values occupy 4 to 7, the base plus the rate index: 29.97fps (index 2) is stored as 6.
constexpr int32_t kFrameBase = 4;
constexpr int32_t kFrameRates = 4;
constexpr const char* kFrameRateNames[kFrameRates] = {"24fps", "25fps", "29.97fps", "30fps"};

// Every delay-unit cell routes to one handler, so any change of unit re-applies the enable rule.
constexpr std::array kSystemSetupEntries{
    MsgOnCommandRange<&CDlgSystemSetup::OnDelayUnitCommand>(1057, 1060),
    MsgOnCommand<&CDlgSystemSetup::OnDelayUnitCommand>(1064),
    MsgOnCommand<&CDlgSystemSetup::OnFrameRateCommand>(CDlgSystemSetup::kFrameRate),
};

} // namespace

CDlgSystemSetup::CDlgSystemSetup(CPreferenceConsole& console, LThreadMsgHandler* owner)
    : LFrameDialog(kTemplate, owner), m_console(console)
{
    m_console.ReadPreferences(m_block);
    const int32_t value = m_block[kDelayWord];
    m_delayChoice = ChoiceOfValue(value);
    // Example: a stored 6 gives cell 3 with rate 2, while a stored 3 gives cell 1 with no rate.
    m_frameChoice = value >= kFrameBase && value < kFrameBase + kFrameRates ? value - kFrameBase : -1;
}

int32_t CDlgSystemSetup::ChoiceOfValue(int32_t value) noexcept
{
    // All of 4 to 7 mean the Frame cell. The loop skips that cell, so its table entry is never
    // matched on its own: 2 gives cell 2, and 9 gives -1.
    if (value >= kFrameBase && value < kFrameBase + kFrameRates) return kFrameChoice;
    for (int32_t choice = 0; choice < static_cast<int32_t>(std::size(kChoiceValues)); ++choice) {
        if (choice != kFrameChoice && kChoiceValues[choice] == value) return choice;
    }
    return -1;
}

int32_t CDlgSystemSetup::ValueOfChoice(int32_t choice, int32_t frameRate) noexcept
{
    // A missing or out-of-range rate falls back to index 0 (24fps), so Frame always stores 4 to 7;
    // choice 3 with rate -1 gives 4.
    if (choice == kFrameChoice) return kFrameBase + (frameRate >= 0 && frameRate < kFrameRates ? frameRate : 0);
    // No cell (-1) or an unknown cell gives 0.
    if (choice < 0 || choice >= static_cast<int32_t>(std::size(kChoiceValues))) return 0;
    return kChoiceValues[choice];
}

const LMessageMap* CDlgSystemSetup::GetMessageMap() const
{
    static const LMessageMap map{LFrameDialog::GetMessageMap(), kSystemSetupEntries};
    return &map;
}

void CDlgSystemSetup::DoDataExchange(LFrameDlgDataXchg& exchange)
{
    BindRadio(exchange, kDelayUnit, m_delayChoice);
    m_frameRate.Attach(exchange, kFrameRate);
    BindInt(exchange, kMuteSend, m_block[11]);
    BindInt(exchange, kMuteDirOut, m_block[12]);
    BindInt(exchange, kMainExclLrc, m_block[13]);
}

bool CDlgSystemSetup::OnInitDialog()
{
    if (!LFrameDialog::OnInitDialog()) return false;
    for (const char* name : kFrameRateNames) (void)m_frameRate.AddItem(name);
    // A -1 selection leaves the pop-up empty when the stored unit is not Frame.
    m_frameRate.SetSelection(m_frameChoice);
    ApplyEnableRule();
    return true;
}

void CDlgSystemSetup::ApplyEnableRule()
{
    if (m_delayChoice == kFrameChoice) {
        m_frameRate.SetEnabled(true);
        // Switching to Frame with nothing selected picks the first rate, so OK never pairs Frame
        // with no rate.
        if (m_frameRate.GetSelection() < 0) m_frameRate.SetSelection(0);
    } else {
        m_frameRate.SetEnabled(false);
    }
}

void CDlgSystemSetup::OnDelayUnitCommand()
{
    UpdateData(true);
    ApplyEnableRule();
}

void CDlgSystemSetup::OnFrameRateCommand() { UpdateData(true); }

void CDlgSystemSetup::OnOK()
{
    UpdateData(true);
    // With no cell chosen (a "Note" unit that the dialog cannot show) the unit becomes msec.
    m_block[kDelayWord] = ValueOfChoice(m_delayChoice, m_frameRate.GetSelection());
    m_console.ApplyPreferences(m_block);
    EndDialog(1);
}

int32_t RunSystemSetupDialog(CPreferenceConsole& console, LThreadMsgHandler* owner)
{
    CDlgSystemSetup dialog(console, owner);
    return dialog.DoModal();
}
