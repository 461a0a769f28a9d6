#pragma once

// The system setup dialog (template 185): the delay unit (with the frame
// rate for "Frame") and three mute and MAIN options, kept as preferences and
// applied to the console on OK.

#include "app/devices/CAppPreferences.h"
#include "framework/LFrameWnd.h"

#include <cstdint>

class CDlgSystemSetup : public LFrameDialog {
public:
    static constexpr int32_t kTemplate = 185;
    static constexpr int32_t kDelayUnit = 1057;
    static constexpr int32_t kFrameRate = 1061;
    static constexpr int32_t kMuteSend = 1062;
    static constexpr int32_t kMuteDirOut = 1063;
    static constexpr int32_t kMainExclLrc = 1065;
    static constexpr int32_t kFrameChoice = 3;
    static constexpr std::size_t kDelayWord = 10;

    CDlgSystemSetup(CPreferenceConsole& console, LThreadMsgHandler* owner);

    bool OnInitDialog() override;
    void DoDataExchange(LFrameDlgDataXchg& exchange) override;
    void OnOK() override;
    const LMessageMap* GetMessageMap() const override;

    void OnDelayUnitCommand();
    void OnFrameRateCommand();

    // The radio cell of a delay-unit value (-1 for "Note" and unknown values)
    // and the value of a cell with the frame-rate selection.
    [[nodiscard]] static int32_t ChoiceOfValue(int32_t value) noexcept;
    [[nodiscard]] static int32_t ValueOfChoice(int32_t choice, int32_t frameRate) noexcept;

    [[nodiscard]] int32_t GetDelayChoice() const noexcept { return m_delayChoice; }
    [[nodiscard]] LDialogItemComboBox& FrameRatePopup() noexcept { return m_frameRate; }

private:
    void ApplyEnableRule();

    CPreferenceConsole& m_console;
    SPreferenceBlock m_block{};
    int32_t m_delayChoice = -1;
    int32_t m_frameChoice = -1;
    LDialogItemComboBox m_frameRate;
};

int32_t RunSystemSetupDialog(CPreferenceConsole& console, LThreadMsgHandler* owner);
