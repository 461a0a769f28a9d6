/*
 * Classifies a parameter address for the recall filters and answers whether a fade must leave it
 * alone. Build resets the object, then tests the block against the section kinds, the CH block,
 * MAIN C and the element kinds, in that order. It records the per-scene map byte and bit, the
 * global switch and, for strips, the category switch and flags. Switch addresses are resolved once
 * in the head system store, and IsExcludedFromFade reads their live values on every call.
 */
#include "console/scene/CSceneFilterInfo.h"

#include "console/params/CSysPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/scene/SceneGlobalScope.h"

namespace {

// The per-scene map, global switch and bit of an element kind.
struct SElementKind {
    int block;
    int map;
    int global; // scope parameter, -1 none
    bool strip; // MAIN, AUX, MTX, MAIN C: bus categories
};

// MAIN, AUX and MTX strips also get a bus category; the other kinds get only a map bit and a
// global switch.
constexpr SElementKind kElementKinds[] = {
    {prm::kBlockAux, SSceneInfo::kMapAux, scene::kScopeAux, true},
    {prm::kBlockMain, SSceneInfo::kMapMain, scene::kScopeMain, true},
    {prm::kBlockMtx, SSceneInfo::kMapMtx, scene::kScopeMtx, true},
    {prm::kBlockMuteGrp, SSceneInfo::kMapMuteGrp, scene::kScopeMuteGrp, false},
    {prm::kBlockDca, SSceneInfo::kMapDca, scene::kScopeDca, false},
    {prm::kBlockFx, SSceneInfo::kMapFx, scene::kScopeFx, false},
    {prm::kBlockGeq, SSceneInfo::kMapGeq, scene::kScopeGeq, false},
    {prm::kBlockExtIns, SSceneInfo::kMapExtIns, scene::kScopeExtIns, false},
};

// Blocks tested by a section bit, with their global switch (-1 none).
struct SSectionKind {
    int block;
    int bit;
    int global;
};

// These blocks are tested by one bit of the section map rather than per element.
constexpr SSectionKind kSectionKinds[] = {
    {prm::kBlockInPatch, SSceneInfo::kSectionInPatch, scene::kScopeInPatch},
    {prm::kBlockTalkback, SSceneInfo::kSectionTalkbackOsc, -1},
    {prm::kBlockOsc, SSceneInfo::kSectionOsc, -1},
    {prm::kBlockOutPatch, SSceneInfo::kSectionOutPatch, scene::kScopeOutPatch},
    {prm::kBlockMemRec, SSceneInfo::kSectionMemRec, -1},
};


} // namespace

void CSceneFilterInfo::SetGlobal(int param, int element)
{
    // False when there is no system store or the address does not resolve; such a switch then
    // never excludes anything.
    m_hasGlobal = m_sys != nullptr && m_sys->Resolve(scene::GlobalScopeAddress(param, element), m_global);
}

void CSceneFilterInfo::SetCategory(int param, int element)
{
    m_hasCategory = m_sys != nullptr && m_sys->Resolve(scene::GlobalScopeAddress(param, element), m_category);
}

void CSceneFilterInfo::SetStripCategory(int param, int parameter, bool channel)
{
    // The first row whose range holds the parameter wins. A parameter in no row gets no category
    // and no flags. Example: CH parameter 9 matches the row for 9 with element 8, giving category
    // element 8 and kFlagPan.
    for (const scene::SFilterCategory& row : channel ? scene::ChFilterCategories() : scene::BusFilterCategories()) {
        if (parameter >= row.first && parameter <= row.last) {
            SetCategory(param, row.element);
            m_flags |= row.flags;
            return;
        }
    }
}

int CSceneFilterInfo::Build(prm::Address address)
{
    *this = CSceneFilterInfo();
    m_sys = CPrmSysPrmRW::Stores().Head();
    const int block = prm::BlockOf(address);
    const int n = prm::IndexOf(address);
    const int parameter = prm::ParamOf(address);
    m_element = n;
    for (const SSectionKind& kind : kSectionKinds) {
        if (kind.block == block) {
            SetTest(SSceneInfo::kMapSection, kind.bit);
            if (kind.global >= 0) {
                SetGlobal(kind.global, 0);
            }
            // Section blocks get no category switch and no flags.
            return m_flags;
        }
    }
    if (block == prm::kBlockCh) {
        SetTest(SSceneInfo::kMapCh, n);
        SetGlobal(scene::kScopeCh, n);
        SetStripCategory(scene::kScopeChCategory, parameter, true);
        return m_flags;
    }
    if (block == prm::kBlockMainC) {
        // MAIN C shares the MAIN map byte, at its own bit.
        SetTest(SSceneInfo::kMapMain, SSceneInfo::kMainCBit);
        SetGlobal(scene::kScopeMainC, 0);
        SetStripCategory(scene::kScopeBusCategory, parameter, false);
        return m_flags;
    }
    for (const SElementKind& kind : kElementKinds) {
        if (kind.block != block) {
            continue;
        }
        SetTest(kind.map, n);
        // The rack switches have one element each: only unit 0 resolves.
        SetGlobal(kind.global, n);
        if (kind.strip) {
            SetStripCategory(scene::kScopeBusCategory, parameter, false);
        } else if (block == prm::kBlockDca && parameter == prm::kDcaLevel) {
            m_flags |= kFlagLevel;
        }
        return m_flags;
    }
    // For an unknown block m_map stays -1, so the per-scene test never excludes it.
    m_element = -1;
    return m_flags;
}

bool CSceneFilterInfo::IsExcludedFromFade(const SSceneInfo& scene) const
{
    // Example: CH 5 tests bit 5 of byte 6. The map only counts while the scene's recall filter
    // flag is on.
    if (scene.Has(SSceneInfo::kFlagRecallFilter) && m_map >= 0 && scene.TestBit(m_map, m_bit)) {
        return true;
    }
    if ((m_flags & kFlagPan) != 0 && !scene.Has(SSceneInfo::kFlagPanFade)) {
        return true;
    }
    // m_sys is non-null whenever m_hasGlobal is set, because SetGlobal sets the flag only after
    // resolving through m_sys.
    if (m_hasGlobal && m_sys->GetResolved(m_global) != 0) {
        return true;
    }
    // The same holds for the category switch.
    return m_hasCategory && m_sys->GetResolved(m_category) != 0;
}
