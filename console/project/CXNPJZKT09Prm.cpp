#include "console/project/CXNPJZKT09Prm.h"

#include "console/files/CXNPJDataStreamChunk.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace project {

namespace {

// The default unit image depends on the tables alone: laid out once and
// copied for every unit a save or load lays from its defaults.
const std::array<std::uint8_t, zkt09::kImageSize>& DefaultUnitImage()
{
    static const std::array<std::uint8_t, zkt09::kImageSize> image = [] {
        std::array<std::uint8_t, zkt09::kImageSize> laid{};
        (void)InitZKT09UnitImage(laid.data(), zkt09::kModeDefault, nullptr);
        return laid;
    }();
    return image;
}

// Turning the image between host and file order only exchanges the bytes of
// its multi-byte values, the same places whatever they hold: the moves are
// found once, by turning an image whose bytes name their own places, and
// replayed for every unit. Each move says from which place a byte comes.
struct SImageMove {
    std::uint16_t to;
    std::uint16_t from;
};

// The moves as runs of values of one width next to each other, each value
// turned around in place; moves of another shape stay moves.
struct SImageTurn {
    struct SRun {
        std::uint16_t at;
        std::uint16_t count;
        std::uint8_t width; // 2 or 4
    };
    std::vector<SRun> runs;
    std::vector<SImageMove> moves; // replayed from a copy when not empty
};

using ImageFrom = std::array<std::uint16_t, zkt09::kImageSize>;

// Whether the moves at place i reverse a value of width bytes.
bool ReversesAt(const ImageFrom& from, std::size_t i, std::size_t width)
{
    if (i + width > from.size()) {
        return false;
    }
    for (std::size_t k = 0; k < width; ++k) {
        if (from[i + k] != i + width - 1 - k) {
            return false;
        }
    }
    return true;
}

SImageTurn FindImageTurn(const ImageFrom& from)
{
    SImageTurn found;
    for (std::size_t i = 0; i < from.size();) {
        if (from[i] == i) {
            ++i;
            continue;
        }
        const std::size_t width = ReversesAt(from, i, 4) ? 4 : ReversesAt(from, i, 2) ? 2 : 0;
        if (width == 0) {
            found.moves.push_back({static_cast<std::uint16_t>(i), from[i]});
            ++i;
            continue;
        }
        SImageTurn::SRun* last = found.runs.empty() ? nullptr : &found.runs.back();
        if (last != nullptr && last->width == width && last->at + std::size_t{last->count} * width == i) {
            ++last->count;
        } else {
            found.runs.push_back({static_cast<std::uint16_t>(i), 1, static_cast<std::uint8_t>(width)});
        }
        i += width;
    }
    return found;
}

const SImageTurn& ImageTurn()
{
    static const SImageTurn turn = [] {
        std::array<std::uint8_t, zkt09::kImageSize> low{};
        std::array<std::uint8_t, zkt09::kImageSize> high{};
        for (std::size_t i = 0; i < low.size(); ++i) {
            low[i] = static_cast<std::uint8_t>(i);
            high[i] = static_cast<std::uint8_t>(i >> 8);
        }
        (void)InitZKT09UnitImage(low.data(), zkt09::kModeFromBE, nullptr);
        (void)InitZKT09UnitImage(high.data(), zkt09::kModeFromBE, nullptr);
        ImageFrom from{};
        for (std::size_t i = 0; i < low.size(); ++i) {
            from[i] = static_cast<std::uint16_t>(low[i] | high[i] << 8);
        }
        return FindImageTurn(from);
    }();
    return turn;
}

} // namespace

