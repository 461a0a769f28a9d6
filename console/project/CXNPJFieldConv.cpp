/*
 * Moves values between a console's parameter block, kept in host byte order at m_base, and a
 * project file's big-endian records. CXNPJFieldConv describes a record as SField rows, each with a
 * record offset, file width, block offset, rule, parameter, default, block width and alt. MakePlan
 * turns the rows into import and export step lists, joining neighbouring copies into runs.
 * SharedPlan caches each plan under a mutex. On import, values are clamped to the parameters'
 * descriptor ranges, and coded bytes pass through tables built at compile time. The other
 * converters handle delay records, EQ bands staged and taken whole, one-byte element lists, names,
 * bit tables and identifier tables.
 */
#include "console/project/CXNPJFieldConv.h"

#include "console/files/CXNPJBitTablePrm.h"
#include "console/files/CXNPJIdTablePrm.h"
#include "console/files/CXNPJNamePrm.h"
#include "console/params/PrmDescriptors.h"
#include "console/project/XNPJIdCodes.h"
#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace project {

namespace {

using R = EFieldRule;

// The file's ratios x 100 of the ratio indexes 0 to 13 (13: infinity).
constexpr std::array<std::int32_t, 14> kRatios = {
    100, 112, 125, 140, 160, 180, 200, 250, 320, 400, 560, 800, 1600, -32768};
// Indexed by the block's value. Export reads entry v; import searches for the file byte and takes
// its position, falling back to 4.
constexpr std::array<std::int32_t, 5> kMeterPeaks = {1, 5, 6, 7, 8};
// Block value 0 to 5 gives the file code, so block 1 writes 2, and file code 1 reads back as block
// 3.
constexpr std::array<std::int32_t, 6> kConfModes = {0, 2, 3, 1, 4, 5};
// Block 0 to 7 gives the file byte. Import inverts it, so file 7 gives block 1 and file 1 to 6
// give block u + 1.
constexpr std::array<std::int32_t, 8> kUiOrders = {0, 7, 1, 2, 3, 4, 5, 6};
// Export writes entry v (v clamped to 0..6); import picks the index through BaudIndex.
constexpr std::array<std::int32_t, 7> kBaudRates = {4800, 9600, 14400, 31250, 38400, 57600, 115200};
// Byte 255 marks "none". It stands for UI order -1 in the block, a set none flag and a linked
// recorder.
constexpr std::int32_t kNone = 255;

// The highest standard rate that does not exceed the file's (index 0 below 9600).
std::int32_t BaudIndex(std::int32_t rate)
{
    // Example: 20000 stops at index 2 (14400), 9000 stays at 0, and 200000 ends at 6.
    std::int32_t index = 0;
    while (index + 1 < static_cast<std::int32_t>(kBaudRates.size())
        && rate >= kBaudRates[static_cast<std::size_t>(index + 1)]) {
        ++index;
    }
    return index;
}

// Block modes 0, 1 and 3 have their own codes, and any other mode writes 0x0200. ImportField
// reverses this from the two file bytes.
constexpr std::int32_t RecorderMode(std::int32_t mode)
{
    switch (mode) {
    case 0: return 0x0000;
    case 1: return 0x0100;
    case 3: return 0x0201;
    default: return 0x0200;
    }
}

// The nearest ratio index from above.
std::int32_t RatioIndex(std::int32_t ratio)
{
    // The sentinel and anything over 1600 are "infinity". Otherwise the loop stops at the first
    // ratio not below the value, so 130 gives index 3 (140) and 1000 gives 12 (1600).
    if (ratio == -32768 || ratio > 1600) {
        return 13;
    }
    std::int32_t index = 0;
    while (index < 12 && ratio > kRatios[static_cast<std::size_t>(index)]) {
        ++index;
    }
    return index;
}

// Linear search. A value not in the table gives the fallback rather than an index.
template <std::size_t N>
constexpr std::int32_t IndexOf(const std::array<std::int32_t, N>& table, std::int32_t value, std::int32_t fallback)
{
    const auto found = std::find(table.begin(), table.end(), value);
    return found != table.end() ? static_cast<std::int32_t>(found - table.begin()) : fallback;
}

// The file value of a rule other than a copy or an identifier, from the
// block's value.
constexpr std::int32_t ExportedValue(R rule, std::int32_t v)
{
    // Examples: send point 2 writes 6; filter -1 writes 7; meter hold 4 writes 0 and 2 writes 3;
    // UI order -1 writes 255. A none flag passes only 255. Rules not listed copy v.
    switch (rule) {
    case R::kZero: return 0;
    case R::kSendPoint: return v >= 1 && v <= 3 ? v + 4 : 0;
    case R::kFilterCode: return v < 0 ? 8 + v : v;
    case R::kRatio: return kRatios[static_cast<std::size_t>(std::clamp(v, 0, 13))];
    case R::kOscMode: return v == 1 ? 2 : v == 2 ? 1 : 0;
    case R::kSampleRate: return v == 1 ? 44100 : 48000;
    case R::kConfMode: return v >= 0 && v <= 5 ? kConfModes[static_cast<std::size_t>(v)] : 0;
    case R::kMeterHold: return v == 4 ? 0 : v + 1;
    case R::kMeterPeak: return v >= 0 && v <= 4 ? kMeterPeaks[static_cast<std::size_t>(v)] : 8;
    case R::kTimes10: return v * 10;
    case R::kUiOrder: return v < 0 ? kNone : v <= 7 ? kUiOrders[static_cast<std::size_t>(v)] : 0;
    case R::kBaudRate: return kBaudRates[static_cast<std::size_t>(std::clamp(v, 0, 6))];
    case R::kNoneFlag: return v == kNone ? kNone : 0;
    case R::kRecorderMode: return RecorderMode(v);
    case R::kRecorderLink: return v == 1 ? kNone : 0;
    default: return v;
    }
}

// The block byte of a rule that takes one file byte and nothing but the
// field's alt and def, from the file byte (u unsigned).
constexpr std::int32_t ImportedByte(R rule, std::int32_t alt, std::int32_t def, std::int32_t u)
{
    // Inverses of ExportedValue where they exist. Send point 5 and 6 give 1 and 2, and any other
    // nonzero byte gives 3. A limit keeps u only up to alt, else def. A filter code keeps only 2
    // or 3, and only when alt is nonzero.
    switch (rule) {
    case R::kZero: return 0;
    case R::kSendPoint: return u == 0 ? 0 : u >= 5 && u <= 6 ? u - 4 : 3;
    case R::kFilterCode: return alt != 0 && (u == 2 || u == 3) ? u : 0;
    case R::kLimit: return u <= alt ? u : def;
    case R::kBool: return u == 1 ? 1 : 0;
    case R::kKeyInKind: return u == 0 || u == 2 ? u : 1;
    case R::kOscMode: return u == 1 ? 2 : u == 2 ? 1 : 0;
    case R::kConfMode: return std::max(IndexOf(kConfModes, u, 0), 0);
    case R::kMeterHold: return u == 0 ? 4 : u >= 1 && u <= 3 ? u - 1 : 1;
    case R::kMeterPeak: return IndexOf(kMeterPeaks, u, 4);
    case R::kUiOrder: return u == kNone ? -1 : u == 7 ? 1 : u >= 1 && u <= 6 ? u + 1 : 0;
    // Rules not handled here give -1, which becomes byte 255 in the tables. Lookups reach those
    // rows only for one-byte fields whose shape came out as kMapByte.
    default: return -1;
    }
}

// Whether a one-byte field of the rule imports and exports through the byte
// tables below: its block byte depends on its file byte and on nothing but
// the rule (and whether alt is 0), and the other way round.
constexpr bool IsByteRule(R rule)
{
    switch (rule) {
    case R::kZero:
    case R::kSendPoint:
    case R::kFilterCode:
    case R::kBool:
    case R::kKeyInKind:
    case R::kOscMode:
    case R::kConfMode:
    case R::kMeterHold:
    case R::kMeterPeak:
    case R::kUiOrder: return true;
    default: return false;
    }
}

// Two tables per rule value up to kRecorderLink, which is the last rule these tables cover.
constexpr std::size_t kRules = static_cast<std::size_t>(R::kRecorderLink) + 1;
using ByteTable = std::array<std::uint8_t, 256>;

// Every byte through every byte rule, laid when the program is built: the
// import's by rule and whether alt is 0, the export's by rule and whether
// the block's byte is signed.
constexpr std::array<ByteTable, 2 * kRules> kImportBytes = [] {
    std::array<ByteTable, 2 * kRules> tables{};
    for (std::size_t rule = 0; rule < kRules; ++rule) {
        for (std::size_t alt = 0; alt < 2; ++alt) {
            for (std::size_t u = 0; u < 256; ++u) {
                tables[2 * rule + alt][u] = static_cast<std::uint8_t>(ImportedByte(
                    static_cast<R>(rule), static_cast<std::int32_t>(alt), 0, static_cast<std::int32_t>(u)));
            }
        }
    }
    return tables;
}();
constexpr std::array<ByteTable, 2 * kRules> kExportBytes = [] {
    std::array<ByteTable, 2 * kRules> tables{};
    for (std::size_t rule = 0; rule < kRules; ++rule) {
        for (std::size_t b = 0; b < 256; ++b) {
            const auto v = static_cast<std::int32_t>(b);
            tables[2 * rule][b] = static_cast<std::uint8_t>(ExportedValue(static_cast<R>(rule), v));
            // The signed row reads the block byte as int8_t. So 0xFF exports as filter code 7 and
            // as UI order 255, where the unsigned row would pass 255 through other arms.
            tables[2 * rule + 1][b] =
                static_cast<std::uint8_t>(ExportedValue(static_cast<R>(rule), static_cast<std::int8_t>(b)));
        }
    }
    return tables;
}();

const ByteTable& ImportBytes(const SField& field) noexcept
{
    // Row 2·rule for alt 0, and the next row for any nonzero alt.
    return kImportBytes[2 * static_cast<std::size_t>(field.rule) + (field.alt != 0 ? 1 : 0)];
}

const ByteTable& ExportBytes(const SField& field) noexcept
{
    // A negative block width means the block's byte is signed, so the signed export row is taken.
    return kExportBytes[2 * static_cast<std::size_t>(field.rule) + (field.imageWidth < 0 ? 1 : 0)];
}

const SPrmDesc* Descriptor(int block, int param, int sub)
{
    // A negative parameter has no descriptor, so the field's value is never clamped.
    if (param < 0) {
        return nullptr;
    }
    return block == prm::kBlockSys ? prm::SysParamDescriptor(param, sub) : prm::GetBlockPrmDesc(block, param, sub);
}

std::int32_t Clamp(std::int32_t value, bool clamped, std::int32_t minimum, std::int32_t maximum)
{
    return clamped ? std::clamp(value, minimum, maximum) : value;
}

std::int32_t Clamp(std::int32_t value, const SPrmDesc* desc)
{
    return desc != nullptr ? Clamp(value, true, desc->minimum, desc->maximum) : value;
}

// The caller must pass a section that really is a record section; nothing is checked.
CXNPJRecordPrm& AsRecord(CXNPJPrm& section) { return static_cast<CXNPJRecordPrm&>(section); }

} // namespace

