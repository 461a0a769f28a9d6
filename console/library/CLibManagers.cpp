/*
 * Builds and owns every library and preset manager of the console from one table of rows, and
 * measures the largest stored entry of each library id. Each row names a library id, its flash
 * kind, its preset table, its preview slot and a maker for its data object. The constructor first
 * makes the preset managers over indexes from the caller's callback, then the library managers
 * over one memory index per kind, each linked to its preset manager through Get. Entry sizes come
 * from encoding records on an index that holds nothing, once, on the first call of
 * LargestEntrySize.
 */
#include "console/library/CLibManagers.h"
#include "console/library/LibEntrySizes.h"

#include "console/library/CLibDataCh.h"
#include "console/library/CLibDataDyn.h"
#include "console/library/CLibDataEq.h"
#include "console/library/CLibDataFx.h"
#include "console/library/CLibDataInfo.h"
#include "console/library/CLibDataPb.h"
#include "console/library/CLibDataScene.h"
#include "console/library/CLibDataZKT09.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace {

using DataFn = std::unique_ptr<CLibData> (*)(CLibDataInfo&);

// Instantiated once per data class, so a row can hold a plain function pointer that builds that
// class over any index.
template <class TData>
std::unique_ptr<CLibData> MakeData(CLibDataInfo& info)
{
    return std::make_unique<TData>(info);
}

enum EPreviewSlot : int { kNoPreview = -1, kPvFx, kPvGeq, kPvCh, kPvOutCh, kPvGate, kPvComp, kPvEq, kPvOutEq, kPvLmt };
// Must equal the count of slots from kPvFx to kPvLmt: the constructor makes one preview record per
// slot, and rows index them directly.
constexpr int kPreviewSlots = 9;
// Preset tables in the order of ELibPresetTable.
enum EPresetTable : int { kNoPresets = -1, kPsCh, kPsOutCh, kPsComp, kPsEq4, kPsFxGeq, kPsGate, kPsLmt, kPsInPb, kPsOutPb };

// Kinds 1 to 11 get one memory index each; a row of kind k uses the index at k - 1.
constexpr int kFirstKind = 1;
constexpr int kLastKind = 11;
// Library ids run below the preset offset.
constexpr int kIdCount = lib::kPresetIdOffset;

// An index that holds nothing: data objects that only measure their
// records sit on it.
class CLibDataInfoNone final : public CLibDataInfo {
public:
    [[nodiscard]] const std::uint8_t* GetEntry(int, std::size_t*) override { return nullptr; }
    [[nodiscard]] bool WriteEntry(int, const void*, std::size_t, const CLibStat*) override { return false; }
    [[nodiscard]] bool DeleteEntry(int) override { return false; }
    [[nodiscard]] bool DeleteAndClose(int) override { return false; }
    [[nodiscard]] bool ClearAll(bool) override { return false; }
    [[nodiscard]] bool SetLock(int, bool) override { return false; }
    [[nodiscard]] bool Flush() override { return false; }
    [[nodiscard]] bool IsLocked(int) override { return false; }
    [[nodiscard]] bool IsPreset() const override { return false; }
    [[nodiscard]] int Count() const override { return 0; }
    [[nodiscard]] bool GetDate(int, std::uint32_t&) override { return false; }
    [[nodiscard]] const std::uint8_t* GetRaw(int, std::size_t*) override { return nullptr; }
    [[nodiscard]] bool WriteRaw(int, const void*, std::size_t) override { return false; }
    [[nodiscard]] bool InsertRaw(int, const void*, std::size_t) override { return false; }
};

// Unit images that hold nothing: the byte order does not change the size
// of an entry, so measuring a KP-9 entry converts nothing.
class CLibZKT09ImagesNone final : public CLibZKT09Images {
public:
    [[nodiscard]] bool CopyUnitImage(int, int, std::span<std::uint8_t>) override { return false; }
    [[nodiscard]] bool SetUnitImage(int, int, std::span<const std::uint8_t>) override { return false; }
    void ConvertByteOrder(std::span<std::uint8_t>) override {}
    void CopySection(int, std::span<const std::uint8_t>, std::span<std::uint8_t>) override {}
};

} // namespace