void SwapZKT09ImageOrder(std::uint8_t* image)
{
    const SImageTurn& turn = ImageTurn();
    // Moves of another shape read the bytes as they were before any turn.
    std::array<std::uint8_t, zkt09::kImageSize> before;
    if (!turn.moves.empty()) {
        std::memcpy(before.data(), image, before.size());
    }
    for (const SImageTurn::SRun& run : turn.runs) {
        std::uint8_t* value = image + run.at;
        if (run.width == 2) {
            for (std::size_t k = 0; k < run.count; ++k, value += 2) {
                std::uint16_t v = 0;
                std::memcpy(&v, value, 2);
                v = __builtin_bswap16(v);
                std::memcpy(value, &v, 2);
            }
        } else {
            for (std::size_t k = 0; k < run.count; ++k, value += 4) {
                std::uint32_t v = 0;
                std::memcpy(&v, value, 4);
                v = __builtin_bswap32(v);
                std::memcpy(value, &v, 4);
            }
        }
    }
    for (const SImageMove move : turn.moves) {
        image[move.to] = before[move.from];
    }
}

// ---- image parts --------------------------------------------------------------------

std::int32_t CXNPJImagePartPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    const std::uint32_t n = std::min(chunk.GetPayloadSize(), m_size);
    std::vector<std::uint8_t> bytes(n);
    if (n > 0 && chunk.ReadExact(bytes.data(), static_cast<std::int32_t>(n)) != static_cast<std::int32_t>(n)) {
        return chunk.GetResult();
    }
    std::copy(bytes.begin(), bytes.end(), m_part);
    m_complete = n == m_size;
    return kReadDone;
}

bool CXNPJImagePartPrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    const auto n = static_cast<std::int32_t>(m_size);
    return chunk.WriteExact(m_part, n) == n;
}

// ---- the unit record ------------------------------------------------------------------

CXNPJZKT09Prm::CXNPJZKT09Prm(CXNPJPrm* parent, std::uint8_t* image, EMissingPart missing) noexcept
    : CXNPJPrm(parent, "KP9 "), m_image(image), m_missing(missing),
      m_unit(this, "SYS ", m_record.data() + zkt09::kMixPartSize, zkt09::kSystemPartSize),
      m_memory(this, "MIX ", m_record.data(), zkt09::kMixPartSize)
{}

void CXNPJZKT09Prm::SetDefaults() { m_record = DefaultUnitImage(); }

void CXNPJZKT09Prm::SwapRecord() { SwapZKT09ImageOrder(m_record.data()); }

void CXNPJZKT09Prm::ExportRecord() { std::memcpy(m_record.data(), m_image, m_record.size()); }

void CXNPJZKT09Prm::ImportRecord()
{
    if (m_missing == EMissingPart::kDefault || IsComplete()) {
        std::memcpy(m_image, m_record.data(), m_record.size());
    }
}

std::int32_t CXNPJZKT09Prm::ReadUnitPart(CDataStreamRW& stream) { return ReadChild(&m_unit, stream); }

std::int32_t CXNPJZKT09Prm::ReadMemoryPart(CDataStreamRW& stream) { return ReadChild(&m_memory, stream); }

std::int32_t CXNPJZKT09Prm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    chunk.SetMark();
    // A missing part does not stop the other from being read.
    const std::int32_t unit = ReadUnitPart(chunk);
    if (unit < 0) {
        return unit;
    }
    const std::int32_t memory = ReadMemoryPart(chunk);
    if (memory < 0) {
        return memory;
    }
    return unit != kReadDone ? unit : memory;
}

bool CXNPJZKT09Prm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    return WriteChild(&m_unit, chunk) && WriteChild(&m_memory, chunk);
}

// ---- the top section -------------------------------------------------------------------

CXNPJProjZKT09Prm::CXNPJProjZKT09Prm(CXNPJPrm* parent, std::uint8_t* image) noexcept
    : CXNPJContainerPrm(parent, "KP9 "), m_data(this, "DATA", "KP9 ", EXNPJPattern::kNamedGroup),
      m_unit(&m_data, image, CXNPJZKT09Prm::EMissingPart::kKeepImage)
{
    m_data.AddItem(m_unit);
    AddChild(m_data);
}

} // namespace project