std::int32_t LoadHost(const std::uint8_t* bytes, int width) noexcept
{
    // The sign of width selects signed reading. Any width other than ±1 and ±2 reads four bytes.
    switch (width) {
    case 1: return bytes[0];
    case -1: return static_cast<std::int8_t>(bytes[0]);
    case 2:
    case -2: {
        std::uint16_t v = 0;
        std::memcpy(&v, bytes, 2);
        return width < 0 ? static_cast<std::int16_t>(v) : v;
    }
    default: {
        std::int32_t v = 0;
        std::memcpy(&v, bytes, 4);
        return v;
    }
    }
}

void StoreHost(std::uint8_t* bytes, int width, std::int32_t value) noexcept
{
    // The sign is ignored; the value is cut to the width's low bytes.
    switch (width < 0 ? -width : width) {
    case 1: bytes[0] = static_cast<std::uint8_t>(value); break;
    case 2: {
        const auto v = static_cast<std::uint16_t>(value);
        std::memcpy(bytes, &v, 2);
        break;
    }
    default: std::memcpy(bytes, &value, 4); break;
    }
}

// ---- CXNPJFieldConv ---------------------------------------------------------

void CXNPJFieldConv::Defaults(CXNPJPrm& section)
{
    // Laid once per converter. A contiguous default image is copied in one go; otherwise each
    // field's default is stored one by one.
    std::uint8_t* record = AsRecord(section).GetRecord();
    if (!m_defaultsLaid) {
        LayDefaults();
    }
    if (!m_defaults.empty()) {
        std::memcpy(record + m_defaultsAt, m_defaults.data(), m_defaults.size());
        return;
    }
    for (const SField& field : m_fields) {
        big_endian::Store(record + field.at, field.width, static_cast<std::uint32_t>(field.def));
    }
}

