/*
 * Converts the scene image between records and the chunked library stream, and recalls a scene
 * into the live stores. Writing and reading walk the image part by part in one fixed chunk order:
 * name, info, four arrays, 32 channel elements, 15 bus elements, talkback, mute groups, DCAs,
 * effect units, GEQ units and three small blocks. Buses are not streamed from the image: their
 * parts are copied into 164-byte output-channel records, byte-swapped, streamed, then swapped back
 * and copied into the image. Stored records hold the stored byte order, reached and undone by
 * ToStored and FromStored. ApplyValues filters the image, then loads it into the live-mix, a
 * remote or the current store, with or without a fade.
 */
#include "console/library/CLibDataScene.h"

#include "console/library/CLibDataStream.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibValueCtrl.h"
#include "console/library/LibChunkIO.h"
#include "console/library/LibLayouts.h"
#include "console/library/LibRecords.h"
#include "console/library/LibSceneRecall.h"
#include "console/library/LibTarget.h"
#include "console/library/LibWalkers.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/CSceneRW.h"
#include "console/params/PrmImageDefaults.h"
#include "console/params/PrmValueMode.h"
#include "console/scene/CSceneFade.h"
#include "console/scene/SSceneInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Span = std::span<std::uint8_t>;
using lib::kChunkMissing;
using lib::kChunkRead;
using lib::kChunkUnknownVersion;

// Every bus element, whatever its image size (156, 160 or 128), is streamed as one record of this
// size.
constexpr int kOutChSize = 164;

// A bus kind of the image: first element, element size, count, chunk id.
struct SBusKind {
    int offset;
    int size;
    int count;
    std::uint8_t id;
    // The parameter block that LibCopyImage uses to pick which output-channel parameters this bus
    // has.
    int block;
};
// In chunk order: MAIN L/R, MAIN C, AUX, matrices.
constexpr SBusKind kBuses[] = {
    {9880, 156, 2, 6, prm::kBlockMain},
    {10192, 156, 1, 7, prm::kBlockMain},
    {10348, 160, 8, 8, prm::kBlockAux},
    {11628, 128, 4, 9, prm::kBlockMtx},
};
// 2 + 1 + 8 + 4 = 15. This must match the counts in kBuses, since the bus record buffer is sized
// from it.
constexpr int kBusCount = 15;

// The 32 channels of 210 bytes run from 3160 to 9880, where MAIN L/R begins.
constexpr int kChOffset = 3160;
constexpr int kChSize = 210;
constexpr int kChCount = 32;
// The fixed parts follow one another: mute groups 4 × 56 from 12166 end at 12390, DCAs 4 × 60 at
// 12630, effect units 4 × 284 at 13766, GEQ units 4 × 278 at 14878, then 32 bytes, 8 bytes and 4
// bytes.
constexpr int kTalkbackOffset = 12140;
constexpr int kMuteOffset = 12166;
constexpr int kDcaOffset = 12390;
constexpr int kFxOffset = 12630;
constexpr int kGeqOffset = 13766;
constexpr int kExtInsOffset = 14878;
constexpr int kBlock16Offset = 14910;
constexpr int kBlock18Offset = 14918;

// The 164-byte output-channel records of every bus, in chunk order.
using BusRecords = std::vector<std::uint8_t>;

// Between a host-order image and the host-order bus records: kRead fills
// the records from the buses, kWrite copies them back (only what each bus has).
void VisitBuses(Span image, BusRecords& records, CLibValueCtrlImage::EDirection direction)
{
    // at runs across all kinds, so the third kind's first AUX is record 3, at byte 3 × 164 = 492.
    int at = 0;
    for (const SBusKind& bus : kBuses) {
        for (int i = 0; i < bus.count; ++i, ++at) {
            // Bus i of a kind lies at offset + i × size: AUX 2 is at 10348 + 2 × 160 = 10668.
            Span element = image.subspan(static_cast<std::size_t>(bus.offset + i * bus.size), static_cast<std::size_t>(bus.size));
            LibCopyImage(Span(records.data() + at * kOutChSize, kOutChSize), ELibShape::kOutChannel, element, bus.block,
                         direction);
        }
    }
}

