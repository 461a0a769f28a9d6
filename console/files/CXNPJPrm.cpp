/*
 * Reads and writes the project file's tagged chunks. CXNPJPrm opens one chunk per node and hands
 * its payload to ReadPayload or WritePayload. ReadSection and WriteSection wrap this with
 * defaults, byte-order swapping and converter import and export, and Judge lets the parent chain
 * forgive an absent section. Records hold a flat byte buffer described by field widths; when the
 * stream is itself a chunk, they take or put their child chunk straight in the parent's bytes.
 * Containers read children in order from a mark, lists read a big-endian u16 count and then their
 * items, and item lists put their leads between the count and the items.
 */
#include "console/files/CXNPJPrm.h"

#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

// ---- CXNPJPrm -------------------------------------------------------------

bool CXNPJPrm::OnChildResult(std::int32_t result, CXNPJPrm* child)
{
    // Each parent may decide a child's result. At the root of the chain, only kReadDone is
    // accepted.
    if (m_parent != nullptr) {
        return m_parent->OnChildResult(result, child);
    }
    return result == kReadDone;
}

std::int32_t CXNPJPrm::ReadChunk(CDataStreamRW& stream)
{
    CXNPJDataStreamChunk chunk(stream, m_tag);
    if (!chunk.OpenRead()) {
        // Absent unless the search met damage, which must end the read.
        if (chunk.IsDamaged()) {
            return CExceptionResult::kResultDamaged;
        }
        return kReadAbsent;
    }
    // m_wasFound is set only when the chunk opened; ReadChild uses it to tell a missing chunk from
    // one that was found but not read.
    m_wasFound = true;
    m_version2 = chunk.GetVersion2();
    return ReadPayload(chunk);
}

bool CXNPJPrm::WriteChunk(CDataStreamRW& stream)
{
    CXNPJDataStreamChunk chunk(stream, m_tag);
    const std::int64_t size = GetWriteSize();
    // A non-negative write size is declared up front; a negative size takes BeginWrite, which is
    // given no size.
    if (!(size >= 0 ? chunk.BeginWriteOf(static_cast<std::uint32_t>(size)) : chunk.BeginWrite())) {
        return false;
    }
    return WritePayload(chunk);
}

void CXNPJPrm::LayReadDefaults()
{
    // Defaults are laid in host order: first the plain ones, then the converter's on top. The swap
    // then puts them in file order, so bytes the read does not overwrite swap back correctly along
    // with the bytes it does.
    SetDefaults();
    if (m_converter != nullptr) {
        m_converter->Defaults(*this);
    }
    SwapRecord();
}

CXNPJPrm::EDefaultsReach CXNPJPrm::AskDefaultsReach()
{
    // Defaults that reach beyond the record cannot wait for the payload; ReadSection lays them
    // before the read.
    if (!DefaultsStayInRecord()) {
        return EDefaultsReach::kBeyondRecord;
    }
    const bool whole = m_converter != nullptr && m_converter->DefaultsFillRecord(*this);
    return whole ? EDefaultsReach::kWholeRecord : EDefaultsReach::kRecord;
}

std::int32_t CXNPJPrm::ReadSection(CXNPJPrm& section, CDataStreamRW& stream)
{
    // Defaults confined to the record are only marked pending. A payload covering the whole record
    // drops them (TakePayload), and every other path lays them before use.
    if (section.DefaultsReach() != EDefaultsReach::kBeyondRecord) {
        section.m_defaultsPending = true;
    } else {
        section.LayReadDefaults();
    }
    // This is cleared per pass, so a retry in ReadChild sees only whether this pass found the
    // chunk.
    section.m_wasFound = false;
    const std::int32_t result = section.ReadChunk(stream);
    // A section that answered without a search or a payload (a kind's own
    // ReadChunk may) holds its defaults as when they were laid first.
    section.LayPendingDefaults();
    // Only kReadDone counts as read; containers consult this for their processors and lists for
    // their read counts.
    section.m_wasRead = result == kReadDone;
    if (result == kReadDone) {
        // The record goes back to host order before import, and only after a successful read.
        section.SwapRecord();
        section.RunImport();
    }
    return result;
}