bool CXNPJFieldConv::DefaultsFillRecord(CXNPJPrm& section)
{
    if (!m_defaultsLaid) {
        LayDefaults();
    }
    // True only when the defaults start at record offset 0 and cover exactly the record's size, so
    // every byte is written.
    return m_defaultsAt == 0 && !m_defaults.empty() && m_defaults.size() == AsRecord(section).GetRecordSize();
}

void CXNPJFieldConv::LayDefaults()
{
    m_defaultsLaid = true;
    m_defaults.clear();
    // The span from the lowest start to the highest end of the positive-width fields. Fields at 0
    // (2 bytes), 2 (1) and 4 (2) give 0 to 6.
    std::size_t from = SIZE_MAX;
    std::size_t to = 0;
    for (const SField& field : m_fields) {
        if (field.width > 0) {
            from = std::min<std::size_t>(from, field.at);
            to = std::max<std::size_t>(to, std::size_t{field.at} + field.width);
        }
    }
    // No field of positive width: no image is kept, and Defaults falls back to the loop.
    if (from >= to) {
        return;
    }
    // Laid in the fields' order, so that a later field wins where two meet,
    // as the field-by-field loop has it.
    std::vector<std::uint8_t> laid(to - from, 0);
    std::vector<bool> covered(to - from, false);
    for (const SField& field : m_fields) {
        if (field.width > 0) {
            big_endian::Store(laid.data() + (field.at - from), field.width, static_cast<std::uint32_t>(field.def));
            std::fill_n(covered.begin() + static_cast<std::ptrdiff_t>(field.at - from), field.width, true);
        }
    }
    // In the span example, byte 3 is uncovered, so m_defaults stays empty.
    if (std::find(covered.begin(), covered.end(), false) != covered.end()) {
        return; // a gap keeps what the record held: field by field then
    }
    m_defaults = std::move(laid);
    m_defaultsAt = from;
}

