/*
 * Reads and writes projects by handing the stream and this object to the project reader or writer.
 * Snapshot copies the console and PM-unit images and both port blocks out. Apply loads the
 * sections a read selected back through the live stores. Port blocks loaded during a read stay
 * pending and take effect only when the whole read returns 0.
 */
#include "app/CEmuProjectService.h"

#include "app/CModelInfo.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/project/CDataProj.h"
#include "console/stage/CZiraInfoPrms.h"

#include <cstring>

std::int32_t CEmuProjectService::WriteProject(CDataStreamRW& stream)
{
    project::CDataWriteProj writer(stream, *this);
    // The writer's result is returned unchanged.
    return writer.Execute();
}

std::int32_t CEmuProjectService::ReadProject(CDataStreamRW& stream)
{
    // Both ports' pending blocks are cleared first, so a block left by an earlier failed read
    // cannot be applied at the end of this one.
    GetZiraInfo(CZiraInfo::kPortA).ClearPending();
    GetZiraInfo(CZiraInfo::kPortB).ClearPending();
    project::CDataReadProj reader(stream, *this);
    const std::int32_t result = reader.Execute();
    // Only a zero result applies the stored blocks; after any other result they stay pending and
    // unapplied.
    if (result == 0) {
        GetZiraInfo(CZiraInfo::kPortA).ApplyPending();
        GetZiraInfo(CZiraInfo::kPortB).ApplyPending();
    }
    return result;
}

std::string CEmuProjectService::GetModelName() const { return CModelInfoServer::Global().GetModelName(); }

// Only kOnlineStateOnline counts as online; every other state is offline.
bool CEmuProjectService::IsOnline() const { return GetOnlineState() == kOnlineStateOnline; }

void CEmuProjectService::Snapshot(project::SProjectState& state) const
{
    CProjPrm& proj = m_records.Proj();
    // These are fixed-size copies: state.console must hold kConsoleMemorySize bytes and
    // state.pmUnit kPmUnitImageSize bytes.
    std::memcpy(state.console, proj.GetConsoleImage(), project::kConsoleMemorySize);
    std::memcpy(state.pmUnit, proj.GetPmUnitImage(), project::kPmUnitImageSize);
    state.ziraA = GetZiraInfo(CZiraInfo::kPortA).Block();
    state.ziraB = GetZiraInfo(CZiraInfo::kPortB).Block();
}

void CEmuProjectService::Apply(const project::SProjectState& state, const CDataBitMap& sections)
{
    CProjPrm& proj = m_records.Proj();
    // Sections are applied in a fixed order (ports, mix, system, PM unit, network), whatever order
    // their bits were set in.
    if (sections.Test(project::kSectionZira)) {
        // A loaded port block waits until the whole project was read.
        StorePendingZiraPortBlock(CZiraInfo::kPortA, state.ziraA);
        StorePendingZiraPortBlock(CZiraInfo::kPortB, state.ziraB);
    }
    if (sections.Test(project::kSectionMix)) {
        // The scene is copied first: the store takes it over its own image.
        std::vector<std::uint8_t> mix(
            state.console + prm::kImageMixOffset, state.console + prm::kImageMixOffset + prm::kMixSceneSize);
        m_liveMix.LoadImageAndReport(prm::MixSceneSpan(mix.data(), prm::kMixSceneSize));
    }
    if (sections.Test(project::kSectionSystem)) {
        // The system record is loaded straight from the console image at kImageSysOffset, while
        // the monitor record, like the scene, goes through a copy.
        m_systemStores.FromConsole().LoadImage(state.console + prm::kImageSysOffset);
        std::vector<std::uint8_t> extras(
            state.console + prm::kImageMonitorOffset, state.console + prm::kImageMonitorOffset + prm::kSceneExtrasSize);
        m_liveMix.LoadMonitorRecord(prm::SceneExtrasSpan(extras.data(), prm::kSceneExtrasSize));
    }
    if (sections.Test(project::kSectionPmUnit)) {
        // The PM-unit image is written directly into the project record, with no store to report
        // the change.
        std::memcpy(proj.GetPmUnitImage(), state.pmUnit, project::kPmUnitImageSize);
    }
    // No network store binds the block yet: its bytes are taken as they are
    // (the 580-byte block, never the record size of the network layout).
    if (sections.Test(project::kSectionNetwork)) {
        std::memcpy(proj.GetNetRecord(), state.console + prm::kImageNetOffset, prm::kImageNetBlockSize);
    }
}
