#include "app/CLinkStores.h"

#include "app/COnlineManager.h"
#include "console/params/CSceneRW.h"
#include "console/stage/CZiraInfoPrms.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "console/stage/CZiraVirtualSplitUnitManager.h"

#include <algorithm>
#include <cstring>


bool CLinkLibraryStandIn::ReadEntry(std::int32_t kind, std::int32_t entry, SLinkEntry& out)
{
    out = SLinkEntry{};
    if (kind != kCurrentMix || entry != 0 || m_current == nullptr) return kind >= 0 && kind < kCurrentMix;
    const prm::MixSceneSpan image = m_current->GetImage();
    out.empty = false;
    out.data.assign(image.begin(), image.end());
    out.data.resize(kMixEntrySize, 0);
    return true;
}

bool CLinkLibraryStandIn::StoreEntry(std::int32_t kind, std::int32_t entry, const SLinkEntry& in)
{
    if (kind != kCurrentMix || entry != 0 || m_liveMix == nullptr || in.empty || in.data.size() != kMixEntrySize) {
        return false;
    }
    // The copy keeps the received bytes apart from the image being replaced.
    std::vector<std::uint8_t> image(in.data.begin(), in.data.begin() + prm::kMixSceneSize);
    m_liveMix->LoadImage(prm::MixSceneSpan(image.data(), prm::kMixSceneSize));
    return true;
}

// Hands every connection state change of the online manager to the virtual unit's manager.
class CEmuUnitStores::COnlineLink : public COnlineListener {
public:
    void OnOnlineStateChanged() override
    {
        const COnlineManager* manager = COnlineManager::Get();
        if (CZiraVirtualSplitUnitManager* units = GetZiraVirtualSplitUnitManager(); units && manager) {
            units->OnOnlineStateChanged(manager->GetState());
        }
    }
};

CEmuUnitStores::CEmuUnitStores() = default;

CEmuUnitStores::~CEmuUnitStores()
{
    m_onlineLink.reset();
    DeleteZiraVirtualSplitUnitManager();
}

void CEmuUnitStores::ResetZiraSplitDevices()
{
    (void)GetZiraSplitDevInfoMemory().CheckRecord();
}

void CEmuUnitStores::RefreshZiraInfo(std::int32_t port) { GetZiraInfo(port).ApplyInputKinds(); }

void CEmuUnitStores::StartVirtualSplitUnitManager()
{
    m_onlineLink.reset();
    CreateZiraVirtualSplitUnitManager();
    m_onlineLink = std::make_unique<COnlineLink>();
}

void CEmuUnitStores::StoreZiraUnitList(std::int32_t port, std::int32_t model, std::span<const std::uint8_t> data,
                                       std::int32_t count)
{
    CZiraSplitDevInfoManager::PostReplaceUnits(GetZiraSplitDevManager(port), model, data, count);
}

std::vector<std::uint8_t> CEmuUnitStores::WireUnitList(std::int32_t port) const
{
    const CZiraSplitUnitInfo& list = GetZiraSplitDevManager(port).GetUnitList();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(list.GetCount()) * kUnitRecord);
    for (std::int32_t n = 0; n < list.GetCount(); ++n) {
        const std::span<std::uint8_t, kUnitRecord> record(out.data() + static_cast<std::size_t>(n) * kUnitRecord,
                                                          kUnitRecord);
        ZiraSplitDevToWire(*list.At(n), record);
    }
    return out;
}

std::vector<std::int32_t> CEmuUnitStores::UnitIds(std::int32_t port) const
{
    const CZiraSplitUnitInfo& list = GetZiraSplitDevManager(port).GetUnitList();
    std::vector<std::int32_t> ids;
    for (std::int32_t n = 0; n < list.GetCount(); ++n) ids.push_back(list.GetIdAt(n));
    return ids;
}