void CXNPJFieldConv::Export(CXNPJPrm& section)
{
    std::uint8_t* record = AsRecord(section).GetRecord();
    // Plan() supplies the steps. Runs go through ExportRun; any other step is one field through
    // ExportField.
    for (const SStep& step : Plan().exports) {
        if (step.kind == EStep::kField) {
            ExportField(m_fields[step.field], record);
        } else {
            ExportRun(step, record);
        }
    }
}

void CXNPJFieldConv::ExportRun(const SStep& step, std::uint8_t* record) const noexcept
{
    std::uint8_t* to = record + step.at;
    const std::uint8_t* image = m_base + step.from;
    switch (step.kind) {
    case EStep::kBytes: std::memcpy(to, image, step.count); break;
    case EStep::kMapByte: to[0] = ExportBytes(m_fields[step.field])[image[0]]; break;
    // Each element is read in host order and written big-endian, step.count elements in a row.
    case EStep::kSwap16:
        for (std::size_t i = 0; i < step.count; ++i) {
            big_endian::Store(to + 2 * i, 2, static_cast<std::uint32_t>(LoadHost(image + 2 * i, 2)));
        }
        break;
    case EStep::kSwap32:
        for (std::size_t i = 0; i < step.count; ++i) {
            big_endian::Store(to + 4 * i, 4, static_cast<std::uint32_t>(LoadHost(image + 4 * i, 4)));
        }
        break;
    default: break; // the other kinds are the import's
    }
}

void CXNPJFieldConv::ExportField(const SField& field, std::uint8_t* record) const
{
    const std::uint8_t* image = m_base + field.from;
    switch (field.rule) {
    // A constant writes nothing here; its bytes come from Defaults.
    case R::kConst: break;
    case R::kCopy:
        big_endian::Store(
            record + field.at, field.width, static_cast<std::uint32_t>(LoadHost(image, field.imageWidth)));
        break;
    case R::kPortId:
    case R::kPortIdByte: {
        // kPortId reads a signed 2-byte block value, and kPortIdByte one unsigned byte.
        const PortId id = EncodePortId(LoadHost(image, field.rule == R::kPortId ? -2 : 1));
        std::copy(id.begin(), id.end(), record + field.at);
        break;
    }
    case R::kShortId: {
        const ShortId id = EncodeShortId(image[0]);
        std::copy(id.begin(), id.end(), record + field.at);
        break;
    }
    case R::kPatchId:
    case R::kInsertId: {
        const PortId id = field.rule == R::kPatchId ? EncodePatchId(image[0]) : EncodeInsertId(image[0]);
        std::copy(id.begin(), id.end(), record + field.at);
        break;
    }
    // Every other rule is converted by ExportedValue and stored at the field's file width.
    default: big_endian::Store(record + field.at, field.width, ExportValue(field)); break;
    }
}

std::int32_t CXNPJFieldConv::ExportValue(const SField& field) const
{
    return ExportedValue(field.rule, LoadHost(m_base + field.from, field.imageWidth));
}

bool CXNPJFieldConv::KeepsRecord(const SPlan& plan, const std::uint8_t* record) const
{
    // No filter-code field in the plan means the record is always imported.
    if (plan.filterField < 0) {
        return false;
    }
    const SField& field = m_fields[static_cast<std::size_t>(plan.filterField)];
    // The code is the record's byte, so it is read from the file, not from the block.
    const std::int32_t code = record[field.at];
    // A channel filter with code 1 to 3 and a key-in filter with code 1
    // leave the filter as it was.
    return field.alt == 0 ? code >= 1 && code <= 3 : code == 1;
}

void CXNPJFieldConv::CopyField(const SField& field, const SFieldRange& range, const std::uint8_t* value) noexcept
{
    // Read at the file width with the plan's sign, and clamped only when the parameter has a
    // descriptor.
    const std::int32_t v = big_endian::LoadValue(value, field.width, range.isSigned);
    StoreHost(m_base + field.from, field.imageWidth, Clamp(v, range.clamped, range.minimum, range.maximum));
}

namespace {

// A run of n values of one width: each loaded from the file, clamped into
// its range and stored in host order, as a plain copy takes it alone.
template <typename Image, bool kSigned, typename Range>
void ClampRun(std::uint8_t* image, const std::uint8_t* value, const Range* ranges, std::size_t n) noexcept
{
    // kSigned sets how file bytes are read before clamping. In an S8 run, 0xFF is -1, so a range
    // of -10..10 keeps -1 rather than clamping 255 to 10.
    constexpr int kWidth = sizeof(Image);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t v = big_endian::LoadValue(value + kWidth * i, kWidth, kSigned);
        const auto clamped = static_cast<Image>(std::clamp(v, ranges[i].minimum, ranges[i].maximum));
        std::memcpy(image + kWidth * i, &clamped, kWidth);
    }
}

