/*
 * Holds the table of the nine recall categories and the checkers that judge a category against one
 * info record in memory. A plain category reads only its mask in the 16-bit value at info bytes
 * 4-5. A category with channel runs also wraps each run in a bit map over the same info bytes, and
 * its state comes from those runs. CUISceneRecallPrm builds one checker per table row, all
 * pointing at one info buffer, so a write through any checker is seen by the others at once and
 * the info must outlive them.
 */
#include "console/screens/scene/SceneRecallPrm.h"

#include <type_traits>

namespace {

using Bits = scene::SSceneChannelBits;

// Rows follow the button order. subCount says how many entries of subs are used: BUS has runs at
// byte 10 (3 bits), 11 (8) and 12 (4). Rows with subCount 0 leave subs zeroed.
constexpr std::array<scene::SSceneCategory, scene::kCategoryCount> kCategories{{
    {"IN", "INPUT", "PATCH", 0x0001, 0, {}},
    {"OUT", "OUTPUT", "PATCH", 0x0200, 0, {}},
    {"PRE", "PREAMP", nullptr, 0x0002, 0, {}},
    {"CH", "CH1-32", nullptr, 0x0004, 1, {Bits{6, 32}}},
    {"BUS", "AUX/MTX", "MAIN", 0x4060, 3, {Bits{10, 3}, Bits{11, 8}, Bits{12, 4}}},
    {"FX", "FX/GEQ", "EXT FX", 0x1C00, 3, {Bits{15, 4}, Bits{16, 4}, Bits{17, 4}}},
    {"GRP", "DCA/MUTE", "GROUP", 0x0180, 2, {Bits{13, 4}, Bits{14, 4}}},
    {"REC", "RECORDER", nullptr, 0x2000, 0, {}},
    {"TB", "TALKBACK", "OSC", 0x0018, 0, {}},
}};

// The value is read low byte first: bytes 0x60, 0x40 give 0x4060, the BUS mask.
std::uint16_t ReadCategoryBits(const std::uint8_t* info)
{
    return static_cast<std::uint16_t>(info[scene::kInfoCategoryBits] | info[scene::kInfoCategoryBits + 1] << 8);
}

// The constructor is chosen by type. The Prm template already carries its mask, so it takes only
// the info. The detail kinds take the row for their mask and runs.
template <class T>
std::unique_ptr<CSceneFltCheckerCate> Make(std::uint8_t* info, const scene::SSceneCategory& row)
{
    if constexpr (std::is_constructible_v<T, std::uint8_t*>) {
        (void)row;
        return std::make_unique<T>(info);
    } else {
        return std::make_unique<T>(info, row);
    }
}

} // namespace

const std::array<scene::SSceneCategory, scene::kCategoryCount>& scene::SceneCategories() noexcept
{
    return kCategories;
}

// Counts set bits over the whole run: 3 of 4 gives part, 4 of 4 all. A run of count 0 gives none,
// because set is 0 before the all test.
int CSceneFltCheckerSub::GetState() const
{
    int set = 0;
    for (int j = 0; j < m_count; ++j) {
        set += TestBit(j) ? 1 : 0;
    }
    if (set == 0) {
        return scene::kStateNone;
    }
    return set == m_count ? scene::kStateAll : scene::kStatePart;
}

// Bit j is bit j%8 of byte j/8, lowest first: j=10 tests 0x04 of byte 1. Indices outside the run
// read as clear.
bool CSceneFltCheckerBitMap::TestBit(int j) const
{
    return j >= 0 && j < GetCount() && (m_bytes[j / 8] & (1u << (j % 8))) != 0;
}

bool CSceneFltCheckerBitMap::SetBit(int j, bool on)
{
    if (j < 0 || j >= GetCount()) {
        return false;
    }
    const auto bit = static_cast<std::uint8_t>(1u << (j % 8));
    m_bytes[j / 8] = static_cast<std::uint8_t>(on ? (m_bytes[j / 8] | bit) : (m_bytes[j / 8] & ~bit));
    return true;
}

// Any overlap counts, so with mask 0x0018 the bit 0x0008 alone already gives all.
int CSceneFltCheckerCate::MaskState() const
{
    return (ReadCategoryBits(m_info) & m_mask) != 0 ? scene::kStateAll : scene::kStateNone;
}

// Bits outside the mask are written back as they were, low byte first.
void CSceneFltCheckerCate::WriteMask(bool on) const
{
    const std::uint16_t bits = ReadCategoryBits(m_info);
    const auto next = static_cast<std::uint16_t>(on ? (bits | m_mask) : (bits & ~m_mask));
    m_info[scene::kInfoCategoryBits] = static_cast<std::uint8_t>(next & 0xFF);
    m_info[scene::kInfoCategoryBits + 1] = static_cast<std::uint8_t>(next >> 8);
}

CSceneFltCheckerCateDetail::CSceneFltCheckerCateDetail(std::uint8_t* info, const scene::SSceneCategory& row)
    : CSceneFltCheckerCate(info, row.mask)
{
    for (int n = 0; n < row.subCount; ++n) {
        const auto& bits = row.subs.at(static_cast<std::size_t>(n));
        m_subs.push_back(std::make_unique<CSceneFltCheckerBitMap>(info + bits.firstByte, bits.count));
    }
}

// A run in part, or runs that disagree (one all, one none), give part. The shared state passes
// only when every run is all or every run is none. With no runs the mask decides.
int CSceneFltCheckerCateDetail::GetState() const
{
    if (m_subs.empty()) {
        return MaskState();
    }
    const int first = m_subs.front()->GetState();
    for (const auto& sub : m_subs) {
        const int state = sub->GetState();
        if (state == scene::kStatePart || state != first) {
            return scene::kStatePart;
        }
    }
    return first;
}

CSceneFltCheckerSub* CSceneFltCheckerCateDetail::GetSub(int n) const
{
    return n >= 0 && n < GetSubCount() ? m_subs[static_cast<std::size_t>(n)].get() : nullptr;
}

// Index i must stay row i. The Prm arguments repeat the rows' masks: 512 is 0x0200, 8192 is 0x2000
// and 24 is 0x0018.
CUISceneRecallPrm::CUISceneRecallPrm(std::uint8_t* info) : m_info(info)
{
    const auto& rows = scene::SceneCategories();
    m_categories = {
        Make<CSceneFltCheckerCatePrm<1ul>>(info, rows[0]),   Make<CSceneFltCheckerCatePrm<512ul>>(info, rows[1]),
        Make<CSceneFltCheckerCatePrm<2ul>>(info, rows[2]),   Make<CSceneFltCheckerCateCh>(info, rows[3]),
        Make<CSceneFltCheckerCateOutCh>(info, rows[4]),      Make<CSceneFltCheckerCateFx>(info, rows[5]),
        Make<CSceneFltCheckerCateGrp>(info, rows[6]),        Make<CSceneFltCheckerCatePrm<8192ul>>(info, rows[7]),
        Make<CSceneFltCheckerCatePrm<24ul>>(info, rows[8]),
    };
}

// Out-of-range categories read as none instead of reaching the throwing at() in Category.
int CUISceneRecallPrm::GetState(int category) const
{
    return category >= 0 && category < scene::kCategoryCount ? Category(category).GetState() : scene::kStateNone;
}
