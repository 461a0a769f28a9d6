/*
 * Keeps the 1,520-byte user record and the image of the logged-in user. The record starts and ends
 * with the tag "USER" and holds three slots. ApplyUserImageMode fills one 272-byte image field by
 * field, locating each field through its descriptor and the user record layout. The template, the
 * reset, the default users and the current-user load all build on those images. StoreUserAndSave
 * copies an image into its slot first and then sends the save to the command task.
 */
#include "console/params/CSysUserPrm.h"

#include "console/params/CSysPrmRW.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmNumbers.h"
#include "console/params/PrmRecordLayout.h"
#include "console/params/PrmValueMode.h"
#include "console/runtime/CRtmTask.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace prm;

constexpr std::uint8_t kUser[4] = {'U', 'S', 'E', 'R'};
constexpr int kNameLength = 8;
constexpr int kSlotFormat = 3;
constexpr std::array<const char*, kUserSlotCount> kSlotNames = {"ADMIN", "GUEST", "USER"};
constexpr int kCommandTask = 20;

// Finds the address of sub-element sub of a user parameter inside an image. The shared descriptor
// (sub -1) supplies the element count that the layout offset needs. Returns null for an unknown
// parameter or a negative offset.
std::uint8_t* Member(std::uint8_t* image, int param, int sub)
{
    const SPrmDesc* shared = UserParamDescriptor(param, -1);
    if (shared == nullptr) {
        return nullptr;
    }
    const int off = PrmFieldOffset(UserRecordLayout(), param, sub, shared->count);
    return off < 0 ? nullptr : image + off;
}

} // namespace

// A null image is a no-op that reports success.
bool ApplyUserImageMode(std::uint8_t* image, int mode, const char* name, int admin)
{
    if (image == nullptr) {
        return true;
    }
    if (mode == kPrmModeDefault) {
        // Default mode starts from zeroes, so bytes with no descriptor stay 0.
        std::memset(image, 0, kUserImageSize);
    }
    bool ok = true;
    for (int p = 0; p <= kUserLast; ++p) {
        const SPrmDesc* shared = UserParamDescriptor(p, -1);
        if (shared == nullptr) {
            continue;
        }
        for (int s = 0; s < shared->count; ++s) {
            const SPrmDesc* d = UserParamDescriptor(p, s);
            std::uint8_t* member = Member(image, p, s);
            if (d == nullptr || member == nullptr) {
                continue;
            }
            // Three parameters override the descriptor default: the administrator flag takes the
            // caller's value, the date takes kUserDefaultDate, and each fader-assign element
            // defaults to its own sub-index (element 3 gets 3).
            std::int32_t def = d->defaultValue;
            if (p == kUserAdmin) {
                def = admin;
            } else if (p == kUserDate) {
                def = kUserDefaultDate;
            } else if (p == kUserFaderAssign) {
                def = s;
            }
            if (p == kUserName && mode == kPrmModeDefault) {
                continue; // written below
            }
            // Because ok is on the right of the &&, every remaining value is still applied after
            // one fails.
            ok = ApplyPrmValueModeWithDefault(mode, d, member, def) && ok;
        }
    }
    if (mode == kPrmModeDefault) {
        // Blank padded: the name must pass its own range check (32 to 127).
        const char* text = name != nullptr ? name : "USER";
        // The name is cut to 8 characters and the rest is padded with blanks. For example, "GUEST"
        // gives G, U, E, S, T and three blanks.
        const std::size_t length = std::min<std::size_t>(std::strlen(text), kNameLength);
        for (int i = 0; i < kNameLength; ++i) {
            if (std::uint8_t* c = Member(image, kUserName, i)) {
                *c = static_cast<std::uint8_t>(static_cast<std::size_t>(i) < length ? text[i] : ' ');
            }
        }
    }
    return ok;
}

const std::array<std::uint8_t, kUserImageSize>& CurrentUserTemplate()
{
    // Built once, on the first call, with administrator -1; later calls return the same array.
    static const std::array<std::uint8_t, kUserImageSize> image = [] {
        std::array<std::uint8_t, kUserImageSize> built{};
        (void)ApplyUserImageMode(built.data(), kPrmModeDefault, nullptr, -1);
        return built;
    }();
    return image;
}