// A run of n values of one width whose ranges take any value: turned around.
template <typename Image>
void SwapRun(std::uint8_t* image, const std::uint8_t* value, std::size_t n) noexcept
{
    // No sign is needed because the range takes every value: the bit pattern is simply reordered.
    constexpr int kWidth = sizeof(Image);
    for (std::size_t i = 0; i < n; ++i) {
        const auto v = static_cast<Image>(big_endian::Load(value + kWidth * i, kWidth));
        std::memcpy(image + kWidth * i, &v, kWidth);
    }
}

} // namespace

void CXNPJFieldConv::Import(CXNPJPrm& section)
{
    const std::uint8_t* record = AsRecord(section).GetRecord();
    const SPlan& plan = Plan();
    // The filter code asks to keep the block, so no field of this record is imported.
    if (KeepsRecord(plan, record)) {
        return;
    }
    // A set "none" flag says only that.
    for (std::size_t i = 0; plan.hasNoneFlag && i < m_fields.size(); ++i) {
        const SField& field = m_fields[i];
        if (field.rule == R::kNoneFlag && record[field.at] != 0) {
            m_base[field.from] = kNone;
            return;
        }
    }
    // The steps in line, the fields on their own through ImportField.
    for (const SStep& step : plan.imports) {
        std::uint8_t* image = m_base + step.from;
        const std::uint8_t* value = record + step.at;
        // AddStep only joins consecutive field indexes, so a run's ranges lie side by side
        // starting at its first field.
        const SFieldRange* ranges = plan.ranges.data() + step.field;
        switch (step.kind) {
        case EStep::kField: ImportField(m_fields[step.field], *ranges, value); break;
        case EStep::kBytes: std::memcpy(image, value, step.count); break;
        case EStep::kSwap16: SwapRun<std::uint16_t>(image, value, step.count); break;
        case EStep::kSwap32: SwapRun<std::uint32_t>(image, value, step.count); break;
        case EStep::kClampU8: ClampRun<std::uint8_t, false>(image, value, ranges, step.count); break;
        case EStep::kClampS8: ClampRun<std::uint8_t, true>(image, value, ranges, step.count); break;
        case EStep::kClampU16: ClampRun<std::uint16_t, false>(image, value, ranges, step.count); break;
        case EStep::kClampS16: ClampRun<std::uint16_t, true>(image, value, ranges, step.count); break;
        case EStep::kClamp32: ClampRun<std::uint32_t, true>(image, value, ranges, step.count); break;
        case EStep::kMapByte: image[0] = ImportBytes(m_fields[step.field])[value[0]]; break;
        case EStep::kLimitByte: {
            const SField& field = m_fields[step.field];
            // The per-field def cannot come from a shared table, so ImportedByte is called
            // directly.
            image[0] = static_cast<std::uint8_t>(ImportedByte(R::kLimit, field.alt, field.def, value[0]));
            break;
        }
        }
    }
}

CXNPJFieldConv::EStep CXNPJFieldConv::ImportShape(const SField& field, const SFieldRange& range) noexcept
{
    // A one-byte field of a byte rule always imports through the table, whatever its block width.
    if (field.width == 1 && IsByteRule(field.rule)) {
        return EStep::kMapByte;
    }
    if (field.width == 1 && field.rule == R::kLimit) {
        return EStep::kLimitByte;
    }
    const EStep shape = ExportShape(field);
    if (shape != EStep::kBytes && shape != EStep::kSwap16 && shape != EStep::kSwap32) {
        return EStep::kField;
    }
    // The values the file can hold at this width, as the copy reads them:
    // a range holding them all cannot change one.
    const int bits = 8 * field.width;
    // For example, an unsigned 1-byte file value spans 0 to 255. A clamped range of 0..100 cannot
    // hold all of them, so the step becomes kClampU8.
    const std::int64_t lowest = bits == 32 ? INT32_MIN : range.isSigned ? -(std::int64_t{1} << (bits - 1)) : 0;
    const std::int64_t highest = bits == 32 ? INT32_MAX
        : range.isSigned                    ? (std::int64_t{1} << (bits - 1)) - 1
                                            : (std::int64_t{1} << bits) - 1;
    // Without a descriptor, or with a range as wide as the width, clamping cannot change a value,
    // so the plain copy or swap stays.
    if (!range.clamped || (range.minimum <= lowest && range.maximum >= highest)) {
        return shape;
    }
    if (bits == 32) {
        return EStep::kClamp32;
    }
    if (bits == 16) {
        return range.isSigned ? EStep::kClampS16 : EStep::kClampU16;
    }
    return range.isSigned ? EStep::kClampS8 : EStep::kClampU8;
}