void CXNPJPrm::RunImport()
{
    // The record's own import runs first, then the converter's, so the converter sees the imported
    // values.
    ImportRecord();
    if (m_converter != nullptr) {
        m_converter->Import(*this);
    }
}

bool CXNPJPrm::WriteSection(CXNPJPrm& section, CDataStreamRW& stream)
{
    // Zeroes that the converter's defaults overwrite whole are left out.
    if (section.DefaultsReach() != EDefaultsReach::kWholeRecord) {
        section.SetDefaults();
    }
    // The export order is: the record's own export, then the converter's defaults, then the
    // converter's export, then the swap to file order just before the chunk is written.
    section.ExportRecord();
    if (section.m_converter != nullptr) {
        section.m_converter->Defaults(section);
        section.m_converter->Export(section);
    }
    section.SwapRecord();
    return section.WriteChunk(stream);
}

std::int32_t CXNPJPrm::Judge(CXNPJPrm& child, CDataStreamRW& stream, std::int32_t result)
{
    // A failed search leaves an error behind; damage stays whatever is done.
    // A stream without one has nothing to clear.
    if (stream.GetResult() != CExceptionResult::kResultOk) {
        (void)stream.ClearResult();
    }
    // A read that failed ends the load whatever a section's rule says: only
    // absence may be forgiven. A success needs no verdict (the rules'
    // answers have no other effect), so the chain is not climbed for it.
    if (result <= kReadDone) {
        return result;
    }
    // The child's own chain decides: an absence it forgives becomes kReadDone, and otherwise the
    // absence is returned.
    return child.OnChildResult(result, &child) ? kReadDone : result;
}

std::int32_t CXNPJPrm::ReadChildOnce(CXNPJPrm* child, CDataStreamRW& stream, const char* tag)
{
    // A null child counts as read, so tables may leave slots empty.
    if (child == nullptr) {
        return kReadDone;
    }
    if (tag != nullptr) {
        // A given tag replaces the child's tag before the search; lists use this for their item
        // tag.
        child->SetTag(tag);
    }
    return Judge(*child, stream, ReadSection(*child, stream));
}

std::int32_t CXNPJPrm::ReadChild(CXNPJPrm* child, CDataStreamRW& stream, const char* tag)
{
    if (child == nullptr) {
        return kReadDone;
    }
    if (tag != nullptr) {
        child->SetTag(tag);
    }
    std::int32_t result = ReadSection(*child, stream);
    // The retry is only for a chunk not found at all. The error is cleared, the stream returns to
    // the container's mark, and the search runs again from there, so a chunk stored before the
    // current position can still be found.
    if (result == kReadAbsent && !child->m_wasFound) {
        (void)stream.ClearResult();
        stream.SeekToMark();
        result = ReadSection(*child, stream);
    }
    return Judge(*child, stream, result);
}

bool CXNPJPrm::WriteChild(CXNPJPrm* child, CDataStreamRW& stream, const char* tag)
{
    if (child == nullptr) {
        return true;
    }
    if (tag != nullptr) {
        child->SetTag(tag);
    }
    return WriteSection(*child, stream);
}

// ---- CXNPJRecordPrm -------------------------------------------------------

CXNPJRecordPrm::CXNPJRecordPrm(CXNPJPrm* parent, const char* tag, std::span<const std::uint8_t> fieldWidths)
    : CXNPJPrm(parent, tag),
      m_fields(fieldWidths),
      m_record(std::accumulate(fieldWidths.begin(), fieldWidths.end(), std::size_t{0}))
{
}

// A raw-size record has no field widths, so SwapRecord swaps nothing in it.
CXNPJRecordPrm::CXNPJRecordPrm(CXNPJPrm* parent, const char* tag, std::uint32_t rawSize)
    : CXNPJPrm(parent, tag), m_record(rawSize)
{
}

// The record copies the shape's widths and size, but gets its own zero-filled bytes.
CXNPJRecordPrm::CXNPJRecordPrm(CXNPJPrm* parent, const char* tag, const CXNPJRecordPrm& shape)
    : CXNPJPrm(parent, tag), m_fields(shape.m_fields), m_record(shape.m_record.size())
{
}