// id is the library id, kind the flash kind of its memory index, presets its preset table or
// kNoPresets, preview its preview slot or kNoPreview, and make the maker of its data object.
struct CLibManagers::SRow {
    int id;
    int kind;
    int presets;
    int preview;
    DataFn make;
};

// The libraries in the order of their global list.
static constexpr CLibManagers::SRow kRows[] = {
    {lib::kLibFx, 1, kPsFxGeq, kPvFx, &MakeData<CLibDataFx>},
    {lib::kLibGeq, 1, kPsFxGeq, kPvGeq, &MakeData<CLibDataGeq>},
    {lib::kLibFxGeq, 1, kPsFxGeq, kPvFx, &MakeData<CLibDataFx>},
    {lib::kLibCh, 2, kPsCh, kPvCh, &MakeData<CLibDataCh>},
    {lib::kLibOutCh, 3, kPsOutCh, kPvOutCh, &MakeData<CLibDataOutCh>},
    {lib::kLibGate, 4, kPsGate, kPvGate, &MakeData<CLibDataGate>},
    {lib::kLibComp, 5, kPsComp, kPvComp, &MakeData<CLibDataComp>},
    {lib::kLibOutComp, 5, kPsComp, kPvComp, &MakeData<CLibDataOutComp>},
    {lib::kLibEq, 6, kPsEq4, kPvEq, &MakeData<CLibDataFltEq>},
    {lib::kLibOutEq, 7, kNoPresets, kPvOutEq, &MakeData<CLibDataOutEq>},
    {lib::kLibLmt, 8, kPsLmt, kPvLmt, &MakeData<CLibDataLmt>},
    {lib::kLibInPb, 9, kPsInPb, kNoPreview, &MakeData<CLibDataInPb>},
    {lib::kLibOutPb, 10, kPsOutPb, kNoPreview, &MakeData<CLibDataOutPb>},
    {lib::kLibZKT09, 11, kNoPresets, kNoPreview, &MakeData<CLibDataZKT09>},
};
static_assert(std::size(kRows) == 14);

namespace {

// Ids without a row, such as the odd ones, keep size 0; each row's data object is built on the
// empty index, measured and destroyed within the same statement.
std::array<int, kIdCount> MeasureLargestEntries()
{
    CLibDataInfoNone none;
    CLibDataScene scenes(none);
    std::array<int, kIdCount> sizes{};
    sizes[lib::kLibScene] = lib::LargestStoredSize(scenes);
    for (const CLibManagers::SRow& row : kRows) {
        sizes[static_cast<std::size_t>(row.id)] = lib::LargestStoredSize(*row.make(none));
    }
    // The ZKT09 row was measured without unit images; this second measure, with images that hold
    // nothing, replaces that size.
    CLibZKT09ImagesNone images;
    CLibDataZKT09 units(none, &images);
    sizes[lib::kLibZKT09] = lib::LargestStoredSize(units);
    return sizes;
}

} // namespace

// The name is filled to its full length and the extra block is zeroed, so only the record's
// contents vary the encoded size; a data object that encodes none of the five records measures 0.
int lib::LargestStoredSize(CLibData& data)
{
    // Which parts a kind writes may follow a form byte of its record (a gate
    // writes the expander, gate or ducking part): records filled with each
    // form a byte can name, and with none (-1), give every choice.
    static constexpr std::array<std::uint8_t, 5> kFills = {0x00, 0x01, 0x02, 0x03, 0xFF};
    const std::string name(static_cast<std::size_t>(data.NameLength()), 'W');
    // A negative ExtraSize counts as none, and an empty extra block is passed as null.
    const std::vector<std::uint8_t> extra(static_cast<std::size_t>(std::max(data.ExtraSize(), 0)), 0);
    std::size_t largest = 0;
    bool written = false;
    for (const std::uint8_t fill : kFills) {
        const std::vector<std::uint8_t> record(static_cast<std::size_t>(data.RecordSize()), fill);
        std::vector<std::uint8_t> body;
        if (data.EncodeBodyTo(record, name.c_str(), extra.empty() ? nullptr : extra.data(), body)) {
            largest = std::max(largest, body.size());
            written = true;
        }
    }
    if (!written) {
        return 0;
    }
    // The store pads every entry body as a flash record pads its payload.
    return static_cast<int>(lib::kHeaderSize + flash_record::Padded(largest));
}