BusRecords CaptureBuses(Span image)
{
    // 15 × 164 = 2460 zeroed bytes; a read fills only the parameters each bus has, so the rest
    // stay 0.
    BusRecords records(static_cast<std::size_t>(kBusCount * kOutChSize), 0);
    VisitBuses(image, records, CLibValueCtrlImage::EDirection::kRead);
    return records;
}

void ConvertBuses(BusRecords& records)
{
    // Each record is swapped on its own. This is applied after capture to reach stored order for
    // streaming, and again after a read to return to host order.
    for (int at = 0; at < kBusCount; ++at) {
        LibConvertEndian(Span(records.data() + at * kOutChSize, kOutChSize), ELibShape::kOutChannel);
    }
}

// ---- chunk helpers ------------------------------------------------------------

template <class Fn>
bool WriteChunk(CDataStreamRW& parent, std::uint8_t id, std::uint8_t version, Fn&& body)
{
    // The chunk is closed whether or not the body succeeded. Success needs the body, the chunk and
    // the parent stream all to report it, so a failure in Close also counts.
    CLibDataStreamChunk chunk(parent, id, version);
    if (!chunk.BeginWrite()) {
        return false;
    }
    const bool written = body(static_cast<CDataStreamRW&>(chunk));
    chunk.Close();
    return written && chunk.IsSuccess() && parent.IsSuccess();
}

// A container of an array header and one element chunk per element.
template <class Fn>
bool WriteElements(CDataStreamRW& parent, std::uint8_t id, int count, int size, Fn&& element)
{
    return WriteChunk(parent, id, 0, [&](CDataStreamRW& c) {
        // Count and element size are stored as 16-bit values.
        if (!lib::WriteArrayHeader(c, static_cast<std::uint16_t>(count), static_cast<std::uint16_t>(size))) {
            return false;
        }
        for (int i = 0; i < count; ++i) {
            // Element chunk i takes id i, narrowed to a byte, with version 0. The first failing
            // element stops the container.
            if (!WriteChunk(c, static_cast<std::uint8_t>(i), 0, [&](CDataStreamRW& e) { return element(e, i); })) {
                return false;
            }
        }
        return true;
    });
}

// 1, 0 (missing or the body failed) or -1 (a version above highest).
template <class Fn>
int ReadChunk(CDataStreamRW& parent, std::uint8_t id, std::uint8_t highest, Fn&& body)
{
    CLibDataStreamChunk chunk(parent, id);
    if (!chunk.OpenRead()) {
        return kChunkMissing;
    }
    // A version newer than highest is closed unread and answers −1 without calling body.
    if (chunk.GetVersion() > highest) {
        chunk.Close();
        return kChunkUnknownVersion;
    }
    const int result = body(static_cast<CDataStreamRW&>(chunk));
    chunk.Close();
    return result;
}

// Inside a container or element only 1 counts: any other answer is 0.
[[nodiscard]] int Strict(int result) noexcept { return result == kChunkRead ? kChunkRead : kChunkMissing; }

template <class Fn>
int ReadElements(CDataStreamRW& parent, std::uint8_t id, int most, Fn&& element)
{
    return ReadChunk(parent, id, 0, [&](CDataStreamRW& c) {
        std::uint16_t count = 0;
        std::uint16_t size = 0;
        if (!lib::ReadArrayHeader(c, count, size)) {
            return kChunkMissing;
        }
        // At most most elements are read: surplus stored elements are ignored, and a short list
        // leaves the later elements of the record as they were.
        const int n = std::min<int>(count, most);
        for (int i = 0; i < n; ++i) {
            const int result =
                ReadChunk(c, static_cast<std::uint8_t>(i), 0, [&](CDataStreamRW& e) { return Strict(element(e, i)); });
            if (result != kChunkRead) {
                return result;
            }
        }
        return kChunkRead;
    });
}

