#pragma once

// The initialise dialog (template 163): chooses the sections of the
// console's memory to reset (mixer parameters, system settings, scene
// memory, libraries), confirms, asks about locked data, initialises and
// tells the console link. The choices last for the run of the application.

#include "framework/LFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

class CDlgInitialize : public LFrameDialog {
public:
    static constexpr int32_t kTemplate = 163;
    static constexpr int32_t kFirstSection = 1043;
    static constexpr std::uint32_t kSceneBits = 0x0001;
    static constexpr std::uint32_t kLibraryBits = 0x3FDE;  // bits 1-4 and 6-13

    explicit CDlgInitialize(LThreadMsgHandler* owner) : LFrameDialog(kTemplate, owner) {}

    void DoDataExchange(LFrameDlgDataXchg& exchange) override;
    void OnOK() override;

    // The choices of this run: mixer parameters, system settings, scene memory, libraries.
    [[nodiscard]] static std::array<int32_t, 4>& Choices() noexcept;
    // The locked-data question for the locked-data mask (bit 0 scenes, library bits), or empty.
    [[nodiscard]] static std::string LockedDataQuestion(std::uint32_t lockedMask);
};

int32_t RunInitializeDialog(LThreadMsgHandler* owner);