int lib::LargestEntrySize(int libraryId)
{
    // Measured on first use, on whichever thread asks first: the records'
    // writers touch nothing but the record.
    static const std::array<int, kIdCount> sizes = MeasureLargestEntries();
    // Preset ids map onto their library, so 34 looks up 2; an id that is negative or still 32 or
    // more after mapping gives 0, e.g. 70 maps to 38 and returns 0.
    const int id = libraryId >= kPresetIdOffset ? libraryId - kPresetIdOffset : libraryId;
    return id >= 0 && id < kIdCount ? sizes[static_cast<std::size_t>(id)] : 0;
}

// The indexes and preview records must exist before any data object or manager is made, since the
// later steps hand out references and raw pointers into them.
CLibManagers::CLibManagers(CLibDataMemoryBase& store, PresetIndexFn presets) : m_store(store), m_presetIndex(presets)
{
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        m_indexes.push_back(std::make_unique<CLibDataInfoMemory>(kind, m_store));
    }
    for (int i = 0; i < kPreviewSlots; ++i) {
        m_previews.push_back(std::make_unique<CLibPreviewRecord>());
    }
    // Preset managers first, so each library manager finds its parent.
    for (const SRow& row : kRows) {
        // A row gets no preset manager when it has no table, when there is no callback, or when
        // the callback returns null.
        CLibDataInfo* index = row.presets >= 0 && m_presetIndex != nullptr ? m_presetIndex(row.presets) : nullptr;
        if (index == nullptr) {
            continue;
        }
        m_data.push_back(row.make(*index));
        // Rows that share a slot share one record, e.g. kLibFx and kLibFxGeq both use kPvFx.
        CLibPreviewRecord* preview = row.preview >= 0 ? m_previews[static_cast<std::size_t>(row.preview)].get() : nullptr;
        m_presets.push_back(std::make_unique<CLibManagerServer>(*m_data.back(), preview,
                                                                static_cast<std::uint8_t>(row.id + lib::kPresetIdOffset)));
    }
    for (const SRow& row : kRows) {
        Build(row);
    }
}

void CLibManagers::Build(const SRow& row)
{
    // e.g. kind 5, used by kLibComp and kLibOutComp, takes m_indexes[4], so both libraries of that
    // kind share one index.
    m_data.push_back(row.make(*m_indexes[static_cast<std::size_t>(row.kind - kFirstKind)]));
    CLibPreviewRecord* preview = row.preview >= 0 ? m_previews[static_cast<std::size_t>(row.preview)].get() : nullptr;
    m_libraries.push_back(std::make_unique<CLibManagerServer>(*m_data.back(), preview, static_cast<std::uint8_t>(row.id),
                                                              Get(row.id + lib::kPresetIdOffset)));
}

// Managers go from the back, newest first, so each is gone before the data object it wraps; data
// goes before the indexes it was built on.
CLibManagers::~CLibManagers()
{
    // Managers before the data they wrap, data before the indexes.
    while (!m_libraries.empty()) {
        m_libraries.pop_back();
    }
    while (!m_presets.empty()) {
        m_presets.pop_back();
    }
    m_data.clear();
    m_previews.clear();
    m_indexes.clear();
}

// Library ids lie below 32 and preset ids from 32 up, so the two searches never both match; this
// is a linear search over at most 26 managers.
CLibManagerServer* CLibManagers::Get(int libraryId) const noexcept
{
    for (const auto& m : m_libraries) {
        if (m->GetLibraryId() == libraryId) {
            return m.get();
        }
    }
    for (const auto& m : m_presets) {
        if (m->GetLibraryId() == libraryId) {
            return m.get();
        }
    }
    return nullptr;
}
