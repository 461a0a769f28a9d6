/*
 * Maps each strip kind to its row in the target-kind table. That row supplies the count, block,
 * link and meter data, the assignment parameters and the flags of every CTargetCh query. Set and
 * SetSilent both go through Assign: Validate must accept the pair unchanged, and the pair must
 * differ from the current one. The flat-number ranges convert between strips and strip numbers.
 * The name, colour and link queries read the current parameter store.
 */
#include "console/params/CTargetCh.h"

#include "console/params/CPrmRW.h"
#include "console/params/CTargetChTable.h"
#include "console/runtime/CDataStream.h"

#include <algorithm>
#include <array>

namespace {

const prm::STargetKindRow* RowOf(int kind) noexcept
{
    const auto rows = prm::TargetKindTable();
    // Any kind outside the table, including none (-1), yields null. Every caller treats null as an
    // invalid kind.
    return kind >= 0 && kind < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(kind)] : nullptr;
}

// Flat strip numbers.
constexpr std::array<CTargetCh::SNumberRange, 6> kFlatRanges{{
    {0, CTargetCh::kCh, 32},
    {32, CTargetCh::kMain, 2},
    {34, CTargetCh::kAux, 8},
    {50, CTargetCh::kMtx, 4},
    {55, CTargetCh::kMainC, 1},
    {42, CTargetCh::kAux, 8}, // a second range for the AUX strips, read only
}};

// Parameter 3 of the lead strip of the pair, as the current store holds it.
bool ReadLinkFlag(int kind, int index)
{
    const prm::STargetKindRow* row = RowOf(kind);
    if (row == nullptr || !row->hasLink) {
        return false;
    }
    // MAIN counts as linked even though it has no link parameter to read.
    if (kind == CTargetCh::kMain) {
        return true;
    }
    const CTargetCh strip(kind, index);
    // The link flag belongs to the even member of the pair; index 5 reads the flag of strip 4.
    return GetCurrentPrmRW().Get(strip.MakePrmAddress(index & ~1, 3, 0)) != 0;
}

} // namespace

int CTargetCh::CountOfKind(int kind) noexcept
{
    const prm::STargetKindRow* row = RowOf(kind);
    return row != nullptr ? row->count : 0;
}

int CTargetCh::BlockOfKind(int kind) noexcept
{
    const prm::STargetKindRow* row = RowOf(kind);
    return row != nullptr ? row->block : 0;
}

bool CTargetCh::IsOutputKindOf(int kind) noexcept
{
    const prm::STargetKindRow* row = RowOf(kind);
    return row != nullptr && row->output;
}

int CTargetCh::ColorOfValue(std::int32_t value) noexcept
{
    const auto colors = prm::TargetColorTable();
    return value >= 0 && value < static_cast<std::int32_t>(colors.size()) ? colors[static_cast<std::size_t>(value)]
                                                                          : colors[0];
}

bool CTargetCh::Validate(int& kind, int& index) const
{
    const int oldKind = kind;
    const int oldIndex = index;
    if (RowOf(kind) == nullptr) {
        kind = kNone;
        index = -1;
    } else {
        // Only the index is clamped. For a kind with count n, index n + 8 becomes n - 1 and the
        // result is false.
        index = std::clamp(index, 0, CountOfKind(kind) - 1);
    }
    return kind == oldKind && index == oldIndex;
}

bool CTargetCh::Assign(int kind, int index, bool tell)
{
    int k = kind;
    int i = index;
    // A pair that Validate would alter is rejected, not clamped and stored.
    if (!Validate(k, i) || Equals(k, i)) {
        return false;
    }
    // Computed before the store, so it compares against the previous kind.
    const bool kindChanged = k != m_kind;
    m_kind = k;
    m_index = i;
    if (tell) {
        OnChanged();
        if (kindChanged) {
            OnKindChanged();
        }
    }
    return true;
}

bool CTargetCh::Set(int kind, int index) { return Assign(kind, index, true); }