void CXNPJRecordPrm::SetDefaults()
{
    std::fill(m_record.begin(), m_record.end(), std::uint8_t{0});
}

bool CXNPJRecordPrm::DefaultsStayInRecord()
{
    const CXNPJConv* converter = GetConverter();
    // Without a converter, the defaults always stay within the record.
    return converter == nullptr || converter->DefaultsStayInRecord();
}

void CXNPJRecordPrm::SwapRecord()
{
    // Files are big-endian; reversing a field twice restores it, so this one
    // operation serves both directions.
    if constexpr (!big_endian::kHostReversed) {
        return;
    }
    std::uint8_t* field = m_record.data();
    for (const std::uint8_t width : m_fields) {
        // Only 2- and 4-byte fields are reversed, and other widths are stepped over. For example,
        // with widths {1, 2}, the bytes 05 12 34 become 05 34 12 on a reversed host.
        if (width == 2 || width == 4) {
            std::reverse(field, field + width);
        }
        field += width;
    }
}

std::int32_t CXNPJRecordPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    // The file's payload size is kept even when it differs from the record size.
    m_storedSize = chunk.GetPayloadSize();
    // At most the record size is read. A longer payload leaves its rest unread, and a shorter one
    // leaves the record's tail as laid before the read. For example, a 6-byte payload into a
    // 4-byte record reads 4 bytes.
    const auto n = static_cast<std::int32_t>(std::min(chunk.GetPayloadSize(), GetRecordSize()));
    if (n > 0 && chunk.ReadExact(m_record.data(), n) != n) {
        return chunk.GetResult();
    }
    return kReadDone;
}

bool CXNPJRecordPrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    const auto n = static_cast<std::int32_t>(GetRecordSize());
    // The write is exactly the record size, with nothing for an empty record.
    return n == 0 || chunk.WriteExact(m_record.data(), n) == n;
}

std::int32_t CXNPJRecordPrm::ReadChunk(CDataStreamRW& stream)
{
    constexpr std::uint32_t kVersionSize = CXNPJDataStreamChunk::kVersionSize;
    // The direct path needs the stream to be a chunk; any other stream goes through a chunk
    // object.
    CDataStreamChunk* parent = CDataStreamChunk::AsChunk(stream);
    if (parent != nullptr) {
        const std::uint32_t before = parent->GetPosition();
        std::uint32_t size = 0;
        const std::uint8_t* chunk = parent->TakeChild(CDataStreamChunk::PackTag(GetTag()), size);
        if (chunk != nullptr) {
            // The child's bytes begin with kVersionSize version bytes, and the payload follows
            // them.
            if (size >= kVersionSize && TakePayload(chunk + kVersionSize, size - kVersionSize)) {
                // The second version byte is recorded with the find, as the chunk-object path
                // records GetVersion2.
                NoteFound(chunk[1]);
                return kReadDone;
            }
            // Back in front of it: a chunk object of its own reads it, as it
            // reads every case the payload alone does not settle.
            (void)parent->SeekTo(before);
        }
    }
    // A chunk object reads over the defaults, and finds absence too.
    LayPendingDefaults();
    return CXNPJPrm::ReadChunk(stream);
}

bool CXNPJRecordPrm::TakePayload(const std::uint8_t* payload, std::uint32_t size)
{
    m_storedSize = size;
    const std::uint32_t n = std::min(size, GetRecordSize());
    // A payload shorter than the record leaves tail bytes unwritten, so pending defaults are laid
    // first; a full payload makes them needless. For example, 2 payload bytes into a 4-byte record
    // lay the defaults, then copy 2 bytes.
    if (n < GetRecordSize()) {
        LayPendingDefaults();
    } else {
        DropPendingDefaults();
    }
    if (n > 0) {
        std::memcpy(m_record.data(), payload, n);
    }
    // The base always accepts. An override that refuses sends the read back through a chunk
    // object.
    return true;
}

