#pragma once

// The NB-70S slot dialog (template 153): ten slot pop-ups made in code over
// a copy of the slot codes. OK keeps the codes only when they make a valid
// configuration; otherwise the error is shown and the dialog stays open.

#include "console/stage/ZiraModelTable.h"
#include "framework/LFrameWnd.h"

#include <array>
#include <cstdint>
#include <span>

class CDlgZiraNB70 : public LFrameDialog {
public:
    static constexpr int32_t kTemplate = 153;

    CDlgZiraNB70(std::span<std::uint8_t, kZiraNB70SSlotCount> slots, LThreadMsgHandler* owner);

    bool OnInitDialog() override;
    void OnOK() override;

    [[nodiscard]] LDialogItemComboBox& SlotPopup(int slot) { return m_popups.at(static_cast<std::size_t>(slot)); }
    [[nodiscard]] LDialogItemStatic& SlotLabel(int slot) { return m_labels.at(static_cast<std::size_t>(slot)); }

    // The pop-up entry of a slot's code, and the code of an entry.
    [[nodiscard]] static int32_t EntryOfCode(int slot, std::uint8_t code) noexcept;
    [[nodiscard]] static std::uint8_t CodeOfEntry(int slot, int32_t entry) noexcept;

private:
    std::span<std::uint8_t, kZiraNB70SSlotCount> m_slots;
    std::array<LDialogItemStatic, kZiraNB70SSlotCount> m_labels;
    std::array<LDialogItemComboBox, kZiraNB70SSlotCount> m_popups;
};

// Runs the dialog over the slot codes; answers its result.
int32_t RunNB70SlotDialog(std::span<std::uint8_t, kZiraNB70SSlotCount> slots, LThreadMsgHandler* owner);