bool CTargetCh::SetSilent(int kind, int index) { return Assign(kind, index, false); }

bool CTargetCh::Clear()
{
    if (m_kind == kNone) {
        return false;
    }
    m_kind = kNone;
    // This is the reverse of Assign's order: the kind notice comes before the change notice.
    // m_index is kept.
    OnKindChanged();
    OnChanged();
    return true;
}

bool CTargetCh::ClearSilent()
{
    if (m_kind == kNone) {
        return false;
    }
    m_kind = kNone;
    return true;
}

bool CTargetCh::Load(CDataStream& stream, bool silent)
{
    std::array<std::uint8_t, 2> bytes{};
    if (!stream.ReadAll(bytes.data(), static_cast<std::int32_t>(bytes.size()))) {
        return false;
    }
    // Each byte is sign-extended, so 0xFF reads as -1. A pair of 0xFF, 0xFF becomes none, -1,
    // which Validate accepts.
    const int kind = static_cast<std::int8_t>(bytes[0]);
    const int index = static_cast<std::int8_t>(bytes[1]);
    return silent ? SetSilent(kind, index) : Set(kind, index);
}

std::string CTargetCh::GetNumberText() const
{
    switch (m_kind) {
    case kNone:
        return {};
    case kMainC:
        return "C";
    case kMain:
        return m_index == 0 ? "L" : (m_index == 1 ? "R" : "?");
    default:
        // Other kinds give the 1-based number; for example, AUX index 0 gives "1".
        return RowOf(m_kind) != nullptr ? std::to_string(m_index + 1) : std::string{};
    }
}

std::string CTargetCh::GetName() const
{
    const prm::STargetKindRow* row = RowOf(m_kind);
    if (row == nullptr) {
        return {};
    }
    std::string name = row->text;
    if (m_kind == kMain || m_kind == kMainC) {
        // The blank separates the kind text from "L", "R" or "C" for the MAIN kinds.
        name += ' ';
    }
    return name + GetNumberText();
}

prm::Address CTargetCh::MakePrmAddress(int index, int param, int sub) const
{
    const prm::STargetKindRow* row = RowOf(m_kind);
    if (row == nullptr) {
        return 0;
    }
    // MAIN C always uses element 0, whatever index is passed in.
    return prm::MakeAddress(row->block, m_kind == kMainC ? 0 : index, sub, param);
}

prm::Address CTargetCh::GetGroupAssignAddress(int groupKind, int groupIndex, bool lead) const
{
    const prm::STargetKindRow* row = RowOf(m_kind);
    if (row == nullptr || (groupKind != kDca && groupKind != kMute)) {
        return 0;
    }
    const int param = groupKind == kDca ? row->dcaAssignParam : row->muteAssignParam;
    if (param < 0) {
        return 0;
    }
    int sub = 0;
    if (m_kind == kCh || m_kind == kAux || m_kind == kMtx) {
        // The address lives in the group's block. The group is the element and the strip index is
        // the sub-index. With lead set on a linked pair, CH 7 uses sub 6. MAIN kinds keep sub 0.
        sub = lead && IsStereoLinked() ? (m_index & ~1) : m_index;
    }
    return prm::MakeAddress(BlockOfKind(groupKind), groupIndex, sub, param);
}

bool CTargetCh::IsOutputKind() const { return IsOutputKindOf(m_kind); }

bool CTargetCh::IsStereoLinked() const { return ReadLinkFlag(m_kind, m_index); }

int CTargetCh::GetLeadIndex() const { return IsStereoLinked() ? (m_index & ~1) : m_index; }

std::uint32_t CTargetCh::GetKindFlags() const
{
    const prm::STargetKindRow* row = RowOf(m_kind);
    if (row == nullptr) {
        return 0;
    }
    // The balance bit survives only for linked strips.
    return IsStereoLinked() ? row->flags : (row->flags & ~kFlagBalance);
}