template <class... Fn>
int ReadInOrder(Fn&&... readers)
{
    // The fold runs each reader only while all earlier ones answered 1, and returns the first
    // other answer: if the second of four returns 0, the third and fourth never run and the result
    // is 0.
    int result = kChunkRead;
    ((result == kChunkRead ? (result = readers(), 0) : 0), ...);
    return result;
}

Span Part(Span record, int offset, int size)
{
    return record.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
}

// A part as written: the const view keeps the record overload of the writers.
std::span<const std::uint8_t> Out(Span record, int offset, int size)
{
    return Part(record, offset, size);
}

// ---- the rack units ---------------------------------------------------------

bool WriteUnit(CDataStreamRW& e, Span unit, int sendCount)
{
    // A rack unit is a 12-byte name, a 258-byte body at 12, 2 bytes at 270 and 6-byte sends from
    // 272. Two sends make an effect unit 284 bytes and one makes a GEQ unit 278 bytes.
    return lib::WriteChunkRecord(e, Out(unit, 0, 12), lib::kNameChunkId) && lib::WriteChunkRecord(e, Out(unit, 12, 258), 0) &&
           lib::WriteChunkRecord(e, Out(unit, 270, 2), 1) && lib::WriteChunkArray(e, Out(unit, 272, 6 * sendCount), 6, 2);
}

int ReadUnit(CDataStreamRW& e, Span unit, int sendCount)
{
    // Reads the parts in the order WriteUnit wrote them and stops at the first part not read.
    return ReadInOrder([&] { return lib::ReadChunkRecord(e, Part(unit, 0, 12), lib::kNameChunkId); },
                       [&] { return lib::ReadChunkRecord(e, Part(unit, 12, 258), 0); },
                       [&] { return lib::ReadChunkRecord(e, Part(unit, 270, 2), 1); },
                       [&] { return lib::ReadChunkArray(e, Part(unit, 272, 6 * sendCount), 6, 2); });
}

} // namespace

namespace {

// The image's conversion reads type fields (effect units) in the order it
// starts from, so each direction has its own mode.
bool ConvertScene(std::span<std::uint8_t> record, int mode)
{
    // A record shorter than a scene is refused before any byte is touched.
    if (record.size() < sizeof(SLibScenePrm)) {
        return false;
    }
    (void)prm::SetMixImageDefaults(record.data(), mode);
    // The info part is converted separately with the same mode; the result of the image conversion
    // is not checked.
    prm::FixSceneInfo(record.data() + SLibScenePrm::kInfoOffset, mode);
    return true;
}

bool ToStored(std::span<std::uint8_t> record) { return ConvertScene(record, kPrmModeToBE); }
bool FromStored(std::span<std::uint8_t> record) { return ConvertScene(record, kPrmModeFromBE); }

} // namespace

// Converts the image to stored order, in place.
bool CLibDataScene::ConvertByteOrder(std::span<std::uint8_t> record) { return ToStored(record); }

bool CLibDataScene::WriteBody(CDataStreamRW& stream, std::span<std::uint8_t> work, const char* name,
                              const std::uint8_t* extra)
{
    // The buses go through their visitors while the image is in host order.
    BusRecords buses = CaptureBuses(work);
    // After the swap, the bus records are in the same stored order as the image that is then
    // converted.
    ConvertBuses(buses);
    // work is converted in place, so the caller's buffer holds the stored form afterwards.
    return ToStored(work) && WriteSceneChunks(stream, work, buses, name, extra);
}

bool CLibDataScene::WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                const std::uint8_t* extra)
{
    // The stored record is streamed as it is. The host copy only serves to derive the bus records,
    // which need host order.
    std::vector<std::uint8_t> host(record.begin(), record.begin() + sizeof(SLibScenePrm));
    if (!FromStored(host)) {
        return false;
    }
    BusRecords buses = CaptureBuses(host);
    ConvertBuses(buses);
    return WriteSceneChunks(stream, record, buses, name, extra);
}