CXNPJFieldConv::EStep CXNPJFieldConv::ExportShape(const SField& field) noexcept
{
    // A copy between equal widths of 1, 2 or 4 bytes, whatever its sign.
    const int width = field.width;
    // For example, a 2-byte file value against a block width of -2 is still a kSwap16.
    if (field.rule == R::kCopy && (width == 1 || width == 2 || width == 4) && std::abs(field.imageWidth) == width) {
        return width == 1 ? EStep::kBytes : width == 2 ? EStep::kSwap16 : EStep::kSwap32;
    }
    // A byte of a rule whose file value comes from the block's value alone.
    switch (field.rule) {
    case R::kConst:
    case R::kCopy:
    case R::kPortId:
    case R::kPortIdByte:
    case R::kShortId:
    case R::kPatchId:
    case R::kInsertId: return EStep::kField;
    // Any other rule, one byte on both sides, exports through the byte table, including rules that
    // import field by field.
    default: return width == 1 && std::abs(field.imageWidth) == 1 ? EStep::kMapByte : EStep::kField;
    }
}

void CXNPJFieldConv::AddStep(std::vector<SStep>& steps, EStep kind, std::size_t field, const SField& row)
{
    // A field joins the run before it when it is the next row, of the same
    // shape, and follows it in the record and in the block.
    if (kind != EStep::kField && kind != EStep::kMapByte && kind != EStep::kLimitByte && !steps.empty()) {
        SStep& last = steps.back();
        const int size = last.count * row.width;
        // Example: fields 5, 6 and 7 as 2-byte copies at record 10, 12, 14 and block 0, 2, 4
        // become one kSwap16 with a count of 3. The count stops below UINT8_MAX.
        if (last.kind == kind && std::size_t{last.field} + last.count == field && last.count < UINT8_MAX
            && last.at + size == row.at && last.from + size == row.from) {
            ++last.count;
            return;
        }
    }
    steps.push_back({kind, 1, row.at, row.from, static_cast<std::uint16_t>(field)});
}

CXNPJFieldConv::SPlan CXNPJFieldConv::MakePlan(std::span<const SField> fields, int block, int sub)
{
    SPlan plan;
    // plan.ranges holds one entry per field, at the same index, whether or not the field gets an
    // import step.
    plan.ranges.reserve(fields.size());
    plan.imports.reserve(fields.size());
    plan.exports.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const SField& field = fields[i];
        const SPrmDesc* desc = Descriptor(block, field.param, sub);
        SFieldRange range;
        if (desc != nullptr) {
            range.minimum = desc->minimum;
            range.maximum = desc->maximum;
            range.clamped = true;
        }
        // A file value is read as the parameter's range needs it: signed
        // when the range goes below 0 or the block holds a signed value.
        range.isSigned = field.imageWidth < 0 || (desc != nullptr && desc->minimum < 0);
        plan.ranges.push_back(range);
        // Only the first filter-code field is checked by KeepsRecord.
        if (field.rule == R::kFilterCode && plan.filterField < 0) {
            plan.filterField = static_cast<int>(i);
        }
        plan.hasNoneFlag = plan.hasNoneFlag || field.rule == R::kNoneFlag;
        // A constant is laid by the defaults; some fields are never read.
        if (field.rule != R::kConst && field.rule != R::kExportOnly && field.rule != R::kNoneFlag) {
            AddStep(plan.imports, ImportShape(field, range), i, field);
        }
        if (field.rule != R::kConst) {
            AddStep(plan.exports, ExportShape(field), i, field);
        }
    }
    return plan;
}

namespace {

bool SameField(const SField& a, const SField& b) noexcept
{
    // Every member is compared, so a table edited in place gets a new plan.
    return a.at == b.at && a.width == b.width && a.from == b.from && a.rule == b.rule && a.param == b.param
        && a.def == b.def && a.imageWidth == b.imageWidth && a.alt == b.alt;
}

// Where a plan's fields stand, and the block and sub-index they are planned for.
struct SPlanKey {
    // Compared by address only. SharedPlan then checks the stored rows' values.
    const SField* fields;
    std::size_t count;
    int block;
    int sub;
    bool operator==(const SPlanKey&) const = default;
};

struct SPlanKeyHash {
    std::size_t operator()(const SPlanKey& key) const noexcept
    {
        // The address, count, block and sub-index are mixed into one hash.
        const std::size_t place = std::hash<const SField*>{}(key.fields);
        return place ^ (key.count * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::size_t>(key.block) << 40)
            ^ (static_cast<std::size_t>(key.sub) << 20);
    }
};

} // namespace

const CXNPJFieldConv::SPlan& CXNPJFieldConv::SharedPlan(std::span<const SField> fields, int block, int sub)
{
    // Found by where the fields stand, then checked against their values: a
    // table in a place another one held before is planned anew.
    struct SShared {
        std::vector<SField> fields;
        std::unique_ptr<const SPlan> plan;
    };
    // Function-level statics, shared by all converters and kept for the program's life.
    static std::mutex guard;
    static std::unordered_map<SPlanKey, std::vector<SShared>, SPlanKeyHash> plans;
    const std::lock_guard<std::mutex> lock(guard);
    // operator[] creates an empty list for a key seen the first time.
    std::vector<SShared>& found = plans[SPlanKey{fields.data(), fields.size(), block, sub}];
    for (const SShared& shared : found) {
        // The key's count equals the list entries' row count, so the stored copy is never read
        // past its end.
        if (std::equal(fields.begin(), fields.end(), shared.fields.begin(), SameField)) {
            return *shared.plan;
        }
    }
    // Each plan is held by unique_ptr, so a returned reference stays valid when the vector grows.
    found.push_back({std::vector<SField>(fields.begin(), fields.end()),
                     std::make_unique<const SPlan>(MakePlan(fields, block, sub))});
    return *found.back().plan;
}