std::uint32_t CTargetCh::GetSectionMask() const
{
    const prm::STargetKindRow* row = RowOf(m_kind);
    return row != nullptr ? row->sectionMask : 0;
}

int CTargetCh::GetMeterIndex() const
{
    const prm::STargetKindRow* row = RowOf(m_kind);
    if (row == nullptr || row->meterBase < 0) {
        return -1;
    }
    // MAIN C adds no index to the meter base.
    return row->meterBase + (m_kind == kMainC ? 0 : m_index);
}

int CTargetCh::GetStripColor() const { return ColorOfValue(GetCurrentPrmRW().Get(PrmAddress(1))); }

int CTargetCh::GetFlatStrip() const
{
    // The first range with a matching kind wins. AUX 3 gives 34 + 3 = 37, so the second AUX range
    // at 42 is never returned here.
    for (const SNumberRange& r : kFlatRanges) {
        if (r.kind == m_kind && m_index >= 0 && m_index < r.count) {
            return r.first + m_index;
        }
    }
    return -1;
}

CTargetCh CTargetCh::FromNumberRanges(std::span<const SNumberRange> ranges, int number) noexcept
{
    // The first range holding the number wins. For example, 45 gives AUX 3, while 54 falls in the
    // gap between the MTX range and MAIN C and gives none.
    for (const SNumberRange& r : ranges) {
        if (number >= r.first && number < r.first + r.count) {
            return CTargetCh(r.kind, number - r.first);
        }
    }
    return CTargetCh(kNone, -1);
}

CTargetCh CTargetCh::FromFlatStrip(int number) noexcept { return FromNumberRanges(kFlatRanges, number); }

CTargetCh CTargetCh::ToggleForKey(const CTargetCh& current, int kind, int index) noexcept
{
    if (kind == kMain) {
        // The MAIN key steps through MAIN L, MAIN R, MAIN C and none; from any other selection it
        // starts at MAIN L.
        if (current.Equals(kMain, 0)) {
            return CTargetCh(kMain, 1);
        }
        if (current.Equals(kMain, 1)) {
            return CTargetCh(kMainC, 0);
        }
        if (current.GetKind() == kMainC) {
            return CTargetCh(kNone, -1);
        }
        return CTargetCh(kMain, 0);
    }
    if (current.Equals(kind, index)) {
        return CTargetCh(kNone, -1);
    }
    return CTargetCh(kind, index);
}

bool CTargetCh::ReadStripName(int kind, int index, std::string& name)
{
    name.clear();
    const CTargetCh strip(kind, index);
    if (!strip.IsValid()) {
        return false;
    }
    CPrmRW& store = GetCurrentPrmRW();
    for (int k = 0; k < kNameLength; ++k) {
        const std::int32_t c = store.Get(strip.PrmAddress(0, k));
        // A zero value ends the name early, before the trailing-blank trim.
        if (c == 0) {
            break;
        }
        name += static_cast<char>(c);
    }
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return true;
}

bool CTargetCh::WriteStripName(int kind, int index, const std::string& name)
{
    const CTargetCh strip(kind, index);
    // Writing needs the flag-capable store. If the current store is not one, nothing is written
    // and the result is false.
    auto* store = dynamic_cast<CPrmFlagRW*>(&GetCurrentPrmRW());
    if (!strip.IsValid() || store == nullptr) {
        return false;
    }
    bool ok = true;
    for (int k = 0; k < kNameLength; ++k) {
        // Positions past the end of the name, or at an embedded NUL, become blanks; characters
        // after the sixth are dropped.
        const char c = k < static_cast<int>(name.size()) && name[static_cast<std::size_t>(k)] != '\0'
                           ? name[static_cast<std::size_t>(k)]
                           : ' ';
        // The unsigned char cast keeps high characters non-negative, and the accumulated ok lets
        // all six writes happen.
        ok = SetPrmWithFlags(*store, strip.PrmAddress(0, k), static_cast<unsigned char>(c), kPrmFlagsAll) && ok;
    }
    return ok;
}
