/*
 * Builds the NB-70S slot dialog's ten label and pop-up rows at run time and converts between
 * pop-up entries and slot codes. Every pop-up lists the four modules, and each slot after the
 * first has "Blank" in front of them, so EntryOfCode and CodeOfEntry shift by FirstModuleEntry.
 * OnOK reads all pop-ups into a local array and checks it with ValidateNB70Slots. Only a valid
 * array is written to the caller's span.
 */
#include "app/dialogs/CDlgZiraNB70.h"

#include "app/dialogs/NB70SlotRules.h"
#include "framework/LMessageBox.h"

#include <cstdio>

namespace {

// kModuleNames and kModuleCodes run in parallel: module i in a pop-up is name i and stands for
// code i.
constexpr const char* kModuleNames[] = {
    "MX-A41  (4ch Analog In)",
    "MX-D41 (4ch Digital In)",
    "MY-A41  (4ch Analog Out)",
    "MY-D41 (4ch Digital Out)",
};
constexpr std::uint8_t kModuleCodes[] = {kZiraSlotAnalogIn, kZiraSlotDigitalIn, kZiraSlotAnalogOut, kZiraSlotDigitalOut};

// Slot 1 has no "Blank" entry; the others list it first.
int32_t FirstModuleEntry(int slot) noexcept { return slot == 0 ? 0 : 1; }

// One row per slot, its label left of its pop-up, so the ten rows fit above
// OK and Cancel (y 330) in the dialog's 370 pixels.
constexpr int kFirstRowTop = 20;
constexpr int kRowPitch = 30;
constexpr int kPopupHeight = 26;
constexpr int kLabelHeight = 20;

} // namespace

CDlgZiraNB70::CDlgZiraNB70(std::span<std::uint8_t, kZiraNB70SSlotCount> slots, LThreadMsgHandler* owner)
    : LFrameDialog(kTemplate, owner), m_slots(slots)
{
}

int32_t CDlgZiraNB70::EntryOfCode(int slot, std::uint8_t code) noexcept
{
    for (std::size_t i = 0; i < std::size(kModuleCodes); ++i) {
        // Example: the analog-out code is module 2, so on slot index 2 it is entry 1 + 2 = 3, and
        // on slot index 0 it is entry 2.
        if (kModuleCodes[i] == code) return FirstModuleEntry(slot) + static_cast<int32_t>(i);
    }
    // Any code that is not a module code, the empty code included, falls to entry 0. That is
    // "Blank" on later slots but the first module on slot 1.
    return 0;
}

std::uint8_t CDlgZiraNB70::CodeOfEntry(int slot, int32_t entry) noexcept
{
    const int32_t module = entry - FirstModuleEntry(slot);
    // Entries outside the module range, such as "Blank" at entry 0 on later slots, give the empty
    // code.
    if (module < 0 || module >= static_cast<int32_t>(std::size(kModuleCodes))) return kZiraSlotEmpty;
    return kModuleCodes[module];
}

bool CDlgZiraNB70::OnInitDialog()
{
    if (!LFrameDialog::OnInitDialog()) return false;
    for (int n = 0; n < kZiraNB70SSlotCount; ++n) {
        char label[16];
        std::snprintf(label, sizeof label, "Slot %d", n + 1);
        const int32_t top = kFirstRowTop + kRowPitch * n;
        // Centres the label on its pop-up: (26 - 20) / 2 puts it 3 pixels below the row top. The
        // last row, n = 9, starts at 20 + 270 = 290 and ends at 316, above the buttons at 330.
        const int32_t labelTop = top + (kPopupHeight - kLabelHeight) / 2;
        m_labels[static_cast<std::size_t>(n)].CreateLabel(label, LRect{40, labelTop, 110, labelTop + kLabelHeight}, *this);
        LDialogItemComboBox& popup = m_popups[static_cast<std::size_t>(n)];
        popup.CreatePopup(LRect{120, top, 360, top + kPopupHeight}, *this);
        // "Blank" goes in before the modules so that the entry numbers match FirstModuleEntry.
        if (n > 0) (void)popup.AddItem("Blank");
        for (const char* name : kModuleNames) (void)popup.AddItem(name);
        popup.SetSelection(EntryOfCode(n, m_slots[static_cast<std::size_t>(n)]));
    }
    return true;
}

void CDlgZiraNB70::OnOK()
{
    // The dialog's own copy is checked; the caller's codes change only when it is valid.
    std::array<std::uint8_t, kZiraNB70SSlotCount> chosen{};
    for (int n = 0; n < kZiraNB70SSlotCount; ++n) {
        chosen[static_cast<std::size_t>(n)] = CodeOfEntry(n, m_popups[static_cast<std::size_t>(n)].GetSelection());
    }
    const SNB70SlotError error = ValidateNB70Slots(chosen);
    if (error.error != 0) {
        (void)MessageBox(NB70SlotErrorText(error).c_str(), "Error", 0x10);
        return;
    }
    std::copy(chosen.begin(), chosen.end(), m_slots.begin());
    EndDialog(1);
}

int32_t RunNB70SlotDialog(std::span<std::uint8_t, kZiraNB70SSlotCount> slots, LThreadMsgHandler* owner)
{
    CDlgZiraNB70 dialog(slots, owner);
    return dialog.DoModal();
}
