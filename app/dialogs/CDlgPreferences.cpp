/*
 * Reads the console's preference block into a copy when the dialog is built and binds its words to
 * the controls. OK reads the controls back into the copy and hands the whole block to the console,
 * while cancel changes nothing, since only the copy was edited.
 */
#include "app/dialogs/CDlgPreferences.h"

#include "framework/LFrameDlgDataXchg.h"

CDlgPreferences::CDlgPreferences(CPreferenceConsole& console, LThreadMsgHandler* owner)
    : LFrameDialog(kTemplate, owner), m_console(console)
{
    // The copy is taken once here. The whole block, including words this dialog does not show,
    // goes back on OK as it was read at this point.
    m_console.ReadPreferences(m_block);
}

void CDlgPreferences::DoDataExchange(LFrameDlgDataXchg& exchange)
{
    BindInt(exchange, kLevelMeter, m_block[0]);
    BindInt(exchange, kConfirmStore, m_block[1]);
    BindInt(exchange, kConfirmRecall, m_block[2]);
    BindInt(exchange, kConfirmPatchbay, m_block[3]);
    BindInt(exchange, kSelectWithSolo, m_block[4]);
    BindInt(exchange, kSelectWithLayer, m_block[5]);
    BindInt(exchange, kDisplayWithSelect, m_block[6]);
    BindRadio(exchange, kHomeScreen, m_block[7]);
    BindRadio(exchange, kDcaSelAction, m_block[8]);
    BindInt(exchange, kMainFaderSofMaster, m_block[9]);
}

void CDlgPreferences::OnOK()
{
    // Controls are read first so the block holds the edits before it is applied.
    UpdateData(true);
    m_console.ApplyPreferences(m_block);
    EndDialog(1);
}

int32_t ShowPreferencesDialog(CPreferenceConsole& console, LThreadMsgHandler* owner)
{
    CDlgPreferences dialog(console, owner);
    return dialog.DoModal();
}
