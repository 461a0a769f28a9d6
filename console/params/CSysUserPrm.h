#pragma once

// The console users: the 1,520-byte user record "USER" with three user slots
// (kept in flash), and the image of the user who is logged in.

#include "console/params/CFlashDevice.h"
#include "console/runtime/TaskMsgBase.h"

#include <array>
#include <cstdint>

namespace prm {
inline constexpr int kUserImageSize = 272;
inline constexpr int kUsersRecordSize = 1520;
inline constexpr int kUserSlotCount = 3;
inline constexpr int kUserSlotStride = 504;
// A slot is a 4-byte header (format, used flag, two zero bytes) at
// 4 + 504 s, its 272-byte user image right after it and 228 zero bytes.
inline constexpr int kUserSlotHeaderOffset = 4;
inline constexpr int kUserSlotImageOffset = 4;
inline constexpr std::int32_t kUserDefaultDate = (2010 << 20) | (1 << 16) | (1 << 11);
} // namespace prm

// The 272-byte user image: mode 0 builds the defaults with the name (blank
// padded; "USER" when none) and the administrator flag; other modes apply to
// every value. False when check mode had to reset a value.
bool ApplyUserImageMode(std::uint8_t* image, int mode, const char* name, int admin);

// The template current-user image: defaults, name "USER", administrator -1.
[[nodiscard]] const std::array<std::uint8_t, prm::kUserImageSize>& CurrentUserTemplate();

class CSysUserPrm {
public:
    // store may be null: nothing is kept in flash then.
    explicit CSysUserPrm(CFlashRecordLog* store) noexcept : m_store(store) {}

    // The default record; with save, the flash store is formatted and the record appended.
    void ResetUserRecord(bool save);
    // Copies the image into the slot (slot 2 also marks itself used); with
    // save the record is appended and true answered, else false.
    bool StoreUser(int slot, const std::uint8_t* image, bool save);
    bool SaveUserRecord();
    bool SaveUserRecordPacket(ViaTaskParam* param);
    // When the UI starts: slots 1 and 0 become the current-user template
    // named "GUEST" (administrator 0) and "ADMIN" (administrator 1), written
    // through a user store; the record is not saved.
    void CreateDefaultUsers();
    [[nodiscard]] std::uint8_t* GetUserSlot(int slot) noexcept;
    [[nodiscard]] const std::uint8_t* GetUserSlot(int slot) const noexcept;

    [[nodiscard]] std::array<std::uint8_t, prm::kUsersRecordSize>& GetRecord() noexcept { return m_record; }

private:
    CFlashRecordLog* m_store;
    std::array<std::uint8_t, prm::kUsersRecordSize> m_record{};
};

// The image of the user who is logged in.
class CUserPrm {
public:
    CUserPrm() : m_image(CurrentUserTemplate()) {}

    // With system parameter 51 at 1, parameter 50 becomes 1 first (GUEST);
    // then the current image is a copy of slot p50.
    void LoadCurrentUser(const CSysUserPrm& users, std::uint8_t* systemRecord);

    [[nodiscard]] std::uint8_t* GetImage() noexcept { return m_image.data(); }

private:
    std::array<std::uint8_t, prm::kUserImageSize> m_image;
};

// Stores a user and saves the record through the command task.
class CSysUserPrmManager {
public:
    explicit CSysUserPrmManager(CSysUserPrm& users) noexcept : m_users(&users) {}

    bool StoreUserAndSave(int slot, const std::uint8_t* image);

private:
    CSysUserPrm* m_users;
};
