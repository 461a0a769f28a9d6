/*
 * Builds the channel and output-channel library kinds. Both apply their records to a strip through
 * a category writer, which is reached by way of ApplyValues, ApplyChannel and ApplyThroughWriter.
 * ApplyValues adds categories 0 to 2 to a copy of the filter. ApplyChannel checks the target kind.
 * ApplyThroughWriter copies the record, pairs the shape's writer with a write control on the
 * current scene store, and runs ApplyCategories. Default names come from the name target's strip
 * name, read from the same store.
 */
#include "console/library/CLibDataCh.h"

#include "console/library/LibLayouts.h"
#include "console/library/LibTarget.h"
#include "console/params/CSceneRW.h"

#include <vector>

namespace {

constexpr int kStripNameLength = 6;
constexpr std::array<int, 3> kKeptCategories = {0, 1, 2};

// These skip tests are handed to the write control. The channel test covers 18 and 41, and the
// output test covers 41, 63 and 84 to 88.
bool SkipChannelKeyIns(int param) { return param == 18 || param == 41; }
bool SkipOutChannelKeyIns(int param) { return param == 41 || param == 63 || (param >= 84 && param <= 88); }

// The category writer over the record with a write visitor of the strip.
template <class TWriter, class TWrite>
bool ApplyThroughWriter(std::span<const std::uint8_t> record, int kind, int index, const CLibRecallFilter* categories,
                        CLibValueCtrl::SkipFn skip)
{
    if (!lib::CanApplyToStrip(kind, index)) {
        return false;
    }
    // The writer needs a mutable span and the record is const, so it works on this copy.
    std::vector<std::uint8_t> copy(record.begin(), record.end());
    TWriter writer(copy);
    TWrite write(*lib::CurrentSceneStore(), kind, index, CLibValueCtrlChWrite::kStripFlags, skip);
    // A refresh is posted only when at least one range with a flag was written.
    if (ApplyCategories(writer, write, categories) != -1) {
        lib::PostStripRefresh(kind, index);
    }
    // The answer is true once the strip accepted the apply, even if every range was kept.
    return true;
}

} // namespace

bool ReadTargetChName(int kind, int index, std::span<char> buffer)
{
    CSceneRW* store = lib::CurrentSceneStore();
    // The buffer needs room for the six characters plus the terminator.
    if (store == nullptr || !lib::IsValidTarget(kind, index) || buffer.size() <= kStripNameLength) {
        return false;
    }
    int end = 0;
    for (int i = 0; i < kStripNameLength; ++i) {
        buffer[static_cast<std::size_t>(i)] = static_cast<char>(store->Get(lib::TargetAddress(kind, index, 0, i)));
        // end follows the last non-blank character, so inner blanks stay. For example, "A B   "
        // gives "A B", and six blanks give an empty string.
        end = buffer[static_cast<std::size_t>(i)] != ' ' ? i + 1 : end;
    }
    buffer[static_cast<std::size_t>(end)] = '\0';
    return true;
}

template <class TRecord>
bool CLibDataChBase<TRecord>::DefaultName(int n, std::span<char> buffer)
{
    char word[kStripNameLength + 1] = {};
    // There is no default name when the strip's name cannot be read. When it can, the word has at
    // most six characters.
    return ReadTargetChName(this->NameTargetKind(), this->NameTargetIndex(), word) &&
           CLibData::FormatDefaultName(word, n, buffer);
}

template <class TRecord>
bool CLibDataChBase<TRecord>::ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                          const CLibRecallFilter* filter)
{
    // With no filter, no category is kept, so every range in the table is written.
    if (filter == nullptr) {
        return ApplyChannel(record, kind, index, nullptr);
    }
    // A copy is used, so the caller's filter keeps its own categories while 0 to 2 are added here.
    CLibRecallFilter categories(*filter);
    categories.SetMode(true);
    for (int c : kKeptCategories) {
        (void)categories.Set(c);
    }
    return ApplyChannel(record, kind, index, &categories);
}

// Both record types are instantiated here because the template's members are defined in this file.
template class CLibDataChBase<SLibChPrm>;
template class CLibDataChBase<SLibOutChPrm>;

// ---- channel --------------------------------------------------------------------------

int CLibDataCh::ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    return lib::ReadChannelChunks(stream, record);
}

bool CLibDataCh::WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                             const std::uint8_t* /*extra*/)
{
    return WriteNameIfGiven(stream, name) && lib::WriteChannelChunks(stream, record);
}

bool CLibDataCh::ApplyChannel(std::span<const std::uint8_t> record, int kind, int index,
                              const CLibRecallFilter* categories)
{
    // Only input-channel targets take a channel record.
    return kind == lib::kTargetCh &&
           ApplyThroughWriter<CLibChPrmWriterCh, CLibValueCtrlChWrite>(record, kind, index, categories, &SkipChannelKeyIns);
}

// ---- output channel ------------------------------------------------------------------------

int CLibDataOutCh::ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    return lib::ReadOutChannelChunks(stream, record);
}

bool CLibDataOutCh::WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                const std::uint8_t* /*extra*/)
{
    return WriteNameIfGiven(stream, name) && lib::WriteOutChannelChunks(stream, record);
}

bool CLibDataOutCh::ApplyChannel(std::span<const std::uint8_t> record, int kind, int index,
                                 const CLibRecallFilter* categories)
{
    // Any output kind takes an output-channel record.
    return lib::IsOutputKind(kind) &&
           ApplyThroughWriter<CLibChPrmWriterOutCh, CLibValueCtrlOutChWrite>(record, kind, index, categories, &SkipOutChannelKeyIns);
}
