/*
 * Keeps library entries as flash page records, each reached through a per-slot 16-bit handle in a
 * store. Every record is a header (kind, filler, two lock bytes, big-endian date) followed by the
 * body. Reads go through Record, which drops a missing handle or a payload shorter than the
 * header. Writes compose a new or rewritten page; TakeWritten then moves the slot's handle to it,
 * frees the old page and collects garbage. An entry is locked when its two lock bytes differ, and
 * they change only by clearing bits until a byte runs out and the header is renewed.
 */
#include "console/library/CLibDataInfo.h"

#include "console/library/LibDate.h"
#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kUnlocked = 0xFF;
constexpr std::uint8_t kLockedA = 0xFE;

// The two's-complement trick keeps only the lowest set bit: 0xFC gives 0x04, and 0 gives 0.
std::uint8_t LowestSetBit(std::uint8_t v) noexcept { return static_cast<std::uint8_t>(v & -v); }

// Lock bytes change by clearing bits: locking takes A's lowest set bit,
// unlocking takes B's lowest set bit i (and A's bit i when A still has a set
// bit at or below i). Answers false when nothing changes; renew is set when
// the byte that must change has run out of bits.
bool NextLockBytes(std::uint8_t& a, std::uint8_t& b, bool on, bool& renew) noexcept
{
    renew = false;
    if (on) {
        if (a == 0) {
            a = kLockedA;
            b = kUnlocked;
            renew = true;
            return true;
        }
        if (a != b) {
            return false;
        }
        // From 0xFF/0xFF, locking gives A = 0xFE, and the bytes now differ. Unlocking then clears
        // B's bit 0x01, giving 0xFE; A has no bit at or below it, so both bytes are 0xFE. After
        // eight locks A reaches 0, and the next lock renews the pair to 0xFE/0xFF.
        a = static_cast<std::uint8_t>(a & (a - 1));
        return true;
    }
    if (b == 0) {
        a = b = kUnlocked;
        renew = true;
        return true;
    }
    if (a == b) {
        return false;
    }
    const std::uint8_t bit = LowestSetBit(b);
    b = static_cast<std::uint8_t>(b & ~bit);
    if ((a & (bit | (bit - 1))) != 0) {
        a = static_cast<std::uint8_t>(a & ~bit);
    }
    return true;
}

} // namespace

// Returns the whole record, header included; size may be null, and it is set to 0 whenever the
// answer is null.
const std::uint8_t* CLibDataInfoMemory::Record(int n, std::size_t* size)
{
    const std::uint16_t handle = m_store.GetHandle(m_kind, n);
    std::size_t length = 0;
    const std::uint8_t* record =
        handle != lib::kNoHandle ? m_store.Entries().GetPagePayload(handle, length) : nullptr;
    if (record == nullptr || length < lib::kHeaderSize) {
        record = nullptr;
        length = 0;
    }
    if (size != nullptr) {
        *size = length;
    }
    return record;
}

const std::uint8_t* CLibDataInfoMemory::GetEntry(int n, std::size_t* size)
{
    std::size_t length = 0;
    const std::uint8_t* record = Record(n, &length);
    if (size != nullptr) {
        *size = record != nullptr ? length - lib::kHeaderSize : 0;
    }
    // The body starts after the header, and its size is the record length minus the header; an
    // empty slot gives null and 0.
    return record != nullptr ? record + lib::kHeaderSize : nullptr;
}

const std::uint8_t* CLibDataInfoMemory::GetRaw(int n, std::size_t* size) { return Record(n, size); }

bool CLibDataInfoMemory::IsLocked(int n)
{
    const std::uint8_t* record = Record(n, nullptr);
    return record != nullptr && record[lib::kHeaderLockA] != record[lib::kHeaderLockB];
}

bool CLibDataInfoMemory::GetDate(int n, std::uint32_t& date)
{
    const std::uint8_t* record = Record(n, nullptr);
    if (record == nullptr) {
        return false;
    }
    date = big_endian::Load32(record + lib::kHeaderDate);
    return true;
}

