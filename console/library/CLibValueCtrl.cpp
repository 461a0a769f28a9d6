#include "console/library/CLibValueCtrl.h"

#include "console/library/LibTarget.h"
#include "console/params/CSceneRW.h"
#include "console/params/PrmDescriptors.h"

void CLibValueCtrl::Visit(const SPrmDesc* desc, void* member, int param, int element)
{
    if (desc == nullptr || member == nullptr || (m_skip != nullptr && m_skip(param))) {
        return;
    }
    VisitValue(desc, member, param, element);
}

void CLibValueCtrlInit::VisitValue(const SPrmDesc* desc, void* member, int /*param*/, int /*element*/)
{
    if (m_bigEndian) {
        (void)SetTypedValueBE(desc, member, desc->defaultValue);
    } else {
        SetTypedValue(desc, member, desc->defaultValue);
    }
}

void CLibValueCtrlConvEndian::VisitValue(const SPrmDesc* desc, void* member, int /*param*/, int /*element*/)
{
    (void)SetTypedValueBE(desc, member, GetTypedValue(desc, member));
}

// ---- strips ---------------------------------------------------------------------------

prm::Address CLibValueCtrlCh::Address(int param, int element) const noexcept
{
    return lib::TargetAddress(m_kind, m_index, param, element);
}

bool CLibValueCtrlCh::TargetHas(int param, int element) const
{
    SPrmResolved resolved;
    return m_store.Resolve(Address(param, element), resolved);
}

void CLibValueCtrlCh::VisitValue(const SPrmDesc* desc, void* member, int param, int element)
{
    SetTypedValue(desc, member, m_store.Get(Address(param, element)));
}

void CLibValueCtrlChWrite::VisitValue(const SPrmDesc* desc, void* member, int param, int element)
{
    (void)SetPrmWithFlags(Store(), Address(param, element), GetTypedValue(desc, member), m_flags);
}

void CLibValueCtrlOutCh::VisitValue(const SPrmDesc* desc, void* member, int param, int element)
{
    if (TargetHas(param, element)) {
        CLibValueCtrlCh::VisitValue(desc, member, param, element);
    } else {
        SetTypedValue(desc, member, desc->defaultValue);
    }
}

void CLibValueCtrlOutChWrite::VisitValue(const SPrmDesc* desc, void* member, int param, int element)
{
    if (TargetHas(param, element)) {
        CLibValueCtrlChWrite::VisitValue(desc, member, param, element);
    }
}

// ---- patches ------------------------------------------------------------------------

prm::Address CLibValueCtrlPatch::Address(int param) const noexcept
{
    return prm::MakeAddress(m_block, m_index, 0, param);
}

void CLibValueCtrlPatch::VisitValue(const SPrmDesc* desc, void* member, int param, int /*element*/)
{
    SetTypedValue(desc, member, m_store.Get(Address(param)));
}

void CLibValueCtrlPatchWrite::VisitValue(const SPrmDesc* desc, void* member, int param, int /*element*/)
{
    (void)SetPrmWithFlags(Store(), Address(param), GetTypedValue(desc, member), kPatchFlags);
}

// ---- element images -------------------------------------------------------------------

void CLibValueCtrlImage::VisitValue(const SPrmDesc* desc, void* member, int param, int element)
{
    const SPrmDesc* own = prm::GetBlockPrmDesc(m_block, param, element);
    const SPrmDesc* first = prm::GetBlockPrmDesc(m_block, param, 0);
    const prm::SPrmRecordLayout* layout = prm::SceneBlockLayout(m_block);
    const int offset = own != nullptr && first != nullptr && layout != nullptr
                           ? prm::PrmFieldOffset(*layout, param, element, first->count)
                           : -1;
    const bool has = offset >= 0 && offset + PrmValueWidth(own) <= static_cast<int>(m_image.size());
    std::uint8_t* place = has ? m_image.data() + offset : nullptr;
    if (m_direction == EDirection::kWrite) {
        if (has) {
            SetTypedValue(own, place, GetTypedValue(desc, member));
        }
    } else {
        SetTypedValue(desc, member, has ? GetTypedValue(own, place) : desc->defaultValue);
    }
}

namespace {

std::span<std::uint8_t> UnitImage(CSceneRW& store, int block, int unit, int size) noexcept
{
    std::uint8_t* element = store.GetElement(block, unit);
    return element != nullptr ? std::span<std::uint8_t>(element, static_cast<std::size_t>(size))
                              : std::span<std::uint8_t>();
}

} // namespace

CLibValueCtrlFx::CLibValueCtrlFx(CSceneRW& store, int unit) noexcept
    : CLibValueCtrlImage(UnitImage(store, prm::kBlockFx, unit, CLibValueCtrlFxWriteBuf::kImageSize), prm::kBlockFx,
                         EDirection::kRead)
{
}

CLibValueCtrlGeq::CLibValueCtrlGeq(CSceneRW& store, int unit) noexcept
    : CLibValueCtrlImage(UnitImage(store, prm::kBlockGeq, unit, CLibValueCtrlGeqWriteBuf::kImageSize), prm::kBlockGeq,
                         EDirection::kRead)
{
}

CLibValueCtrlFxWriteBuf::CLibValueCtrlFxWriteBuf()
    : CLibValueCtrlImage({}, prm::kBlockFx, EDirection::kWrite), m_buffer(kImageSize, 0)
{
    SetImage(m_buffer);
}

CLibValueCtrlGeqWriteBuf::CLibValueCtrlGeqWriteBuf()
    : CLibValueCtrlImage({}, prm::kBlockGeq, EDirection::kWrite), m_buffer(kImageSize, 0)
{
    SetImage(m_buffer);
}