bool CXNPJRecordPrm::WriteChunk(CDataStreamRW& stream)
{
    constexpr std::uint32_t kVersionSize = CXNPJDataStreamChunk::kVersionSize;
    CDataStreamChunk* parent = CDataStreamChunk::AsChunk(stream);
    const std::int64_t size = GetWriteSize();
    // Room is asked for only when the size is known and adding the version bytes cannot overflow a
    // u32; otherwise the chunk-object path writes it.
    std::uint8_t* room = parent != nullptr && size >= 0 && size <= UINT32_MAX - kVersionSize
                             ? parent->PutChild(CDataStreamChunk::PackTag(GetTag()),
                                                kVersionSize + static_cast<std::uint32_t>(size))
                             : nullptr;
    if (room == nullptr) {
        return CXNPJPrm::WriteChunk(stream);
    }
    // The version bytes a chunk object of this program writes.
    room[0] = 0;
    room[1] = 0;
    // The payload starts right after the two version bytes.
    PutPayload(room + kVersionSize);
    return true;
}

void CXNPJRecordPrm::PutPayload(std::uint8_t* room)
{
    if (!m_record.empty()) {
        std::memcpy(room, m_record.data(), m_record.size());
    }
}

// ---- CXNPJContainerPrm ----------------------------------------------------

void CXNPJContainerPrm::HoldOnly(std::span<const char* const> tags)
{
    // An empty tag list holds every child in.
    if (tags.empty()) {
        HoldAll();
        return;
    }
    // Every child starts held out, and each child whose tag matches the first four characters of
    // any listed tag is taken back in.
    m_heldOut.assign(m_children.size(), true);
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        for (const char* tag : tags) {
            if (m_children[i] != nullptr && std::equal(tag, tag + 4, m_children[i]->GetTag())) {
                m_heldOut[i] = false;
            }
        }
    }
}

CXNPJPrm* CXNPJContainerPrm::Held(std::size_t i) const
{
    // An index past the flags counts as held in, so children without a flag are returned as they
    // are.
    return i < m_heldOut.size() && m_heldOut[i] ? nullptr : m_children[i];
}

bool CXNPJContainerPrm::WriteChunk(CDataStreamRW& stream)
{
    // Only a wrapper is left out when it holds nothing.
    bool empty = m_pattern == EXNPJPattern::kWrapper;
    // The scan stops at the first child that is held in.
    for (std::size_t i = 0; empty && i < m_children.size(); ++i) {
        empty = Held(i) == nullptr;
    }
    return empty ? true : CXNPJPrm::WriteChunk(stream);
}

std::int32_t CXNPJContainerPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    if (m_pattern == EXNPJPattern::kSingleChild) {
        // A single child is read once, with no mark and no retry; with no child at all, the read
        // is done.
        return m_children.empty() ? kReadDone : ReadChildOnce(Held(0), chunk);
    }
    // The mark lets ReadChild rewind for a child stored before the current position.
    chunk.SetMark();
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const std::int32_t result = ReadChild(Held(i), chunk);
        // The first failure, or an absence not forgiven, ends the container's read with that
        // result.
        if (result != kReadDone) {
            return result;
        }
    }
    // When processors are listed and none of them was read, the container reports itself absent,
    // so its own parent judges it.
    const bool noProcessor = !m_processors.empty() && std::none_of(m_processors.begin(), m_processors.end(),
                                                                     [](const CXNPJPrm* p) { return p->WasRead(); });
    return noProcessor ? kReadAbsent : kReadDone;
}

bool CXNPJContainerPrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // A held-out child arrives as null, and WriteChild passes over it as written.
        if (!WriteChild(Held(i), chunk)) {
            return false;
        }
    }
    return true;
}

// ---- CXNPJListPrm ---------------------------------------------------------

bool CXNPJListPrm::AcceptsVersion(std::uint16_t version, std::int16_t revision) const
{
    if (m_pattern != EXNPJPattern::kNamedGroup) {
        return CXNPJPrm::AcceptsVersion(version, revision);
    }
    // A named group accepts a version as its first member does; a group without members accepts
    // any.
    const CXNPJPrm* first = GetChildCount() > 0 ? GetChild(0) : nullptr;
    return first == nullptr || first->AcceptsVersion(version, revision);
}

