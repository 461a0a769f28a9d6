/*
 * Reads and writes projects and moves state between the project records and the live parameter
 * stores. Snapshot fills a project state from the records, both ZIRA port blocks and the current
 * user. Apply loads each section named in the bit map, in a fixed order. The port blocks are only
 * stored as pending, and their input kinds are laid into the mix image, so that the later
 * ApplyPending finds them already in place. Reading goes through ReadProjectApplyingPorts.
 */
#include "app/emu/CEmuProjectService.h"

#include "app/devices/CModelInfo.h"
#include "console/disk/CDiskProjCmd.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmImageDefaults.h"
#include "console/params/PrmNumbers.h"
#include "console/project/CDataProj.h"
#include "console/stage/CZiraInfoPrms.h"

#include <cstring>

namespace {

// Every instance and element of the scene-related system parameters, from
// the loaded system image into the store, clamped, checked and forwarded.
void ApplyScenePrms(CSysPrmRW& store, const std::uint8_t* loaded)
{
    // Each parameter's descriptor gives its instance count, and its count field gives the
    // elements. A parameter without a descriptor is skipped.
    for (int param = prm::kSysFirstScene; param <= prm::kSysLastScene; ++param) {
        int instances = 1;
        const SPrmDesc* first = prm::SysParamDescriptor(param, 0, &instances);
        for (int instance = 0; first != nullptr && instance < instances; ++instance) {
            for (int element = 0; element < first->count; ++element) {
                const prm::Address address = SysPrmAddress(param, instance, element);
                SPrmResolved resolved;
                if (!store.Resolve(address, resolved) || resolved.member == nullptr) {
                    continue;
                }
                // The member's offset in the store record also locates it in the loaded system
                // image, which has the same layout, so loaded + offset reads the same member from
                // the file.
                const auto offset = static_cast<const std::uint8_t*>(resolved.member) - store.GetRecord();
                // Only members inside the system section are read: it spans kImageNetOffset -
                // kImageSysOffset bytes before the network section.
                if (offset < 0 || offset >= prm::kImageNetOffset - prm::kImageSysOffset) {
                    continue;
                }
                (void)SetPrmWithFlags(store, address, GetTypedValue(resolved.desc, loaded + offset),
                                      kPrmFlagClamp | kPrmFlagForward | kPrmFlagCheck);
            }
        }
    }
}

// The user preferences a loaded current user gives the logged-in user, in
// their order (26, which the file carries, where no parameter 32 exists).
constexpr int kUserPrefPrms[] = {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 25};
// The Ui store's logged-in user slot; Apply saves the loaded preferences into this slot.
constexpr prm::Address kLoggedInUser = 0x17000032;
constexpr int kUserBlock = 0x18;

void ApplyUserPrefs(CUsrPrmRW& store, const std::uint8_t* loaded)
{
    for (const int param : kUserPrefPrms) {
        const SPrmDesc* first = prm::UserParamDescriptor(param, 0);
        for (int element = 0; first != nullptr && element < first->count; ++element) {
            // Block 0x18 goes in the top byte, the element in bits 8-15 and the parameter in the
            // low byte. For example, element 2 of parameter 15 gives 0x1800020F.
            const auto address = static_cast<prm::Address>(kUserBlock << 24 | element << 8 | param);
            SPrmResolved resolved;
            if (!store.Resolve(address, resolved) || resolved.member == nullptr) {
                continue;
            }
            const auto offset = static_cast<const std::uint8_t*>(resolved.member) - store.GetImage();
            if (offset < 0 || offset >= project::kUserRecordSize) {
                continue;
            }
            const std::int32_t value = GetTypedValue(resolved.desc, loaded + offset);
            // Values equal to the store's current value are not written again.
            if (value != store.GetResolved(resolved)) {
                (void)store.SetIfInRange(address, value, CUsrPrmRW::kStoreFlags);
            }
        }
    }
}

// The input kinds that the ports' blocks give, into a loaded mix: the ports
// write them after the load (ApplyPending), and found in place there they
// are neither reported twice nor rewritten.
void LayZiraInputKinds(CSceneRW& live, std::uint8_t* mix, const project::SProjectState& state)
{
    // Offsets are taken against the live store's image, which has the same layout as the loaded
    // mix copy.
    const std::uint8_t* image = live.GetImage().data();
    for (const std::int32_t port : {CZiraInfo::kPortA, CZiraInfo::kPortB}) {
        // Each port reads its own block from the loaded state; channels that do not resolve are
        // skipped.
        const SZiraPortBlock& block = port == CZiraInfo::kPortA ? state.ziraA : state.ziraB;
        for (std::int32_t n = 0; n < kZiraPortChannels; ++n) {
            SPrmResolved resolved;
            if (!live.Resolve(ZiraInputKindAddress(port, n), resolved) || resolved.member == nullptr) {
                continue;
            }
            const auto offset = static_cast<const std::uint8_t*>(resolved.member) - image;
            // Only members inside the mix scene's bytes are written into the copy.
            if (offset >= 0 && offset < prm::kMixSceneSize) {
                SetTypedValue(resolved.desc, mix + offset, ZiraInputKind(block, n));
            }
        }
    }
}

} // namespace