// With no stat the entry is unlocked and dated now; a locked stat gives lock bytes 0xFE/0xFF.
void CLibDataInfoMemory::MakeHeader(SHeader& header, const CLibStat* stat) const
{
    header[lib::kHeaderKind] = static_cast<std::uint8_t>(m_kind);
    header[lib::kHeaderFiller] = 0xFF;
    header[lib::kHeaderLockA] = stat != nullptr && stat->locked != 0 ? kLockedA : kUnlocked;
    header[lib::kHeaderLockB] = kUnlocked;
    big_endian::Store32(header + lib::kHeaderDate, stat != nullptr ? stat->date : LibDateNow());
}

// An empty handle counts as freed, so callers can pass a slot that held nothing.
bool CLibDataInfoMemory::FreeRecord(int handle)
{
    return handle == lib::kNoHandle || m_store.Entries().DeletePage(handle);
}

// A negative page is a failed write. A page equal to old was rewritten in place, so no handle
// changes and nothing is freed.
bool CLibDataInfoMemory::TakeWritten(int n, int old, int page, bool writeIndex)
{
    if (page < 0) {
        return false;
    }
    if (page >= lib::kNoHandle) {
        // No entry can hold that handle; the record would be lost anyway.
        (void)m_store.Entries().DeletePage(page);
        return false;
    }
    if (page == old) {
        return true;
    }
    bool ok = m_store.SetHandle(m_kind, n, static_cast<std::uint16_t>(page), writeIndex);
    // The old page is freed and garbage collected even when SetHandle failed; the answer is false
    // if any of the three steps failed.
    ok = FreeRecord(old) && ok;
    return m_store.Entries().CollectGarbage() && ok;
}

bool CLibDataInfoMemory::WriteEntry(int n, const void* body, std::size_t size, const CLibStat* stat)
{
    if (!HasSlot(n) || (size > 0 && body == nullptr)) {
        return false;
    }
    SHeader header;
    MakeHeader(header, stat);
    const int old = m_store.GetHandle(m_kind, n);
    CFlashPageRecordStore& entries = m_store.Entries();
    // An empty slot gets an appended page and a filled slot a rewrite of its page; with no stat
    // the index is written.
    const int page = old == lib::kNoHandle ? entries.AppendComposed(body, size, header, sizeof header)
                                           : entries.RewritePage(old, body, size, header, sizeof header);
    return TakeWritten(n, old, page, stat == nullptr || stat->writeIndex != 0);
}

bool CLibDataInfoMemory::Holds(int n, const void* body, std::size_t size, const CLibStat& stat)
{
    // The store pads a record with erased flash (ones).
    constexpr std::uint8_t kErased = 0xFF;
    std::size_t length = 0;
    const std::uint8_t* record = Record(n, &length);
    const std::size_t used = lib::kHeaderSize + size;
    // The stored length must be exactly the padded size of header plus body, or the entry does not
    // match.
    if (record == nullptr || length != flash_record::Padded(used) || (size > 0 && body == nullptr)) {
        return false;
    }
    SHeader header;
    MakeHeader(header, &stat);
    // The header rebuilt from stat must match byte for byte, date and lock bytes included, and the
    // padding must be all erased bytes.
    return std::memcmp(record, header, sizeof header) == 0 &&
           (size == 0 || std::memcmp(record + lib::kHeaderSize, body, size) == 0) &&
           std::all_of(record + used, record + length, [](std::uint8_t b) { return b == kErased; });
}

bool CLibDataInfoMemory::DeleteEntry(int n)
{
    const std::uint16_t old = m_store.GetHandle(m_kind, n);
    if (old == lib::kNoHandle) {
        // An empty slot answers false, and nothing is written.
        return false;
    }
    const bool ok = m_store.SetHandle(m_kind, n, lib::kNoHandle, true);
    return FreeRecord(old) && ok;
}

bool CLibDataInfoMemory::DeleteAndClose(int n)
{
    if (!HasSlot(n)) {
        return false;
    }
    const std::uint16_t old = m_store.GetHandle(m_kind, n);
    // Later handles move down one slot and the last slot is emptied; only that final SetHandle
    // writes the index. With 5 slots and n = 1, slots 1-3 take 2-4 and slot 4 becomes empty.
    const int last = Count() - 1;
    for (int i = n; i < last; ++i) {
        (void)m_store.SetHandle(m_kind, i, m_store.GetHandle(m_kind, i + 1), false);
    }
    const bool ok = m_store.SetHandle(m_kind, last, lib::kNoHandle, true);
    return FreeRecord(old) && ok;
}