std::int32_t CXNPJListPrm::ReadChunk(CDataStreamRW& stream)
{
    // An empty group neither searches for nor writes a chunk, and reads as done.
    return IsEmptyGroup() ? kReadDone : CXNPJPrm::ReadChunk(stream);
}

bool CXNPJListPrm::WriteChunk(CDataStreamRW& stream)
{
    return IsEmptyGroup() ? true : CXNPJPrm::WriteChunk(stream);
}

std::int32_t CXNPJListPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    // The read count is reset first, so a failed count read leaves it at 0.
    m_readCount = 0;
    std::uint16_t stored = 0;
    if (!chunk.ReadU16BE(stored)) {
        // The chunk is in error now, so the first item's search reports it
        // absent and the chain judges that.
        return ReadChildOnce(GetChild(0), chunk, m_itemTag);
    }
    return ReadItems(chunk, stored);
}

std::int32_t CXNPJListPrm::ReadItems(CXNPJDataStreamChunk& chunk, std::uint16_t stored)
{
    // The stored count is kept even when it exceeds the members on hand.
    m_storedCount = stored;
    m_readCount = 0;
    // Only min(stored, members) items are read. For example, stored 5 with 3 members reads 3;
    // stored 2 with 3 members reads 2 and leaves the third untouched.
    const std::int32_t count = std::min<std::int32_t>(stored, GetChildCount());
    for (std::int32_t i = 0; i < count; ++i) {
        CXNPJPrm* member = GetChild(i);
        const std::int32_t result = ReadChildOnce(member, chunk, m_itemTag);
        if (result != kReadDone) {
            return result;
        }
        // A null member, or one actually read, counts; an absence that was only forgiven does not.
        m_readCount += member == nullptr || member->WasRead() ? 1 : 0;
    }
    return kReadDone;
}

bool CXNPJListPrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    // The count written is the current child count, truncated to u16.
    return chunk.WriteU16BE(static_cast<std::uint16_t>(GetChildCount())) && WriteItems(chunk);
}

bool CXNPJListPrm::WriteItems(CXNPJDataStreamChunk& chunk)
{
    // The count is the one the list's head announced: asked once, as a
    // strip's send groups answer it through two calls.
    const std::int32_t count = GetChildCount();
    for (std::int32_t i = 0; i < count; ++i) {
        if (!WriteChild(GetChild(i), chunk, m_itemTag)) {
            return false;
        }
    }
    return true;
}

// ---- CXNPJItemListPrm -----------------------------------------------------

CXNPJPrm* CXNPJItemListPrm::GetChild(std::int32_t index) const
{
    // An out-of-range index gives null, which the read and write helpers treat as nothing to do.
    return index >= 0 && index < GetChildCount() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

std::int32_t CXNPJItemListPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    // Without leads, this is a plain list.
    if (m_leads.empty()) {
        return CXNPJListPrm::ReadPayload(chunk);
    }
    // A count that cannot be read reads as none; the leads then report
    // themselves absent from the chunk's error.
    std::uint16_t stored = 0;
    (void)chunk.ReadU16BE(stored);
    // The file layout is the count, then the leads, then the items.
    const std::int32_t result = ReadLeads(chunk);
    return result != kReadDone ? result : ReadItems(chunk, stored);
}

std::int32_t CXNPJItemListPrm::ReadLeads(CXNPJDataStreamChunk& chunk)
{
    for (CXNPJPrm* lead : m_leads) {
        const std::int32_t result = ReadChildOnce(lead, chunk);
        if (result != kReadDone) {
            return result;
        }
    }
    return kReadDone;
}

bool CXNPJItemListPrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    // Writes mirror the read layout: the count, the leads, then the items.
    if (!chunk.WriteU16BE(static_cast<std::uint16_t>(GetChildCount()))) {
        return false;
    }
    return std::all_of(m_leads.begin(), m_leads.end(), [&chunk](CXNPJPrm* lead) { return WriteChild(lead, chunk); }) &&
           WriteItems(chunk);
}