std::int32_t CEmuProjectService::WriteProject(CDataStreamRW& stream)
{
    project::CDataWriteProj writer(stream, *this);
    return writer.Execute();
}

std::int32_t CEmuProjectService::ReadProject(CDataStreamRW& stream)
{
    project::CDataReadProj reader(stream, *this);
    return ReadProjectApplyingPorts(reader);
}

std::string CEmuProjectService::GetModelName() const { return CModelInfoServer::Global().GetModelName(); }

bool CEmuProjectService::IsOnline() const { return GetOnlineState() == kOnlineStateOnline; }

void CEmuProjectService::Snapshot(project::SProjectState& state) const
{
    CProjPrm& proj = m_records.Proj();
    std::memcpy(state.console, proj.GetConsoleImage(), project::kConsoleMemorySize);
    std::memcpy(state.pmUnit, proj.GetPmUnitImage(), project::kPmUnitImageSize);
    state.ziraA = GetZiraInfo(CZiraInfo::kPortA).Block();
    state.ziraB = GetZiraInfo(CZiraInfo::kPortB).Block();
    // The logged-in slot is read from the console image copied above. Outside 0 to kUserSlotCount
    // - 1 it means no user, and the user record is zeroed.
    const int loggedIn = state.console[project::kLoggedInUserOffset];
    if (loggedIn >= 0 && loggedIn < prm::kUserSlotCount) {
        std::memcpy(state.user, m_systemStores.CurrentUser().GetImage(), project::kUserRecordSize);
    } else {
        std::memset(state.user, 0, project::kUserRecordSize);
    }
}

// Sections are applied in this order, with the pending port blocks stored before any live store is
// loaded.
void CEmuProjectService::Apply(const project::SProjectState& state, const CDataBitMap& sections)
{
    CProjPrm& proj = m_records.Proj();
    if (sections.Test(project::kSectionZira)) {
        // A loaded port block waits until the whole project was read.
        StorePendingZiraPortBlock(CZiraInfo::kPortA, state.ziraA);
        StorePendingZiraPortBlock(CZiraInfo::kPortB, state.ziraB);
    }
    if (sections.Test(project::kSectionScenes)) {
        // Scene parameters go into the Ui store one at a time with clamp, check and forward, not
        // as a raw image.
        ApplyScenePrms(m_systemStores.Ui(), state.console + prm::kImageSysOffset);
    }
    if (sections.Test(project::kSectionMix)) {
        // The scene is copied first: the store takes it over its own image.
        std::vector<std::uint8_t> mix(
            state.console + prm::kImageMixOffset, state.console + prm::kImageMixOffset + prm::kMixSceneSize);
        // Input kinds are laid in only when the port section is loaded too, because they come from
        // the loaded port blocks.
        if (sections.Test(project::kSectionZira)) {
            LayZiraInputKinds(m_liveMix, mix.data(), state);
        }
        m_liveMix.LoadImageAndReport(prm::MixSceneSpan(mix.data(), prm::kMixSceneSize));
    }
    if (sections.Test(project::kSectionSystem)) {
        // The from-console store takes the system image whole; then the live mix gets the monitor
        // record from its own copy.
        m_systemStores.FromConsole().LoadImage(state.console + prm::kImageSysOffset);
        std::vector<std::uint8_t> extras(
            state.console + prm::kImageMonitorOffset, state.console + prm::kImageMonitorOffset + prm::kSceneExtrasSize);
        m_liveMix.LoadMonitorRecord(prm::SceneExtrasSpan(extras.data(), prm::kSceneExtrasSize));
    }
    if (sections.Test(project::kSectionUser)) {
        CUsrPrmRW& user = m_systemStores.CurrentUser();
        ApplyUserPrefs(user, state.user);
        // The current user, with its preferences now loaded, is saved to the user records at the
        // logged-in slot from the Ui store, but only when that slot is valid.
        const std::int32_t slot = m_systemStores.Ui().Get(kLoggedInUser);
        if (slot >= 0 && slot < prm::kUserSlotCount) {
            (void)m_records.Users().StoreUser(slot, user.GetImage(), true);
        }
    }
    if (sections.Test(project::kSectionPmUnit)) {
        // The PM unit image is copied raw into the project record, with no parameter checks.
        std::memcpy(proj.GetPmUnitImage(), state.pmUnit, project::kPmUnitImageSize);
    }
    // The network store takes the whole 580-byte section and its listeners re-read.
    if (sections.Test(project::kSectionNetwork)) {
        m_systemStores.Net().LoadImage(state.console + prm::kImageNetOffset);
    }
}