void CXNPJFieldConv::ImportField(const SField& field, const SFieldRange& range, const std::uint8_t* value)
{
    std::uint8_t* image = m_base + field.from;
    // Both readings are taken up front, since different rules need the unsigned or the signed
    // view.
    const std::int32_t u = big_endian::LoadValue(value, field.width, false);
    const std::int32_t s = big_endian::LoadValue(value, field.width, true);
    switch (field.rule) {
    case R::kCopy: CopyField(field, range, value); break;
    case R::kExportOnly:
    case R::kConst: break;
    // Read signed, so the -32768 sentinel reaches RatioIndex and maps to 13.
    case R::kRatio: image[0] = static_cast<std::uint8_t>(RatioIndex(s)); break;
    case R::kPortId: StoreHost(image, 2, DecodePortId(value)); break;
    case R::kPortIdByte: image[0] = static_cast<std::uint8_t>(DecodePortId(value)); break;
    case R::kShortId: image[0] = static_cast<std::uint8_t>(DecodeShortId(value)); break;
    case R::kPatchId: image[0] = static_cast<std::uint8_t>(DecodePatchId(value)); break;
    case R::kInsertId: image[0] = static_cast<std::uint8_t>(DecodeInsertId(value)); break;
    // Inverse of export: a stored rate below 45000 (44100) is index 1, and anything else is 0.
    case R::kSampleRate: image[0] = u < 45000 ? 1 : 0; break;
    case R::kTimes10:
        // Rounds up for values of 0 or more: 25 gives 3, and 30 gives 3.
        image[0] = static_cast<std::uint8_t>(Clamp((s + 9) / 10, range.clamped, range.minimum, range.maximum));
        break;
    case R::kBaudRate: image[0] = static_cast<std::uint8_t>(BaudIndex(s)); break;
    case R::kNoneFlag: break;
    default: // the rules of one byte, alt and def
        image[0] = static_cast<std::uint8_t>(ImportedByte(field.rule, field.alt, field.def, u));
        break;
    case R::kRecorderMode: {
        const std::int32_t mode = value[0];
        // A file mode 2 whose second byte is 1 is block mode 3, matching RecorderMode's 0x0201.
        image[0] = static_cast<std::uint8_t>(mode == 0 ? 0 : mode == 1 ? 1 : mode == 2 && value[1] == 1 ? 3 : 2);
        break;
    }
    case R::kRecorderLink: {
        // The byte in front of this one is the rate byte.
        const std::uint8_t rate = value[-1];
        // The link is set when the rate byte is 0 to 2, or when both bytes are 255. Export writes
        // 255 back for a set link.
        image[0] = rate <= 2 || (rate == kNone && value[0] == kNone) ? 1 : 0;
        break;
    }
    }
}

void CXNPJDelayConv::Import(CXNPJPrm& section)
{
    auto& record = AsRecord(section);
    // Records no longer than kShortRecord lack the sample count at offset 8, so it is made from
    // the time at offset 4 before the normal import.
    if (record.GetStoredSize() <= kShortRecord) {
        // The samples of a record without them, from the time as stored: in
        // 64 bits, so that no stored time overflows; the import then clamps
        // both as it clamps every value.
        const std::int64_t time = big_endian::LoadValue(record.GetRecord() + 4, 4, true);
        const std::int64_t rate = *m_rate == 1 ? 441 : 480;
        // Example: a stored time of 10000 at block rate 0 gives 10000 · 480 / 10000 = 480 samples.
        const std::int64_t samples = std::clamp<std::int64_t>(time * rate / 10000, INT32_MIN, INT32_MAX);
        big_endian::Store(record.GetRecord() + 8, 4, static_cast<std::int32_t>(samples));
    }
    CXNPJFieldConv::Import(section);
}

void CXNPJEqConv::Defaults(CXNPJPrm& /*section*/)
{
    // The strip's current bands are staged, so a file with no bands, or bad ones, leaves them
    // unchanged.
    std::copy_n(m_bands, m_count * kBandSize, m_staging);
    m_taken = false;
}

void CXNPJEqConv::Import(CXNPJPrm& section)
{
    const auto& list = static_cast<const CXNPJListPrm&>(section);
    // A band the file announced but did not hold (forgiven as absent) keeps
    // the strip's bands whole, as a band count other than the strip's does.
    const bool whole = list.GetStoredCount() == m_count && list.GetReadCount() == m_count;
    m_taken = whole && AreBandsLoadable(m_staging, m_count);
    if (m_taken) {
        std::copy_n(m_staging, m_count * kBandSize, m_bands);
    }
}