void CSysUserPrm::ResetUserRecord(bool save)
{
    m_record.fill(0);
    // The tag is written at both ends of the record: bytes 0-3 and bytes 1516-1519.
    std::memcpy(m_record.data(), kUser, 4);
    for (int s = 0; s < kUserSlotCount; ++s) {
        // Slot s has its header at 4 + 504 s, so the images start at 8, 512 and 1016.
        std::uint8_t* slot = m_record.data() + kUserSlotHeaderOffset + s * kUserSlotStride;
        slot[0] = kSlotFormat;
        (void)ApplyUserImageMode(slot + kUserSlotImageOffset, kPrmModeDefault, kSlotNames[static_cast<std::size_t>(s)],
                                 s == 0 ? 1 : 0);
    }
    *Member(GetUserSlot(0), kUserAdmin, 0) = 1;
    *Member(GetUserSlot(1), kUserAdmin, 0) = 0;
    std::memcpy(m_record.data() + kUsersRecordSize - 4, kUser, 4);
    if (save && m_store != nullptr) {
        // The record is appended only if formatting succeeds, and the append result is discarded.
        if (m_store->FormatLog()) {
            (void)m_store->AppendRecord(m_record.data(), m_record.size());
        }
    }
}

bool CSysUserPrm::StoreUser(int slot, const std::uint8_t* image, bool save)
{
    std::uint8_t* target = GetUserSlot(slot);
    if (target == nullptr || image == nullptr) {
        return false;
    }
    // memmove allows the source to overlap the target slot.
    std::memmove(target, image, kUserImageSize);
    if (slot == 2) {
        // For slot 2 this is byte 1013, the used flag in the slot header.
        m_record[static_cast<std::size_t>(kUserSlotHeaderOffset + slot * kUserSlotStride + 1)] = 1;
    }
    // Without save the result is false even though the copy was made.
    return save && SaveUserRecord();
}

// The packet parameter is ignored; this signature lets the save run as a task packet.
bool CSysUserPrm::SaveUserRecordPacket(ViaTaskParam*)
{
    return SaveUserRecord();
}

bool CSysUserPrm::SaveUserRecord()
{
    return m_store != nullptr && m_store->AppendRecord(m_record.data(), m_record.size());
}

std::uint8_t* CSysUserPrm::GetUserSlot(int slot) noexcept
{
    if (slot < 0 || slot >= kUserSlotCount) {
        return nullptr;
    }
    return m_record.data() + kUserSlotHeaderOffset + slot * kUserSlotStride + kUserSlotImageOffset;
}

const std::uint8_t* CSysUserPrm::GetUserSlot(int slot) const noexcept
{
    // Delegates to the non-const overload so the bounds check lives in one place.
    return const_cast<CSysUserPrm*>(this)->GetUserSlot(slot);
}

void CSysUserPrm::CreateDefaultUsers()
{
    struct SDefaultUser {
        int slot;
        const char* name;
        int admin;
    };
    constexpr std::array<SDefaultUser, 2> kUsers = {{{1, "GUEST", 0}, {0, "ADMIN", 1}}};
    // Each user starts as a full copy of the template. The name and flag then go through the
    // range-checked store, so a rejected value leaves the template value in place.
    for (const SDefaultUser& user : kUsers) {
        std::uint8_t* image = GetUserSlot(user.slot);
        std::memcpy(image, CurrentUserTemplate().data(), kUserImageSize);
        CUsrPrmRW store(image);
        const std::size_t length = std::strlen(user.name);
        for (int i = 0; i < kNameLength; ++i) {
            const char c = static_cast<std::size_t>(i) < length ? user.name[i] : ' ';
            (void)store.SetIfInRange(MakeAddress(kBlockUser, 0, i, kUserName), c, CUsrPrmRW::kStoreFlags);
        }
        (void)store.SetIfInRange(MakeAddress(kBlockUser, 0, 0, kUserAdmin), user.admin, CUsrPrmRW::kStoreFlags);
    }
}

void CUserPrm::LoadCurrentUser(const CSysUserPrm& users, std::uint8_t* systemRecord)
{
    CSysPrmRW system(systemRecord, nullptr);
    // When the startup-user parameter is 1, current user 1 is forced before the slot is read.
    if (system.Get(SysPrmAddress(kSysStartupUser)) == 1) {
        (void)SetPrmWithFlags(system, SysPrmAddress(kSysCurrentUser), 1, 0);
    }
    // An out-of-range current user leaves the existing image untouched.
    if (const std::uint8_t* slot = users.GetUserSlot(system.Get(SysPrmAddress(kSysCurrentUser)))) {
        std::memcpy(m_image.data(), slot, kUserImageSize);
    }
}

bool CSysUserPrmManager::StoreUserAndSave(int slot, const std::uint8_t* image)
{
    // The slot and image are checked first, so a refusal happens before anything is copied.
    if (m_users->GetUserSlot(slot) == nullptr || image == nullptr) {
        return false;
    }
    (void)m_users->StoreUser(slot, image, false);
    // The save goes to the command task, whose packets run at once: the
    // record is in flash when this returns.
    ViaTaskPacket<CSysUserPrm, bool> save(m_users, &CSysUserPrm::SaveUserRecordPacket);
    return RunForTask(FindRtmTask(kCommandTask), save) != 0;
}
