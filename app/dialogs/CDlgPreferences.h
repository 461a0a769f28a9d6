#pragma once

// The preferences dialog (template 139): edits a copy of the preference
// block read from the console and applies it to the console on OK. The
// preference file is written only at quit, when the console's values differ
// from the start snapshot.

#include "app/devices/CAppPreferences.h"
#include "framework/LFrameWnd.h"

#include <cstdint>

class CDlgPreferences : public LFrameDialog {
public:
    static constexpr int32_t kTemplate = 139;
    // Control tags: check boxes of words 0-6 and 9, radio matrices of words 7 and 8.
    static constexpr int32_t kLevelMeter = 1003;
    static constexpr int32_t kConfirmStore = 1004;
    static constexpr int32_t kConfirmRecall = 1005;
    static constexpr int32_t kConfirmPatchbay = 1006;
    static constexpr int32_t kSelectWithSolo = 1032;
    static constexpr int32_t kSelectWithLayer = 1033;
    static constexpr int32_t kDisplayWithSelect = 1034;
    static constexpr int32_t kHomeScreen = 1035;       // cell 1 Meter, 0 Ch Display
    static constexpr int32_t kMainFaderSofMaster = 1039;
    static constexpr int32_t kDcaSelAction = 1055;     // cell 1 ASSIGN

    // The block is read from the console now.
    CDlgPreferences(CPreferenceConsole& console, LThreadMsgHandler* owner);

    void DoDataExchange(LFrameDlgDataXchg& exchange) override;
    // Reads the controls back, applies the block to the console, ends with 1.
    void OnOK() override;

    [[nodiscard]] const SPreferenceBlock& GetBlock() const noexcept { return m_block; }

private:
    CPreferenceConsole& m_console;
    SPreferenceBlock m_block{};
};

// The preferences command: the dialog is built, run modally and destroyed;
// answers the dialog's result (1 OK, 2 cancel, 0 when it could not open).
int32_t ShowPreferencesDialog(CPreferenceConsole& console, LThreadMsgHandler* owner);
