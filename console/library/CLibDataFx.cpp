/*
 * Stores and recalls one effect or GEQ unit's settings as two chunks: a 12-byte name (record bytes
 * 0-11) and a 258-byte settings chunk (bytes 12-269). The shared template does the chunk reading
 * and writing, the byte-order walk, capture from the scene store and a read of the stored type
 * alone. Each subclass supplies the selected unit, its store block and its recall step. That step
 * walks the record into a fresh rack-image buffer and loads the image into the scene store. An
 * effect recall must first pass EffectTypeRule.
 */
#include "console/library/CLibDataFx.h"

#include "console/library/CLibDataStream.h"
#include "console/library/LibChunkIO.h"
#include "console/library/LibTarget.h"
#include "console/params/CPrmCheckerFx.h"
#include "console/params/CSceneRW.h"
#include "console/params/CTargetRack.h"
#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <vector>

namespace {

// Valid unit indexes are 0-3, checked by ValidUnit.
constexpr int kUnits = 4;
constexpr std::size_t kUnitNameLength = 12;
constexpr std::size_t kSettingsOffset = 12; // chunk 0: type and algorithm parameters
constexpr std::size_t kSettingsSize = 258;
constexpr std::uint8_t kSettingsChunk = 0;
// The same offset as kSettingsOffset: the type is the settings chunk's first two bytes.
constexpr int kTypeOffset = 12;

bool ValidUnit(int unit) { return unit >= 0 && unit < kUnits; }

} // namespace

// False with no current scene store or a unit outside 0-3, before either check runs.
bool EffectTypeRule(int unit, int type)
{
    CSceneRW* store = lib::CurrentSceneStore();
    return store != nullptr && ValidUnit(unit) && CheckSingleReverb(*store, unit, type) &&
           CheckFxMemory(*store, unit, type);
}

template <class TRecord>
int CLibDataUnitGen<TRecord>::ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    // The name chunk fills bytes 0-11 as chars; any status other than a read stops before the
    // settings chunk.
    const int name = lib::ReadNameChunk(stream, std::span<char>(reinterpret_cast<char*>(record.data()), kUnitNameLength));
    if (name != lib::kChunkRead) {
        return name;
    }
    return lib::ReadChunkRecord(stream, record.subspan(kSettingsOffset, kSettingsSize), kSettingsChunk);
}

template <class TRecord>
bool CLibDataUnitGen<TRecord>::WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                           const std::uint8_t* /*extra*/)
{
    // A given name replaces bytes 0-11, space-padded and cut at 12 chars with no terminator
    // stored: "Hall" becomes "Hall" plus 8 spaces. With a null name the record's existing name is
    // written.
    if (name != nullptr) {
        std::fill_n(record.begin(), kUnitNameLength, ' ');
        for (std::size_t i = 0; i < kUnitNameLength && name[i] != '\0'; ++i) {
            record[i] = static_cast<std::uint8_t>(name[i]);
        }
    }
    return lib::WriteChunkRecord(stream, std::span<const std::uint8_t>(record.first(kUnitNameLength)), lib::kNameChunkId) &&
           lib::WriteChunkRecord(stream, std::span<const std::uint8_t>(record.subspan(kSettingsOffset, kSettingsSize)),
                                 kSettingsChunk);
}

template <class TRecord>
bool CLibDataUnitGen<TRecord>::ConvertByteOrder(std::span<std::uint8_t> record)
{
    // The converter visits every field of the unit's shape; this always answers true.
    CLibValueCtrlConvEndian convert;
    LibWalk(record, m_shape, convert);
    return true;
}

template <class TRecord>
bool CLibDataUnitGen<TRecord>::CaptureValues(std::span<std::uint8_t> record, int /*kind*/, int unit)
{
    CSceneRW* store = lib::CurrentSceneStore();
    if (store == nullptr || !ValidUnit(unit)) {
        return false;
    }
    // The block chooses the walker: the effect block captures through the effect walker, any other
    // block through the GEQ one.
    if (UnitBlock() == prm::kBlockFx) {
        CLibValueCtrlFx capture(*store, unit);
        LibWalk(record, m_shape, capture);
    } else {
        CLibValueCtrlGeq capture(*store, unit);
        LibWalk(record, m_shape, capture);
    }
    return true;
}

template <class TRecord>
void CLibDataUnitGen<TRecord>::FillUnitImage(std::span<const std::uint8_t> record, CLibValueCtrl& buffer) const
{
    // LibWalk takes a writable span, so the const record is walked as a copy and the caller's
    // bytes stay unchanged.
    std::vector<std::uint8_t> copy(record.begin(), record.end());
    LibWalk(copy, m_shape, buffer);
}

