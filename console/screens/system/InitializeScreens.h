#pragma once

// The INITIALIZE popup of the SYSTEM screen (F1): the sections to put back
// to their factory state, the confirmation, the caution about locked scenes
// and library entries, and the start of the initialisation under the
// progress window "INITIALIZE".

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIStream.h"

#include <cstdint>

namespace initialize_screen {
inline constexpr const char* kTitle = "INITIALIZE";
inline constexpr const char* kNoSection = "No Section selected.";
inline constexpr const char* kLockedQuestion = "Do you want to initialize locked data?";
} // namespace initialize_screen

// The sections chosen in the popup (bits of init_section): one for the run.
[[nodiscard]] std::uint8_t& InitializeSectionSelection() noexcept;

// The first line of a caution about locked scenes and libraries (null: none locked).
[[nodiscard]] const char* LockedDataText(bool scenes, bool libraries) noexcept;

// OK of the popup: "No Section selected." or the confirmation.
bool ConfirmInitialize(std::intptr_t argument, CHMIFKeyCmdr* commander);
// The confirmation's answer: starts at once, or asks about locked data first.
bool ConfirmInitLockedData(std::intptr_t argument, CHMIFKeyCmdr* commander);
// The locked-data caution's INIT (1) and DON'T INIT (0): starts, then closes
// the popup that asked.
bool StartInitialize(std::intptr_t includeLocked, CHMIFKeyCmdr* commander);

// The popup's stream and the caution's extra soft key; they become the
// SYSTEM screen's F1 page while they live.
class CInitializeScreens : public common::CurrentInstance<CInitializeScreens> {
public:
    CInitializeScreens();
    ~CInitializeScreens();
    CInitializeScreens(const CInitializeScreens&) = delete;
    CInitializeScreens& operator=(const CInitializeScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetPopupLayout() const noexcept { return &m_popup; }
    [[nodiscard]] const CHMILayout* GetDontInitKeyLayout() const noexcept { return &m_dontInit; }

private:
    CHMILayout m_popup;
    CHMILayout m_dontInit;
};