bool CLibDataScene::WriteSceneChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, std::vector<std::uint8_t>& buses,
                                     const char* name, const std::uint8_t* extra)
{
    // Info from extra comes in host order from kSceneInfoOffset and is converted here, while info
    // taken from the record is already in stored order.
    std::array<std::uint8_t, SLibScenePrm::kInfoSize> info{};
    if (extra != nullptr) {
        std::copy_n(extra + kSceneInfoOffset, info.size(), info.begin());
        prm::FixSceneInfo(info.data(), kPrmModeToBE);
    } else {
        std::copy_n(record.begin() + SLibScenePrm::kInfoOffset, info.size(), info.begin());
    }
    // A given name wins; otherwise the name stored in the record at kNameOffset is written.
    const char* text = name != nullptr ? name : reinterpret_cast<const char*>(record.data() + SLibScenePrm::kNameOffset);
    // One counter serves all four writeBuses calls. Since && runs them in kBuses order, the
    // elements take records 0 to 14 in turn.
    int bus = 0;
    const auto writeBuses = [&](const SBusKind& kind) {
        return WriteElements(stream, kind.id, kind.count, kind.size, [&](CDataStreamRW& e, int) {
            return lib::WriteOutChannelChunks(e, Span(buses.data() + (bus++) * kOutChSize, kOutChSize));
        });
    };
    // Chunk ids in order: name, info 0, arrays 1–4, channels 5, buses 6–9, talkback 10, mute
    // groups 11, DCAs 12, effect units 13, GEQ units 17, then 14, 15 and 16. The && chain stops at
    // the first failed write.
    return lib::WriteNameChunk(stream, text, lib::kSceneNameLength) && lib::WriteChunkRecord(stream, std::span<const std::uint8_t>(info), 0) &&
           lib::WriteChunkArray(stream, Out(record, 0, 1472), 16, 1) &&
           lib::WriteChunkArray(stream, Out(record, 1472, 1472), 16, 2) &&
           lib::WriteChunkArray(stream, Out(record, 2944, 32), 1, 3) &&
           lib::WriteChunkArray(stream, Out(record, 2976, 184), 2, 4) &&
           WriteElements(stream, 5, kChCount, kChSize, [&](CDataStreamRW& e, int i) {
               return lib::WriteChannelChunks(e, Out(record, kChOffset + i * kChSize, kChSize));
           }) &&
           writeBuses(kBuses[0]) && writeBuses(kBuses[1]) && writeBuses(kBuses[2]) && writeBuses(kBuses[3]) &&
           WriteChunk(stream, 10, 0, [&](CDataStreamRW& c) {
               return lib::WriteChunkRecord(c, Out(record, kTalkbackOffset, 4), 0) &&
                      lib::WriteChunkRecord(c, Out(record, kTalkbackOffset + 4, 6), 1, 1) &&
                      lib::WriteChunkRecord(c, Out(record, kTalkbackOffset + 10, 15), 2);
           }) &&
           WriteElements(stream, 11, 4, 56, [&](CDataStreamRW& e, int i) {
               Span group = Part(record, kMuteOffset + i * 56, 56);
               return lib::WriteChunkRecord(e, Out(group, 0, 9), 0) && lib::WriteChunkRecord(e, Out(group, 9, 47), 1);
           }) &&
           WriteElements(stream, 12, 4, 60, [&](CDataStreamRW& e, int i) {
               Span group = Part(record, kDcaOffset + i * 60, 60);
               return lib::WriteChunkRecord(e, Out(group, 0, 12), 0) && lib::WriteChunkRecord(e, Out(group, 12, 47), 1);
           }) &&
           WriteElements(stream, 13, 4, 284,
                         [&](CDataStreamRW& e, int i) { return WriteUnit(e, Part(record, kFxOffset + i * 284, 284), 2); }) &&
           WriteElements(stream, 17, 4, 278,
                         [&](CDataStreamRW& e, int i) { return WriteUnit(e, Part(record, kGeqOffset + i * 278, 278), 1); }) &&
           lib::WriteChunkArray(stream, Out(record, kExtInsOffset, 32), 8, 14) &&
           WriteChunk(stream, 15, 0, [&](CDataStreamRW& c) { return lib::WriteChunkArray(c, Out(record, kBlock16Offset, 8), 4, 0); }) &&
           lib::WriteChunkRecord(stream, Out(record, kBlock18Offset, 4), 16);
}