template <class TRecord>
bool CLibDataUnitGen<TRecord>::GetInfo(int n, std::span<std::uint8_t> out)
{
    int type = 0;
    // The type goes out as a 2-byte int16 in host order, so out needs at least 2 bytes.
    if (out.size() < 2 || !GetStoredType(n, type)) {
        return false;
    }
    const auto value = static_cast<std::int16_t>(type);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&value), 2, out.begin());
    return true;
}

template <class TRecord>
bool CLibDataUnitGen<TRecord>::GetStoredType(int n, int& type)
{
    // This reads the stored entry n of this library, not the record in memory, so the type comes
    // out big-endian and is decoded with LoadSigned. The bytes 0x00 0x05, for example, give 5.
    CLibDataStream stream(this->GetIndex(), n);
    if (!stream.OpenRead()) {
        return false;
    }
    CLibDataStreamChunk chunk(stream, kSettingsChunk);
    std::uint8_t bytes[2] = {};
    // A body too short for a type answers false, not bytes of the next chunk.
    if (!chunk.OpenRead() || chunk.GetSize() < sizeof bytes || chunk.ReadExact(bytes, 2) != 2) {
        return false;
    }
    type = static_cast<std::int16_t>(big_endian::LoadSigned(bytes, 2));
    return true;
}

template <class TRecord>
bool CLibDataUnitGen<TRecord>::GetStoreName(int /*n*/, std::span<char> buffer)
{
    // The entry number is ignored: the name always comes from the selected unit's image in the
    // store, and the buffer must hold 13 chars.
    CSceneRW* store = lib::CurrentSceneStore();
    const int unit = SelectedUnit();
    if (store == nullptr || !ValidUnit(unit) || buffer.size() <= kUnitNameLength) {
        return false;
    }
    const std::uint8_t* image = store->GetElement(UnitBlock(), unit);
    std::size_t end = 0;
    // end stays one past the last non-space, so trailing spaces are trimmed: "Hall" plus 8 spaces
    // gives "Hall", all spaces give "", and inner spaces are kept.
    for (std::size_t i = 0; i < kUnitNameLength; ++i) {
        buffer[i] = static_cast<char>(image[i]);
        end = buffer[i] != ' ' ? i + 1 : end;
    }
    buffer[end] = '\0';
    return true;
}

// The template members are defined in this file, so both record types are instantiated here.
template class CLibDataUnitGen<SLibFxPrm>;
template class CLibDataUnitGen<SLibGeqPrm>;

// ---- effect ------------------------------------------------------------------------------

int CLibDataFx::SelectedUnit() const { return GetTargetFxServer().GetTarget(); }
int CLibDataFx::UnitBlock() const { return prm::kBlockFx; }

bool CLibDataFx::ApplyValues(std::span<const std::uint8_t> record, int /*kind*/, int unit,
                             const CLibRecallFilter* /*filter*/)
{
    // The record is in host order: its type is read the way the host stores it.
    std::int16_t type = 0;
    // Bytes 12-13 are copied as they stand, because the record in memory is already in host order,
    // unlike the stored form read in GetStoredType.
    std::copy_n(record.begin() + kTypeOffset, 2, reinterpret_cast<std::uint8_t*>(&type));
    if (!EffectTypeRule(unit, type)) {
        return false;
    }
    CLibValueCtrlFxWriteBuf image;
    FillUnitImage(record, image);
    // The store is not checked again here; EffectTypeRule has already answered false for a null
    // store.
    return lib::CurrentSceneStore()->LoadFxRackImage(
        unit, std::span<const std::uint8_t, CSceneRW::kRackSettingsSize>(image.GetImage().data(), CSceneRW::kRackSettingsSize));
}

// ---- GEQ ---------------------------------------------------------------------------------

int CLibDataGeq::SelectedUnit() const { return GetTargetGeqServer().GetTarget(); }
int CLibDataGeq::UnitBlock() const { return prm::kBlockGeq; }

bool CLibDataGeq::ApplyValues(std::span<const std::uint8_t> record, int /*kind*/, int unit,
                              const CLibRecallFilter* /*filter*/)
{
    // A GEQ recall has no type rule, only the store and unit-range checks.
    CSceneRW* store = lib::CurrentSceneStore();
    if (store == nullptr || !ValidUnit(unit)) {
        return false;
    }
    CLibValueCtrlGeqWriteBuf image;
    FillUnitImage(record, image);
    return store->LoadGeqRackImage(
        unit, std::span<const std::uint8_t, CSceneRW::kRackSettingsSize>(image.GetImage().data(), CSceneRW::kRackSettingsSize));
}
