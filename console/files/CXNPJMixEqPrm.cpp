#include "console/files/CXNPJMixEqPrm.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Lays the defaults of the EQ's own first band section (its own and its
// converter's) into the band being read, and nothing else: the band read
// goes to the buffer, not to the console. When the first band's converter
// keeps its defaults in the record they are laid once, into the band, and
// every band takes a copy: a band read whole then needs none. (The first
// band's own defaults are laid into it once either way; laying them again
// for every band changed nothing.)
class CBandDefaults : public CXNPJConv {
public:
    CBandDefaults(CXNPJRecordPrm& first, CXNPJRecordPrm& band) : m_first(first)
    {
        const CXNPJConv* converter = first.GetConverter();
        m_laidOnce = converter == nullptr || converter->DefaultsStayInRecord();
        if (m_laidOnce) {
            band.SetDefaults();
            Lay(band);
            m_laid.assign(band.GetRecord(), band.GetRecord() + band.GetRecordSize());
        }
    }
    void Defaults(CXNPJPrm& section) override
    {
        auto& band = static_cast<CXNPJRecordPrm&>(section);
        if (m_laidOnce) {
            std::copy(m_laid.begin(), m_laid.end(), band.GetRecord());
        } else {
            Lay(band);
        }
    }
    [[nodiscard]] bool DefaultsStayInRecord() const noexcept override { return m_laidOnce; }
    void Export(CXNPJPrm& /*section*/) override {}
    void Import(CXNPJPrm& /*section*/) override {}

private:
    void Lay(CXNPJRecordPrm& band)
    {
        m_first.SetDefaults();
        std::copy_n(m_first.GetRecord(), band.GetRecordSize(), band.GetRecord());
        if (CXNPJConv* converter = m_first.GetConverter()) {
            converter->Defaults(band);
        }
    }

    CXNPJRecordPrm& m_first;
    bool m_laidOnce = false;
    std::vector<std::uint8_t> m_laid;
};

CXNPJRecordPrm* BandRecord(CXNPJPrm* band) { return band != nullptr ? band->AsRecord() : nullptr; }

} // namespace

void CXNPJMixEqPrm::SetDefaults()
{
    m_stored.clear();
    m_bandsRead = 0;
    SetReadCounts(0, 0);
}

std::int32_t CXNPJMixEqPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    SetDefaults();
    // A count that cannot be read leaves the chunk in error: the common
    // record then reports itself absent and the chain judges that.
    std::uint16_t stored = 0;
    (void)chunk.ReadU16BE(stored);
    SetReadCounts(stored, 0);
    const std::int32_t result = ReadLeads(chunk);
    if (result != kReadDone || stored == 0) {
        return result;
    }
    return ReadBands(chunk, stored);
}

std::int32_t CXNPJMixEqPrm::ReadBands(CXNPJDataStreamChunk& chunk, std::uint16_t stored)
{
    CXNPJRecordPrm* first = BandRecord(GetChild(0));
    if (first == nullptr) {
        return kReadDone;
    }
    // A band of the shape of the EQ's own, read over their defaults; made
    // once, for every read.
    m_bandSize = first->GetRecordSize();
    if (m_band == nullptr || m_bandShape != first) {
        m_band = std::make_unique<CXNPJRecordPrm>(this, GetItemTag(), *first);
        m_bandShape = first;
    }
    CXNPJRecordPrm& band = *m_band;
    CBandDefaults defaults(*first, band);
    band.SetConverter(&defaults);
    const std::int32_t result = ReadStoredBands(chunk, stored, band);
    band.SetConverter(nullptr);
    return result;
}

std::int32_t CXNPJMixEqPrm::ReadStoredBands(CXNPJDataStreamChunk& chunk, std::uint16_t stored, CXNPJRecordPrm& band)
{
    for (std::int32_t i = 0; i < stored; ++i) {
        const std::int32_t result = ReadChildOnce(&band, chunk);
        if (result != kReadDone) {
            return result;
        }
        if (!band.WasRead()) {
            // Forgiven: the search stands at the chunk's end, so every later
            // band is absent too.
            break;
        }
        m_stored.insert(m_stored.end(), band.GetRecord(), band.GetRecord() + m_bandSize);
        SetReadCounts(stored, ++m_bandsRead);
    }
    return kReadDone;
}

const std::uint8_t* CXNPJMixEqPrm::GetStoredBand(std::int32_t index) const noexcept
{
    const bool stored = index >= 0 && index < m_bandsRead && index < GetStoredCount();
    return stored ? m_stored.data() + static_cast<std::size_t>(index) * m_bandSize : nullptr;
}

void CXNPJMixEqPrm::ImportRecord()
{
    const std::int32_t count = GetChildCount();
    if (GetStoredCount() == 0 || GetStoredCount() != count || m_bandsRead != count) {
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        CXNPJRecordPrm* band = BandRecord(GetChild(i));
        if (band == nullptr || band->GetRecordSize() != m_bandSize) {
            continue;
        }
        std::copy_n(GetStoredBand(i), m_bandSize, band->GetRecord());
        band->RunImport();
    }
}