int CLibDataScene::ReadBody(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    // A record shorter than a scene answers 0 and is left as it was.
    if (record.size() < sizeof(SLibScenePrm)) {
        return kChunkMissing;
    }
    // Bus elements are read over their present values, then copied back
    // into the bus images for the parameters each bus has.
    std::vector<std::uint8_t> work(record.begin(), record.begin() + sizeof(SLibScenePrm));
    BusRecords buses = CaptureBuses(work);
    ConvertBuses(buses);
    // The chunks carry stored bytes, so they are read over a stored-order copy.
    if (!ToStored(work)) {
        return kChunkMissing;
    }
    const int result = ReadSceneChunks(stream, work, buses);
    // A good read followed by a failed conversion back still answers 0.
    if (result != kChunkRead || !FromStored(work)) {
        return result != kChunkRead ? result : kChunkMissing;
    }
    ConvertBuses(buses);
    VisitBuses(work, buses, CLibValueCtrlImage::EDirection::kWrite);
    // The caller's record is changed only here, after everything succeeded.
    std::copy(work.begin(), work.end(), record.begin());
    return kChunkRead;
}

int CLibDataScene::ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    // The stored record is read into directly. The host copy only gives the present bus values.
    std::vector<std::uint8_t> host(record.begin(), record.begin() + sizeof(SLibScenePrm));
    if (!FromStored(host)) {
        return kChunkMissing;
    }
    BusRecords buses = CaptureBuses(host);
    ConvertBuses(buses);
    // On failure, record keeps whatever chunks were read before the one that failed.
    const int result = ReadSceneChunks(stream, record, buses);
    if (result != kChunkRead) {
        return result;
    }
    // The updated record is brought to host order again so the buses can be copied into it, then
    // returned to stored order.
    std::copy(record.begin(), record.begin() + sizeof(SLibScenePrm), host.begin());
    if (!FromStored(host)) {
        return kChunkMissing;
    }
    ConvertBuses(buses);
    VisitBuses(host, buses, CLibValueCtrlImage::EDirection::kWrite);
    if (!ToStored(host)) {
        return kChunkMissing;
    }
    std::copy(host.begin(), host.end(), record.begin());
    return kChunkRead;
}

