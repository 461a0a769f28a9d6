#pragma once

// The program update from the USB memory and the parameter-flash erase:
// the commands, the update's result code, and the soft keys and key hook of
// the update windows. The console is emulated: the sections are not
// written and the flash is not erased, so an update reads the program file
// completely and then reports success.

#include "console/disk/CPath.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/lcd/CCmdHandler.h"

#include <array>
#include <cstdint>
#include <string>

class CHMIGraphPort;
class CHMIPane;
class CHMIWindow;

namespace system_update {
inline constexpr const char* kNoUsbMemory = "The USB Memory is not found.";
inline constexpr const char* kEraseError = "Erase Flash Memory Error.";
// The file is read in pieces of this size through one buffer.
inline constexpr std::int32_t kPieceSize = 10240;
// Update types: F7 of SYSTEM (-1) and ALL (0) update every section.
inline constexpr std::int32_t kTypeSystemKey = -1;
inline constexpr std::int32_t kTypeAll = 0;
inline constexpr std::int32_t kTypeMain = 1;
inline constexpr std::int32_t kTypePanel = 2;
inline constexpr std::int32_t kTypeFader = 3;
// Sections of an update.
inline constexpr std::uint8_t kSectionSystem = 1;
inline constexpr std::uint8_t kSectionPanel = 2;
inline constexpr std::uint8_t kSectionFader1 = 4;
inline constexpr std::uint8_t kSectionFader2 = 8;
// Answers of the update's steps.
inline constexpr std::int32_t kResultNoFile = 2;
inline constexpr std::int32_t kResultReadError = 3;
} // namespace system_update

// The update's result code and its detail. They live in memory only: a
// restart of the application clears them.
struct SUpdateResult {
    std::int32_t code = 0;
    std::int32_t detail = 0;
};
[[nodiscard]] SUpdateResult& UpdateResult() noexcept;
// The text of the result code ("" for none).
[[nodiscard]] std::string UpdateResultText(std::int32_t code, std::int32_t detail);
// Draws the current result's text centred at the pane's origin.
void DrawUpdateResultText(CHMIPane& pane, CHMIGraphPort& port, std::int32_t data);

// The program file names of a console model: the model name, then its code name.
[[nodiscard]] std::string ProgramFileName(int modelCode);
[[nodiscard]] std::string ProgramFileCodeName(int modelCode);
// The sections an update type writes, before the model's rule.
[[nodiscard]] std::uint8_t UpdateSectionsOfType(std::int32_t type) noexcept;
// The model's rule: the KQ-58 has no first fader program, the KQ-52 none.
[[nodiscard]] std::uint8_t ApplyModelSections(std::uint8_t sections, int modelCode) noexcept;

class CCmdUpdateSystem : public CCmdHandler {
public:
    // Clears the result code and sets the library system lock: every
    // library operation answers -12 while the update is under way.
    CCmdUpdateSystem();

    [[nodiscard]] std::int32_t Execute(std::intptr_t type) override;
    // After the base finish closed the progress window: the result's window;
    // the library lock is lifted only after a failure the user may close.
    void Finish(std::int32_t result) override;
    [[nodiscard]] virtual std::int32_t FindFile();
    [[nodiscard]] virtual std::int32_t ReadFile(std::intptr_t type);
    [[nodiscard]] virtual std::int32_t Write(std::intptr_t type);
    // The emulated section writes: they do nothing and succeed.
    [[nodiscard]] virtual std::int32_t WriteSystem() { return 0; }
    [[nodiscard]] virtual std::int32_t WriteOther() { return 0; }

    // The name tried last (empty before the first).
    [[nodiscard]] const std::string& GetFileName() const noexcept { return m_name; }

private:
    // The first name of the model whose file opens, else the last name tried.
    void ChooseFile(int modelCode);
    [[nodiscard]] std::int32_t ReadPieces(class CDiskFile& file);

    CPath m_path{0};
    std::string m_name;
    std::array<std::uint8_t, system_update::kPieceSize> m_piece{};
};

class CCmdEraseParam : public CCmdHandler {
public:
    // The emulated erase of the parameter flash: does nothing, succeeds.
    [[nodiscard]] std::int32_t Execute(std::intptr_t /*argument*/) override { return 0; }
    // The base finish; a failure says "Erase Flash Memory Error.".
    void Finish(std::int32_t result) override;
};

// Closes the window of the key; when it closed, the update of that type
// under the SYSTEM UPDATE progress window. Always handled.
bool StartSystemUpdate(std::intptr_t type, CHMIFKeyCmdr* commander);
// ERASE PARAM: closes SELECT UPDATE SECTION; when it closed, the erase
// under the untitled progress window. Always handled.
bool EraseParamKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
// The SYSTEM UPDATE progress window's hook: the screen keys (group 2),
// panel keys (3), transport keys (12) and group 13 are swallowed.
bool UpdateProgressKeyHook(CHMIWindow* window, std::int32_t key);