bool CXNPJEqConv::AreBandsLoadable(const std::uint8_t* bands, int count)
{
    // band[1] is the type and band + 2 holds a 2-byte gain in host order.
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* band = bands + i * kBandSize;
        const std::uint8_t type = band[1];
        const bool first = i == 0;
        const bool last = i == count - 1;
        // Shapes without gain: types 2 and up for the first band; types other than 0 and 2 for the
        // last; any nonzero type for a middle band.
        const bool shapeWithoutGain = first ? type >= 2 : last ? type != 0 && type != 2 : type != 0;
        // Example: a middle band of type 1 with gain 3 rejects the whole set, and m_taken stays
        // false.
        if (shapeWithoutGain && LoadHost(band + 2, 2) != 0) {
            return false;
        }
    }
    return true;
}

// ---- one byte per element -----------------------------------------------------

void CXNPJElementsConv::Export(CXNPJPrm& section)
{
    std::uint8_t* record = AsRecord(section).GetRecord();
    // Record byte i is the block byte at m_from[i], so the record must hold at least m_from.size()
    // bytes.
    for (std::size_t i = 0; i < m_from.size(); ++i) {
        record[i] = m_base[m_from[i]];
    }
}

void CXNPJElementsConv::Import(CXNPJPrm& section)
{
    const std::uint8_t* record = AsRecord(section).GetRecord();
    for (std::size_t i = 0; i < m_from.size(); ++i) {
        ImportValue(i, record[i]);
    }
}

void CXNPJElementsConv::ImportValue(std::size_t i, std::uint8_t value)
{
    std::uint8_t* member = m_base + m_from[i];
    // The element's offset from m_first serves as the descriptor's sub-index.
    const SPrmDesc* desc = Descriptor(m_block, m_param, m_from[i] - m_first);
    if (desc == nullptr) {
        *member = value;
        return;
    }
    // Read signed when the converter says so or the range goes below 0: 0xFE becomes -2.
    const std::int32_t v = m_signed || desc->minimum < 0 ? static_cast<std::int8_t>(value) : value;
    SetTypedValue(desc, member, std::clamp(v, desc->minimum, desc->maximum));
}

// ---- names, bits, identifiers, raw bytes ------------------------------------

void CXNPJNameConv::Export(CXNPJPrm& section)
{
    auto& name = static_cast<CXNPJNamePrm&>(section);
    // The extension value sits in the block byte right after the name's characters.
    CopyNameToText(name.GetData(), reinterpret_cast<const char*>(m_base), name.GetCount());
    if (CXNPJNameExtPrm* extension = name.GetExtension()) {
        extension->SetValue(m_base[name.GetCount()]);
    }
}

void CXNPJNameConv::Import(CXNPJPrm& section)
{
    auto& name = static_cast<CXNPJNamePrm&>(section);
    CopyNameToText(reinterpret_cast<char*>(m_base), name.GetData(), name.GetCount());
    if (CXNPJNameExtPrm* extension = name.GetExtension()) {
        // Clamped to the extension parameter's range. Without a descriptor the value is cut to a
        // byte.
        m_base[name.GetCount()] = static_cast<std::uint8_t>(Clamp(extension->GetValue(), Descriptor(m_extBlock, m_extParam, 0)));
    }
}

void CXNPJBitsConv::Export(CXNPJPrm& section)
{
    static_cast<CXNPJBitTablePrm&>(section).SetBitsFrom(m_places);
}

void CXNPJBitsConv::Import(CXNPJPrm& section)
{
    static_cast<const CXNPJBitTablePrm&>(section).GetBitsInto(m_places);
}

void CXNPJIdsConv::Export(CXNPJPrm& section)
{
    auto& table = static_cast<CXNPJIdTablePrm&>(section);
    for (int i = 0; i < table.GetCount(); ++i) {
        // Entries lie m_step bytes apart in the block. A patch byte is one unsigned byte, and
        // anything else is a signed 2-byte port ID.
        const std::uint8_t* value = m_base + i * m_step;
        const PortId id = m_kind == EKind::kPatchByte ? EncodePatchId(value[0]) : EncodePortId(LoadHost(value, -2));
        std::copy(id.begin(), id.end(), table.GetData() + i * CXNPJIdTablePrm::kEntrySize);
    }
}

void CXNPJIdsConv::Import(CXNPJPrm& section)
{
    auto& table = static_cast<CXNPJIdTablePrm&>(section);
    for (int i = 0; i < table.GetCount(); ++i) {
        std::uint8_t* value = m_base + i * m_step;
        const std::uint8_t* id = table.GetData() + i * CXNPJIdTablePrm::kEntrySize;
        if (m_kind == EKind::kPatchByte) {
            // The decoded value is cut to one byte.
            value[0] = static_cast<std::uint8_t>(DecodePatchId(id));
        } else {
            StoreHost(value, 2, DecodePortId(id));
        }
    }
}

} // namespace project