int CLibDataScene::ReadSceneChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, std::vector<std::uint8_t>& buses)
{
    // first is taken before the counter moves on, so element i of a kind fills record first + i:
    // AUX element 2 fills record 3 + 2 = 5.
    int bus = 0;
    const auto readBuses = [&](const SBusKind& kind) {
        int first = bus;
        bus += kind.count;
        return ReadElements(stream, kind.id, kind.count, [&](CDataStreamRW& e, int i) {
            return lib::ReadOutChannelChunks(e, Span(buses.data() + (first + i) * kOutChSize, kOutChSize));
        });
    };
    // The name is read into a local array and copied into the record only at 1011, after every
    // chunk was read.
    std::array<char, lib::kSceneNameLength> name{};
    const int result = ReadInOrder(
        [&] { return lib::ReadNameChunk(stream, name); },
        [&] { return lib::ReadChunkRecord(stream, Part(record, SLibScenePrm::kInfoOffset, SLibScenePrm::kInfoSize), 0); },
        [&] { return lib::ReadChunkArray(stream, Part(record, 0, 1472), 16, 1); },
        [&] { return lib::ReadChunkArray(stream, Part(record, 1472, 1472), 16, 2); },
        [&] { return lib::ReadChunkArray(stream, Part(record, 2944, 32), 1, 3); },
        [&] { return lib::ReadChunkArray(stream, Part(record, 2976, 184), 2, 4); },
        [&] {
            return ReadElements(stream, 5, kChCount, [&](CDataStreamRW& e, int i) {
                return lib::ReadChannelChunks(e, Part(record, kChOffset + i * kChSize, kChSize));
            });
        },
        [&] { return readBuses(kBuses[0]); }, [&] { return readBuses(kBuses[1]); },
        [&] { return readBuses(kBuses[2]); }, [&] { return readBuses(kBuses[3]); },
        [&] {
            return ReadChunk(stream, 10, 0, [&](CDataStreamRW& c) {
                // Inside the talkback container the three records must all be read; any other
                // answer becomes 0.
                return Strict(ReadInOrder([&] { return lib::ReadChunkRecord(c, Part(record, kTalkbackOffset, 4), 0); },
                                          [&] { return lib::ReadChunkRecord(c, Part(record, kTalkbackOffset + 4, 6), 1, 1); },
                                          [&] { return lib::ReadChunkRecord(c, Part(record, kTalkbackOffset + 10, 15), 2); }));
            });
        },
        [&] {
            return ReadElements(stream, 11, 4, [&](CDataStreamRW& e, int i) {
                Span group = Part(record, kMuteOffset + i * 56, 56);
                return ReadInOrder([&] { return lib::ReadChunkRecord(e, Part(group, 0, 9), 0); },
                                   [&] { return lib::ReadChunkRecord(e, Part(group, 9, 47), 1); });
            });
        },
        [&] {
            return ReadElements(stream, 12, 4, [&](CDataStreamRW& e, int i) {
                Span group = Part(record, kDcaOffset + i * 60, 60);
                return ReadInOrder([&] { return lib::ReadChunkRecord(e, Part(group, 0, 12), 0); },
                                   [&] { return lib::ReadChunkRecord(e, Part(group, 12, 47), 1); });
            });
        },
        [&] {
            return ReadElements(stream, 13, 4,
                                [&](CDataStreamRW& e, int i) { return ReadUnit(e, Part(record, kFxOffset + i * 284, 284), 2); });
        },
        [&] {
            return ReadElements(stream, 17, 4,
                                [&](CDataStreamRW& e, int i) { return ReadUnit(e, Part(record, kGeqOffset + i * 278, 278), 1); });
        },
        [&] { return Strict(lib::ReadChunkArray(stream, Part(record, kExtInsOffset, 32), 8, 14)); },
        [&] {
            return ReadChunk(stream, 15, 0, [&](CDataStreamRW& c) {
                return Strict(lib::ReadChunkArray(c, Part(record, kBlock16Offset, 8), 4, 0));
            });
        },
        [&] { return Strict(lib::ReadChunkRecord(stream, Part(record, kBlock18Offset, 4), 16)); });
    if (result == kChunkRead) {
        std::copy(name.begin(), name.end(), record.begin() + SLibScenePrm::kNameOffset);
    }
    return result;
}

bool CLibDataScene::GetInfo(int n, std::span<std::uint8_t> out)
{
    if (out.size() < SLibScenePrm::kInfoSize) {
        return false;
    }
    // Opens entry n of this library's index and reads only the info record (id 0), without
    // decoding the scene.
    CLibDataStream stream(GetIndex(), n);
    if (!stream.OpenRead()) {
        return false;
    }
    std::array<std::uint8_t, SLibScenePrm::kInfoSize> info{};
    if (lib::ReadChunkRecord(stream, std::span<std::uint8_t>(info), 0) != kChunkRead) {
        return false;
    }
    // Stored order to host order before it is handed out.
    prm::FixSceneInfo(info.data(), kPrmModeFromBE);
    std::copy(info.begin(), info.end(), out.begin());
    return true;
}

bool CLibDataScene::SetInfo(int n, std::span<const std::uint8_t> info)
{
    SLibScenePrm record;
    std::uint32_t date = 0;
    // Fails when info is shorter than the info part, when entry n does not decode or when it has
    // no date.
    if (info.size() < SLibScenePrm::kInfoSize || Decode(n, record) != kChunkRead || !GetDate(n, date)) {
        return false;
    }
    std::copy_n(info.begin(), SLibScenePrm::kInfoSize, record.bytes.begin() + SLibScenePrm::kInfoOffset);
    // The entry keeps its date and lock state, so editing the info neither restamps nor unlocks
    // it.
    const CLibStat header(date, IsLocked(n));
    return EncodeAsGiven(n, CBytes(record), nullptr, nullptr, &header);
}

