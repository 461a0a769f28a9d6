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
#include <cstring>

namespace project {

namespace {

using R = EFieldRule;

// The file's ratios x 100 of the ratio indexes 0 to 13 (13: infinity).
constexpr std::array<std::int32_t, 14> kRatios = {
    100, 112, 125, 140, 160, 180, 200, 250, 320, 400, 560, 800, 1600, -32768};
constexpr std::array<std::int32_t, 5> kMeterPeaks = {1, 5, 6, 7, 8};
constexpr std::array<std::int32_t, 6> kConfModes = {0, 2, 3, 1, 4, 5};
constexpr std::array<std::int32_t, 8> kUiOrders = {0, 7, 1, 2, 3, 4, 5, 6};
constexpr std::array<std::int32_t, 7> kBaudRates = {4800, 9600, 14400, 31250, 38400, 57600, 115200};
constexpr std::int32_t kNone = 255;

// The highest standard rate that does not exceed the file's (index 0 below 9600).
std::int32_t BaudIndex(std::int32_t rate)
{
    std::int32_t index = 0;
    while (index + 1 < static_cast<std::int32_t>(kBaudRates.size())
        && rate >= kBaudRates[static_cast<std::size_t>(index + 1)]) {
        ++index;
    }
    return index;
}

std::int32_t RecorderMode(std::int32_t mode)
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
    if (ratio == -32768 || ratio > 1600) {
        return 13;
    }
    std::int32_t index = 0;
    while (index < 12 && ratio > kRatios[static_cast<std::size_t>(index)]) {
        ++index;
    }
    return index;
}

template <std::size_t N>
std::int32_t IndexOf(const std::array<std::int32_t, N>& table, std::int32_t value, std::int32_t fallback)
{
    const auto found = std::find(table.begin(), table.end(), value);
    return found != table.end() ? static_cast<std::int32_t>(found - table.begin()) : fallback;
}

const SPrmDesc* Descriptor(int block, int param, int sub)
{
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

CXNPJRecordPrm& AsRecord(CXNPJPrm& section) { return static_cast<CXNPJRecordPrm&>(section); }

} // namespace

std::int32_t LoadHost(const std::uint8_t* bytes, int width) noexcept
{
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
    return m_defaultsAt == 0 && !m_defaults.empty() && m_defaults.size() == AsRecord(section).GetRecordSize();
}

void CXNPJFieldConv::LayDefaults()
{
    m_defaultsLaid = true;
    m_defaults.clear();
    std::size_t from = SIZE_MAX;
    std::size_t to = 0;
    for (const SField& field : m_fields) {
        if (field.width > 0) {
            from = std::min<std::size_t>(from, field.at);
            to = std::max<std::size_t>(to, std::size_t{field.at} + field.width);
        }
    }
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
    if (std::find(covered.begin(), covered.end(), false) != covered.end()) {
        return; // a gap keeps what the record held: field by field then
    }
    m_defaults = std::move(laid);
    m_defaultsAt = from;
}

void CXNPJFieldConv::Export(CXNPJPrm& section)
{
    std::uint8_t* record = AsRecord(section).GetRecord();
    for (const SField& field : m_fields) {
        const std::uint8_t* image = m_base + field.from;
        switch (field.rule) {
        case R::kConst: break;
        // Most fields are plain copies: those are written here, in line.
        case R::kCopy:
            big_endian::Store(record + field.at, field.width,
                              static_cast<std::uint32_t>(LoadHost(image, field.imageWidth)));
            break;
        case R::kPortId:
        case R::kPortIdByte: {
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
        default: big_endian::Store(record + field.at, field.width, ExportValue(field)); break;
        }
    }
}

std::int32_t CXNPJFieldConv::ExportValue(const SField& field) const
{
    const std::int32_t v = LoadHost(m_base + field.from, field.imageWidth);
    switch (field.rule) {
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

bool CXNPJFieldConv::KeepsRecord(const std::uint8_t* record) const
{
    if (m_filterField < 0) {
        return false;
    }
    const SField& field = m_fields[static_cast<std::size_t>(m_filterField)];
    const std::int32_t code = record[field.at];
    // A channel filter with code 1 to 3 and a key-in filter with code 1
    // leave the filter as it was.
    return field.alt == 0 ? code >= 1 && code <= 3 : code == 1;
}

inline void CXNPJFieldConv::CopyField(const SField& field, const SFieldRange& range, const std::uint8_t* value) noexcept
{
    const std::int32_t v = big_endian::LoadValue(value, field.width, range.isSigned);
    StoreHost(m_base + field.from, field.imageWidth, Clamp(v, range.clamped, range.minimum, range.maximum));
}

void CXNPJFieldConv::Import(CXNPJPrm& section)
{
    const std::uint8_t* record = AsRecord(section).GetRecord();
    const std::vector<SFieldRange>& ranges = FieldRanges();
    if (KeepsRecord(record)) {
        return;
    }
    // A set "none" flag says only that.
    for (std::size_t i = 0; m_hasNoneFlag && i < m_fields.size(); ++i) {
        const SField& field = m_fields[i];
        if (field.rule == R::kNoneFlag && record[field.at] != 0) {
            m_base[field.from] = kNone;
            return;
        }
    }
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const SField& field = m_fields[i];
        // Most fields are plain copies: those are taken here, in line.
        if (field.rule == R::kCopy) {
            CopyField(field, ranges[i], record + field.at);
        } else {
            ImportField(field, ranges[i], record + field.at);
        }
    }
}

void CXNPJFieldConv::FindRanges()
{
    m_ranges.clear();
    m_ranges.reserve(m_fields.size());
    m_filterField = -1;
    m_hasNoneFlag = false;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const SField& field = m_fields[i];
        const SPrmDesc* desc = Descriptor(m_block, field.param, m_sub);
        SFieldRange range;
        if (desc != nullptr) {
            range.minimum = desc->minimum;
            range.maximum = desc->maximum;
            range.clamped = true;
        }
        // A file value is read as the parameter's range needs it: signed
        // when the range goes below 0 or the block holds a signed value.
        range.isSigned = field.imageWidth < 0 || (desc != nullptr && desc->minimum < 0);
        m_ranges.push_back(range);
        if (field.rule == R::kFilterCode && m_filterField < 0) {
            m_filterField = static_cast<int>(i);
        }
        m_hasNoneFlag = m_hasNoneFlag || field.rule == R::kNoneFlag;
    }
}

void CXNPJFieldConv::ImportField(const SField& field, const SFieldRange& range, const std::uint8_t* value)
{
    std::uint8_t* image = m_base + field.from;
    const std::int32_t u = big_endian::LoadValue(value, field.width, false);
    const std::int32_t s = big_endian::LoadValue(value, field.width, true);
    switch (field.rule) {
    case R::kCopy: break; // Import copies these in line
    case R::kExportOnly:
    case R::kConst: break;
    case R::kZero: image[0] = 0; break;
    case R::kSendPoint: image[0] = static_cast<std::uint8_t>(u == 0 ? 0 : u >= 5 && u <= 6 ? u - 4 : 3); break;
    case R::kFilterCode: image[0] = static_cast<std::uint8_t>(field.alt != 0 && (u == 2 || u == 3) ? u : 0); break;
    case R::kRatio: image[0] = static_cast<std::uint8_t>(RatioIndex(s)); break;
    case R::kLimit: image[0] = static_cast<std::uint8_t>(u <= field.alt ? u : field.def); break;
    case R::kBool: image[0] = u == 1 ? 1 : 0; break;
    case R::kKeyInKind: image[0] = static_cast<std::uint8_t>(u == 0 || u == 2 ? u : 1); break;
    case R::kOscMode: image[0] = static_cast<std::uint8_t>(u == 1 ? 2 : u == 2 ? 1 : 0); break;
    case R::kPortId: StoreHost(image, 2, DecodePortId(value)); break;
    case R::kPortIdByte: image[0] = static_cast<std::uint8_t>(DecodePortId(value)); break;
    case R::kShortId: image[0] = static_cast<std::uint8_t>(DecodeShortId(value)); break;
    case R::kPatchId: image[0] = static_cast<std::uint8_t>(DecodePatchId(value)); break;
    case R::kInsertId: image[0] = static_cast<std::uint8_t>(DecodeInsertId(value)); break;
    case R::kSampleRate: image[0] = u < 45000 ? 1 : 0; break;
    case R::kConfMode: image[0] = static_cast<std::uint8_t>(std::max(IndexOf(kConfModes, u, 0), 0)); break;
    case R::kMeterHold: image[0] = static_cast<std::uint8_t>(u == 0 ? 4 : u >= 1 && u <= 3 ? u - 1 : 1); break;
    case R::kMeterPeak: image[0] = static_cast<std::uint8_t>(IndexOf(kMeterPeaks, u, 4)); break;
    case R::kTimes10:
        image[0] = static_cast<std::uint8_t>(Clamp((s + 9) / 10, range.clamped, range.minimum, range.maximum));
        break;
    case R::kUiOrder: {
        const std::int32_t order = u == kNone ? -1 : u == 7 ? 1 : u >= 1 && u <= 6 ? u + 1 : 0;
        image[0] = static_cast<std::uint8_t>(order);
        break;
    }
    case R::kBaudRate: image[0] = static_cast<std::uint8_t>(BaudIndex(s)); break;
    case R::kNoneFlag: break;
    case R::kRecorderMode: {
        const std::int32_t mode = value[0];
        image[0] = static_cast<std::uint8_t>(mode == 0 ? 0 : mode == 1 ? 1 : mode == 2 && value[1] == 1 ? 3 : 2);
        break;
    }
    case R::kRecorderLink: {
        // The byte in front of this one is the rate byte.
        const std::uint8_t rate = value[-1];
        image[0] = rate <= 2 || (rate == kNone && value[0] == kNone) ? 1 : 0;
        break;
    }
    }
}

void CXNPJDelayConv::Import(CXNPJPrm& section)
{
    auto& record = AsRecord(section);
    if (record.GetStoredSize() <= kShortRecord) {
        // The samples of a record without them, from the time as stored: in
        // 64 bits, so that no stored time overflows; the import then clamps
        // both as it clamps every value.
        const std::int64_t time = big_endian::LoadValue(record.GetRecord() + 4, 4, true);
        const std::int64_t rate = *m_rate == 1 ? 441 : 480;
        const std::int64_t samples = std::clamp<std::int64_t>(time * rate / 10000, INT32_MIN, INT32_MAX);
        big_endian::Store(record.GetRecord() + 8, 4, static_cast<std::int32_t>(samples));
    }
    CXNPJFieldConv::Import(section);
}

void CXNPJEqConv::Defaults(CXNPJPrm& /*section*/)
{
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
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* band = bands + i * kBandSize;
        const std::uint8_t type = band[1];
        const bool first = i == 0;
        const bool last = i == count - 1;
        const bool shapeWithoutGain = first ? type >= 2 : last ? type != 0 && type != 2 : type != 0;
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
    const SPrmDesc* desc = Descriptor(m_block, m_param, m_from[i] - m_first);
    if (desc == nullptr) {
        *member = value;
        return;
    }
    const std::int32_t v = m_signed || desc->minimum < 0 ? static_cast<std::int8_t>(value) : value;
    SetTypedValue(desc, member, std::clamp(v, desc->minimum, desc->maximum));
}

// ---- names, bits, identifiers, raw bytes ------------------------------------

void CXNPJNameConv::Export(CXNPJPrm& section)
{
    auto& name = static_cast<CXNPJNamePrm&>(section);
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
            value[0] = static_cast<std::uint8_t>(DecodePatchId(id));
        } else {
            StoreHost(value, 2, DecodePortId(id));
        }
    }
}

} // namespace project
