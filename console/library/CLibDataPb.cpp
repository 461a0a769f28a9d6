/*
 * Streams the two patchbay libraries and applies them to the scene. A record is a run of
 * fixed-size elements, one per channel or port, whose shape and parameter block are given at
 * construction. Storing and loading go through one array chunk, and byte order is converted
 * element by element. CaptureValues fills each element from the current scene store. Recall copies
 * the record and lets each library's keep rule decide, element by element, whether that element is
 * written to the store.
 */
#include "console/library/CLibDataPb.h"

#include "console/library/CLibRecallFilter.h"
#include "console/library/LibChunkIO.h"
#include "console/library/LibTarget.h"
#include "console/params/CSceneRW.h"
#include "console/params/PrmDescriptors.h"

#include <vector>

namespace {

// The chunk id that the whole element array is written and read under.
constexpr std::uint8_t kPatchChunk = 0;

} // namespace

template <class TRecord>
int CLibDataPbGen<TRecord>::ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    // Returns the chunk reader's 1 / 0 / −1 answer unchanged.
    return lib::ReadChunkArray(stream, record, ElementSize(), kPatchChunk);
}

template <class TRecord>
bool CLibDataPbGen<TRecord>::WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                         const std::uint8_t* /*extra*/)
{
    return this->WriteNameIfGiven(stream, name) &&
           lib::WriteChunkArray(stream, std::span<const std::uint8_t>(record), ElementSize(), kPatchChunk);
}

template <class TRecord>
bool CLibDataPbGen<TRecord>::ConvertByteOrder(std::span<std::uint8_t> record)
{
    CLibValueCtrlConvEndian convert;
    // Each element is walked on its own, since the walker knows one element's shape, not the whole
    // array.
    for (std::size_t at = 0; at < record.size(); at += ElementSize()) {
        LibWalk(record.subspan(at, ElementSize()), m_element, convert);
    }
    return true;
}

template <class TRecord>
bool CLibDataPbGen<TRecord>::CaptureValues(std::span<std::uint8_t> record, int /*kind*/, int /*index*/)
{
    CSceneRW* store = lib::CurrentSceneStore();
    if (store == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i * ElementSize() < record.size(); ++i) {
        // Element i reads patch i of the block from the scene store into its own bytes.
        CLibValueCtrlPatch capture(*store, m_block, static_cast<int>(i));
        LibWalk(record.subspan(i * ElementSize(), ElementSize()), m_element, capture);
    }
    return true;
}

template <class TRecord>
template <class TKeep>
bool CLibDataPbGen<TRecord>::WriteElements(std::span<const std::uint8_t> record, TKeep&& keep)
{
    CSceneRW* store = lib::CurrentSceneStore();
    if (store == nullptr) {
        return false;
    }
    // A copy, so that keep may alter an element (the input patch resets a port) without touching
    // the caller's record.
    std::vector<std::uint8_t> copy(record.begin(), record.end());
    // One descriptor, that of the block's first parameter, is used to read the value handed to
    // keep for every element.
    const SPrmDesc* desc = prm::GetBlockPrmDesc(m_block, 0, 0);
    for (std::size_t i = 0; i * ElementSize() < copy.size(); ++i) {
        const std::span<std::uint8_t> element = std::span<std::uint8_t>(copy).subspan(i * ElementSize(), ElementSize());
        // When keep answers true the element is skipped, and the store keeps its present value for
        // that channel or port.
        if (!keep(static_cast<int>(i), GetTypedValue(desc, element.data()), element)) {
            CLibValueCtrlPatchWrite write(*store, m_block, static_cast<int>(i));
            LibWalk(element, m_element, write);
        }
    }
    return true;
}

template class CLibDataPbGen<SLibInPbPrm>;
template class CLibDataPbGen<SLibOutPbPrm>;

bool CLibDataInPb::ApplyValues(std::span<const std::uint8_t> record, int /*kind*/, int /*index*/,
                               const CLibRecallFilter* filter)
{
    // A channel on an excluded port is left without one.
    const SPrmDesc* desc = prm::InputPatchParamDescriptor(0, 0);
    return WriteElements(record, [&](int /*channel*/, std::int32_t port, std::span<std::uint8_t> element) {
        if (LibSectionExcluded(filter, port)) {
            SetTypedValue(desc, element.data(), desc->defaultValue);
        }
        // Always false: after any reset, every input element is still written.
        return false;
    });
}

bool CLibDataOutPb::ApplyValues(std::span<const std::uint8_t> record, int /*kind*/, int /*index*/,
                                const CLibRecallFilter* filter)
{
    return WriteElements(record, [&](int port, std::int32_t /*source*/, std::span<std::uint8_t> /*element*/) {
        // True for an excluded port, so that port keeps the source it has in the store.
        return LibSectionExcluded(filter, port);
    });
}