bool CLibDataInfoMemory::ClearAll(bool withLocked)
{
    bool freed = true;
    const int last = Count() - 1;
    for (int n = 0; n <= last; ++n) {
        // Locked entries are skipped unless withLocked is set; the index write is asked for only
        // together with the last slot.
        if (!withLocked && IsLocked(n)) {
            continue;
        }
        const std::uint16_t old = m_store.GetHandle(m_kind, n);
        // A handle that cannot be cleared stops the loop at once, leaving the later slots as they
        // were.
        if (!m_store.SetHandle(m_kind, n, lib::kNoHandle, n == last)) {
            return false;
        }
        freed = FreeRecord(old) && freed;
    }
    return freed;
}

bool CLibDataInfoMemory::SetLock(int n, bool on)
{
    const std::uint8_t* record = Record(n, nullptr);
    if (record == nullptr) {
        return false;
    }
    SHeader header;
    std::memcpy(header, record, sizeof header);
    bool renew = false;
    if (!NextLockBytes(header[lib::kHeaderLockA], header[lib::kHeaderLockB], on, renew)) {
        // No lock change is needed, so nothing is written and the call succeeds.
        return true;
    }
    const int old = m_store.GetHandle(m_kind, n);
    CFlashPageRecordStore& entries = m_store.Entries();
    // A renewed header sets bits back to ones, so the page is rewritten; otherwise only bits are
    // cleared and the header is updated at offset 0, which may answer the same page.
    const int page = renew ? entries.RewritePrefix(old, header, sizeof header)
                           : entries.UpdatePage(old, header, sizeof header, 0);
    if (page < 0 || page >= lib::kNoHandle) {
        return false;
    }
    if (page == old) {
        return true;
    }
    // The old record is left to the reclaim: nothing references it any more.
    const bool ok = m_store.SetHandle(m_kind, n, static_cast<std::uint16_t>(page), true);
    return entries.CollectGarbage() && ok;
}

bool CLibDataInfoMemory::WriteRaw(int n, const void* record, std::size_t size)
{
    // A stored form shorter than its header has no body length: refused.
    if (record == nullptr || size < lib::kHeaderSize) {
        return false;
    }
    const auto* form = static_cast<const std::uint8_t*>(record);
    // The header is rebuilt with this library's kind and the form's date; the form's own lock
    // bytes are not kept.
    const CLibStat stat(big_endian::Load32(form + lib::kHeaderDate), false, true);
    return WriteEntry(n, form + lib::kHeaderSize, size - lib::kHeaderSize, &stat);
}

bool CLibDataInfoMemory::InsertRaw(int n, const void* record, std::size_t size)
{
    if (record == nullptr || size < lib::kHeaderSize || !HasSlot(n)) {
        return false;
    }
    // The new record is written before anything moves, so a failed write
    // leaves the entries as they were.
    const auto* form = static_cast<const std::uint8_t*>(record);
    const CLibStat stat(big_endian::Load32(form + lib::kHeaderDate), false, true);
    SHeader header;
    MakeHeader(header, &stat);
    const int page =
        m_store.Entries().AppendComposed(form + lib::kHeaderSize, size - lib::kHeaderSize, header, sizeof header);
    if (page < 0) {
        return false;
    }
    // The last slot's handle drops off the end, later slots move up one and slot n is emptied.
    // TakeWritten then frees the dropped record. With 4 slots and n = 1, slots 2-3 take 1-2 and
    // slot 3's old record is freed.
    const int last = Count() - 1;
    const std::uint16_t dropped = m_store.GetHandle(m_kind, last);
    for (int i = last - 1; i >= n; --i) {
        (void)m_store.SetHandle(m_kind, i + 1, m_store.GetHandle(m_kind, i), false);
    }
    (void)m_store.SetHandle(m_kind, n, lib::kNoHandle, false);
    return TakeWritten(n, dropped, page, true);
}