bool CLibDataScene::CaptureValues(std::span<std::uint8_t> record, int /*kind*/, int /*index*/)
{
    CSceneRW* store = lib::CurrentSceneStore();
    if (store == nullptr) {
        return false;
    }
    // The whole host-order image of the current store is copied into the record's start.
    const prm::MixSceneSpan image = store->GetImage();
    std::copy(image.begin(), image.end(), record.begin());
    return true;
}

namespace {

// Offline: the current store, unless the filter object has exactly one of
// its four bits set: then the remote store of that bit (tested 1, 0, 2, 3).
CSceneRW* ChooseOfflineStore(const CLibRecallFilter* filter)
{
    // Only a filter with exactly one bit set picks a remote store. A set bit whose remote store is
    // not live falls through to the current store.
    if (filter != nullptr && filter->GetSetCount() == 1) {
        for (int bit : {1, 0, 2, 3}) {
            if (filter->Test(bit)) {
                if (CDspSceneRW* remote = lib::FindLiveStore(ESceneStoreKind::kRemote, bit); remote != nullptr) {
                    return remote;
                }
            }
        }
    }
    return lib::CurrentSceneStore();
}

} // namespace

bool CLibDataScene::ApplyValues(std::span<const std::uint8_t> record, int /*kind*/, int index,
                                const CLibRecallFilter* filter)
{
    CSceneRW* current = lib::CurrentSceneStore();
    if (current == nullptr) {
        return false;
    }
    // Only the image part is recalled; the 18 info bytes are read from the record's info part.
    std::vector<std::uint8_t> image(record.begin(), record.begin() + SLibScenePrm::kImageSize);
    const prm::MixSceneSpan recalled(image.data(), prm::kMixSceneSize);
    const std::span<const std::uint8_t, 18> info(record.data() + SLibScenePrm::kInfoOffset, 18);
    // The recalled copy is passed with the current image, the info and the filter to
    // FilterSceneImage before any store receives it.
    lib::FilterSceneImage(recalled, current->GetImage(), info, filter);

    const bool online = GetOnlineState() == kOnlineStateOnline;
    CDspSceneRW* plain = lib::FindLiveStore(ESceneStoreKind::kLiveMix, -1);
    CSceneFadeManager* fades = GetSceneFadeManager();
    // A filter whose mode is off takes this path. Online it first sends library control 64 and
    // loads the live-mix store; offline it loads the current store.
    if (filter != nullptr && !filter->GetMode()) {
        // Undo: no fade, the image as it was.
        if (fades != nullptr) {
            fades->PostStopAll();
        }
        if (online && plain != nullptr) {
            if (CLibEditSender* sender = GetLibEditSender(); sender != nullptr) {
                sender->SendLibControl(64, -1, -1, -1);
            }
            plain->LoadImage(recalled);
        } else {
            current->LoadImage(recalled);
        }
        return true;
    }
    SSceneInfo sceneInfo;
    std::copy(info.begin(), info.end(), sceneInfo.bytes.begin());
    // The fade is prepared from the recalled image before any load, but it is started only on the
    // offline path.
    const bool fading = fades != nullptr && fades->PrepareFade(index, recalled, sceneInfo);
    // Online, a prepared fade is never started: all fades are stopped and the live-mix store loads
    // the image.
    if (online && plain != nullptr) {
        // The console recalls the scene itself; faded values stay where they are.
        if (fades != nullptr) {
            fades->PostStopAll();
        }
        plain->LoadImage(recalled);
        return true;
    }
    // Offline, the chosen store loads the image first, and only then does the prepared fade start.
    ChooseOfflineStore(filter)->LoadImage(recalled);
    if (fading) {
        fades->StartPrepared();
    }
    return true;
}

namespace {
// A pointer this file never owns or frees; it stays null until SetLibCurSceneText is called.
const CLibCurSceneText* g_curSceneText = nullptr;
} // namespace

// Stores the caller's pointer as it is, and passing null makes GetLibCurSceneText answer null
// again.
void SetLibCurSceneText(const CLibCurSceneText* text) noexcept { g_curSceneText = text; }

const CLibCurSceneText* GetLibCurSceneText() noexcept { return g_curSceneText; }
