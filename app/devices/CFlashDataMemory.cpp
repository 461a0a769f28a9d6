/*
 * Keeps records in a run of emulated flash blocks, written one after another and changed
 * afterwards only through flag bytes and in-place payload updates. The base class registers every
 * store in a shared list for MountAll, turns the configured first block into addresses, finds the
 * block being written from the current flag on each block's first record, and repairs torn headers
 * while skipping used space. CFlashVariDataMemory keeps one latest record, killing the previous
 * one on each append. CFlashPageDataMemory keeps many, named by page number, with per-block
 * free-page counts, a read position at the oldest live record, and garbage collection that empties
 * blocks for erasing.
 */
#include "app/devices/CFlashDataMemory.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kBlockSize = CEmuFlashMemory::kBlockSize;
// Erased-block probe: a sparse sample is enough to tell a used block.
constexpr size_t kProbeStep = 1310;
constexpr size_t kRecordOverhead = CFlashMemory::kHeaderSize + CFlashMemory::kTrailerSize;
} // namespace

// --- CFlashDataMemory ------------------------------------------------------

CObjAnchor<CFlashDataMemory>& CFlashDataMemory::StoreList() noexcept
{
    // A function-local static, so it exists as soon as the first store registers, whatever the
    // order in which static stores are built.
    static CObjAnchor<CFlashDataMemory> list;
    return list;
}

void CFlashDataMemory::MountAll()
{
    StoreList().ForEach([](CFlashDataMemory& store) { store.Mount(); });
}

// The count is at least 1, so the (block + 1) % m_blockCount wraps never divide by zero.
CFlashDataMemory::CFlashDataMemory(CEmuFlashMemory& flash, int firstBlock, int blockCount)
    : m_flash(flash), m_blockCount(std::max(blockCount, 1))
{
    m_first.firstBlock = firstBlock;
    StoreList().Append(this);
}

CFlashDataMemory::~CFlashDataMemory()
{
    StoreList().Remove(this);
}

bool CFlashDataMemory::CanEraseBlock(const CFlashBlockInfo&)
{
    return true;
}

bool CFlashDataMemory::AcceptRecord(const uint8_t*)
{
    return true;
}

bool CFlashDataMemory::EraseBlockIfNeeded(const CFlashBlockInfo& block)
{
    if (block.address == nullptr) {
        return false;
    }
    // A block the device reports blank needs nothing; otherwise bytes sampled every kProbeStep
    // that are all 0xFF also count as erased.
    if (m_flash.Device().IsBlockBlank(block.index)) {
        return true;
    }
    bool erased = true;
    for (size_t offset = 0; offset < block.size; offset += kProbeStep) {
        if (block.address[offset] != 0xFF) {
            erased = false;
            break;
        }
    }
    if (erased) {
        return true;
    }
    if (!CanEraseBlock(block)) {
        return false;
    }
    // The erasing flags go into the first byte before the erase; the result is true only if both
    // the programming and the erase succeed.
    const uint8_t erasing = CFlashMemory::kFlagsErasing;
    return m_flash.Program(&erasing, block.address, 1) && m_flash.Erase(block.address, block.size);
}

bool CFlashDataMemory::ResolveFirstBlock()
{
    const int total = m_flash.GetBlockCount();
    // A negative first block counts from the end: with 64 blocks, -4 gives index 60, and a 4-block
    // store then ends exactly at block 64.
    const int index = m_first.firstBlock < 0 ? m_first.firstBlock + total : m_first.firstBlock;
    if (index < 0 || index + m_blockCount > total) {
        m_first.index = -1;
        m_first.address = nullptr;
        return false;
    }
    m_first.index = index;
    m_first.address = m_flash.GetBlockAddress(index);
    m_first.size = kBlockSize;
    return true;
}

uint8_t* CFlashDataMemory::BlockStart(int block) const noexcept
{
    return m_first.address + static_cast<size_t>(block) * kBlockSize;
}

uint8_t* CFlashDataMemory::BlockEnd(int block) const noexcept
{
    return BlockStart(block) + kBlockSize;
}

int CFlashDataMemory::BlockOf(const uint8_t* p) const noexcept
{
    return static_cast<int>(static_cast<size_t>(p - m_first.address) / kBlockSize);
}

CFlashBlockInfo CFlashDataMemory::InfoOf(int block) const noexcept
{
    CFlashBlockInfo info = m_first;
    info.index = m_first.index + block;
    info.address = BlockStart(block);
    return info;
}

bool CFlashDataMemory::IsBlank(int block) const noexcept
{
    return m_flash.Device().IsBlockBlank(m_first.index + block);
}

bool CFlashDataMemory::IsValidIn(const uint8_t* record, int block) const noexcept
{
    // A record counts only if its block is not blank, it lies at or past the block's start and
    // CFlashMemory finds it valid within the block's end.
    return !IsBlank(block) && record >= BlockStart(block) && CFlashMemory::IsValid(record, BlockEnd(block));
}

bool CFlashDataMemory::IsLiveIn(const uint8_t* record, int block) const noexcept
{
    return !IsBlank(block) && record >= BlockStart(block) && CFlashMemory::IsLive(record, BlockEnd(block));
}

uint8_t* CFlashDataMemory::LastValidInBlock(int block) const
{
    // Returns the block start when even the first record is invalid, so callers test the result
    // with IsValidIn before trusting it.
    uint8_t* last = BlockStart(block);
    uint8_t* end = BlockEnd(block);
    for (uint8_t* r = last; r < end && IsValidIn(r, block); r = NextRecord(r, -1)) {
        last = r;
    }
    return last;
}

int CFlashDataMemory::FindCurrentBlock()
{
    // A block is marked when its first record is valid and carries the current flag; the lowest
    // marked block wins, or block 0 when none is.
    auto marked = [this](int block) {
        const uint8_t* start = BlockStart(block);
        return IsValidIn(start, block) && (start[0] & CFlashMemory::kFlagCurrent) != 0;
    };
    int current = 0;
    for (int b = 0; b < m_blockCount; ++b) {
        if (marked(b)) {
            current = b;
            break;
        }
    }
    // Example: blocks 2 and 3 both marked means block 2 is demoted and block 3 becomes current.
    if (marked(current) && current + 1 < m_blockCount && marked(current + 1)) {
        // A switch to the next block was interrupted after its first record.
        Demote(current);
        ++current;
    }
    return current;
}

uint8_t* CFlashDataMemory::SkipUsed(int block, uint8_t* position)
{
    uint8_t* end = BlockEnd(block);
    while (position + CFlashMemory::kHeaderSize <= end &&
           !CFlashMemory::IsErased(position, CFlashMemory::kHeaderSize)) {
        if (CFlashMemory::RecordLength(position) == CFlashMemory::kNoLength) {
            // Without room for a whole record's overhead the rest of the block is given up.
            if (position + kRecordOverhead > end) {
                return end;
            }
            // A torn header: close it as an 8-byte dead record.
            const uint8_t fix[8] = {0xFF, CFlashMemory::kStatusDead, 4, 0, 'D', 'A', 'T', 'A'};
            if (!m_flash.Program(fix, position, sizeof fix)) {
                return end;
            }
        }
        uint8_t* next = NextRecord(position, -1);
        // A step that does not move forward or leaves the block ends the scan at the block end, so
        // bad length data cannot loop or run past the block.
        if (next <= position || next > end) {
            return end;
        }
        position = next;
    }
    return position + CFlashMemory::kHeaderSize <= end ? position : end;
}

void CFlashDataMemory::MarkDead(uint8_t* record)
{
    const uint8_t dead = CFlashMemory::kStatusDead;
    (void)m_flash.Program(&dead, record + 1, 1);
}

void CFlashDataMemory::Demote(int block)
{
    uint8_t* start = BlockStart(block);
    // An empty block carries no mark; programming it would leave a torn header.
    if (IsValidIn(start, block)) {
        const uint8_t demote = CFlashMemory::kFlagsDemote;
        (void)m_flash.Program(&demote, start, 1);
    }
}

// --- CFlashVariDataMemory --------------------------------------------------

CFlashVariDataMemory::CFlashVariDataMemory(CEmuFlashMemory& flash, int firstBlock, int blockCount)
    : CFlashDataMemory(flash, firstBlock, blockCount)
{
}

uint8_t* CFlashVariDataMemory::NextRecord(uint8_t* record, int offset) const
{
    // A non-negative offset is a plain byte offset; -1 steps over the whole record, its length
    // plus the trailer.
    if (offset >= 0) {
        return record + offset;
    }
    return record + CFlashMemory::RecordLength(record) + CFlashMemory::kTrailerSize;
}

void CFlashVariDataMemory::Mount()
{
    if (!ResolveFirstBlock()) {
        return;
    }
    m_currentBlock = FindCurrentBlock();
    m_lastRecord = LastValidInBlock(m_currentBlock);
    // With no valid record in the current block it is erased so the next append starts on clean
    // flash.
    if (!IsValidIn(m_lastRecord, m_currentBlock)) {
        (void)EraseBlockIfNeeded(InfoOf(m_currentBlock));
    }
}

bool CFlashVariDataMemory::Format()
{
    if (!ResolveFirstBlock()) {
        return false;
    }
    if (!m_flash.Erase(BlockStart(0), static_cast<size_t>(m_blockCount) * kBlockSize)) {
        return false;
    }
    Mount();
    return true;
}

bool CFlashVariDataMemory::AppendRecord(const void* data, size_t n)
{
    const size_t padded = CFlashMemory::Padded(n);
    // A record plus its header and trailer must fit strictly inside one block; null data is
    // accepted only with n of 0.
    if (!IsMounted() || padded + kRecordOverhead >= kBlockSize || (n > 0 && data == nullptr)) {
        return false;
    }
    const bool lastValid = IsValidIn(m_lastRecord, m_currentBlock);
    // When CFlashMemory allows it the old record's payload is programmed over with the new one,
    // padded with 0xFF, and no new record is made.
    if (lastValid && CFlashMemory::CanOverwriteInPlace(m_lastRecord, data, n)) {
        std::vector<uint8_t> payload(padded, 0xFF);
        std::memcpy(payload.data(), data, n);
        return m_flash.Program(payload.data(), m_lastRecord + CFlashMemory::kHeaderSize, padded);
    }
    int block = m_currentBlock;
    uint8_t* position = lastValid ? NextRecord(m_lastRecord, -1) : m_lastRecord;
    position = SkipUsed(block, position);
    // A record must end before the block end, not at it.
    if (position + padded + kRecordOverhead >= BlockEnd(block)) {
        // The next block in the ring, the last one wrapping to block 0, is erased first unless it
        // already reads as erased.
        block = (block + 1) % m_blockCount;
        if (!EraseBlockIfNeeded(InfoOf(block))) {
            return false;
        }
        position = BlockStart(block);
    }
    if (!m_flash.WriteRecord(position, data, n)) {
        return false;
    }
    // The new record is written before the old one is marked dead and the old block demoted, so an
    // interruption between the steps leaves two records or two marked blocks, which Mount
    // resolves, rather than none.
    if (position != m_lastRecord) {
        if (lastValid) {
            MarkDead(m_lastRecord);
        }
        m_lastRecord = position;
        if (block != m_currentBlock) {
            Demote(m_currentBlock);
            m_currentBlock = block;
        }
    }
    return true;
}

const uint8_t* CFlashVariDataMemory::GetLatestPayload(size_t& length) const
{
    if (!IsMounted() || !IsLiveIn(m_lastRecord, m_currentBlock)) {
        length = 0;
        return nullptr;
    }
    length = CFlashMemory::RecordLength(m_lastRecord) - CFlashMemory::kHeaderSize;
    return m_lastRecord + CFlashMemory::kHeaderSize;
}

// --- CFlashPageDataMemory --------------------------------------------------

CFlashPageDataMemory::CFlashPageDataMemory(CEmuFlashMemory& flash, int firstBlock, size_t sizeInBytes)
    : CFlashDataMemory(flash, firstBlock, static_cast<int>((sizeInBytes + kBlockSize - 1) / kBlockSize)),
      m_totalPages(m_blockCount * kPagesPerBlock)
{
}

// Records are page-aligned: NextRecord steps by whole pages, this count, derived from the record
// length.
int CFlashPageDataMemory::PagesOf(const uint8_t* record) noexcept
{
    return (CFlashMemory::RecordLength(record) + 131) / kPageSize;
}

uint8_t* CFlashPageDataMemory::NextRecord(uint8_t* record, int offset) const
{
    if (offset >= 0) {
        return record + offset;
    }
    return record + PagesOf(record) * static_cast<size_t>(kPageSize);
}

int CFlashPageDataMemory::PageOf(const uint8_t* record) const noexcept
{
    if (!IsMounted() || record == nullptr) {
        return -1;
    }
    const int block = BlockOf(record);
    // m_blockTable holds each block's address and first page, so the page is the whole pages into
    // the block plus the block's first page.
    return static_cast<int>((record - m_blockTable[block].address) / kPageSize) + m_blockTable[block].firstPage;
}

uint8_t* CFlashPageDataMemory::RecordAt(int page) const noexcept
{
    if (!IsMounted() || page < 0 || page >= m_totalPages) {
        return nullptr;
    }
    // page / kPagesPerBlock picks the block and the remainder is the page offset within it; pages
    // outside 0 to m_totalPages - 1 give null.
    const int block = page / kPagesPerBlock;
    return m_blockTable[block].address + static_cast<size_t>(page - m_blockTable[block].firstPage) * kPageSize;
}

uint8_t* CFlashPageDataMemory::WriteLimit(int block) const noexcept
{
    uint8_t* end = BlockEnd(block);
    // When page kNoPage falls in this block, writing in it stops at that page's address, so no
    // record is placed at or across it.
    uint8_t* none = kNoPage / kPagesPerBlock == block ? RecordAt(kNoPage) : nullptr;
    return none != nullptr ? std::min(end, none) : end;
}

int CFlashPageDataMemory::GetFreePages(int block) const
{
    if (block < 0 || block >= static_cast<int>(m_pageCounts.size())) {
        return 0;
    }
    return m_pageCounts[block].free;
}

void CFlashPageDataMemory::SetFree(int block, int free)
{
    m_pageCounts[block].free = static_cast<uint16_t>(std::clamp(free, 0, int{m_pageCounts[block].pages}));
}

bool CFlashPageDataMemory::HasLiveRecord(int block) const
{
    for (uint8_t* r = BlockStart(block); r < BlockEnd(block) && IsValidIn(r, block); r = NextRecord(r, -1)) {
        if (IsLiveIn(r, block)) {
            return true;
        }
    }
    return false;
}

bool CFlashPageDataMemory::CanEraseBlock(const CFlashBlockInfo& info)
{
    // info.index is an absolute flash block; it is turned back into this store's block number, and
    // blocks outside the store are refused.
    const int block = info.index - m_first.index;
    if (block < 0 || block >= m_blockCount) {
        return false;
    }
    // The read position protects the oldest live record; once nothing is live
    // it protects nothing, and refusing would leave the store unwritable.
    return !HasLiveRecord(block);
}

void CFlashPageDataMemory::Mount()
{
    if (!ResolveFirstBlock()) {
        return;
    }
    m_blockTable.clear();
    m_pageCounts.clear();
    for (int b = 0; b < m_blockCount; ++b) {
        // One entry per block plus, after the loop, an end entry at the last block's end holding
        // m_totalPages.
        m_blockTable.push_back({BlockStart(b), b * kPagesPerBlock});
        int used = 0;
        // Free pages are the block's pages minus those of live records; dead records already count
        // as free though only erasing the block reclaims them.
        for (uint8_t* r = BlockStart(b); r < BlockEnd(b) && IsValidIn(r, b); r = NextRecord(r, -1)) {
            if (IsLiveIn(r, b)) {
                used += PagesOf(r);
            }
        }
        m_pageCounts.push_back({static_cast<uint16_t>(kPagesPerBlock),
                                static_cast<uint16_t>(std::max(kPagesPerBlock - used, 0))});
    }
    m_blockTable.push_back({BlockEnd(m_blockCount - 1), m_totalPages});
    m_currentBlock = FindCurrentBlock();
    m_lastRecord = LastValidInBlock(m_currentBlock);
    if (!IsValidIn(m_lastRecord, m_currentBlock) && EraseBlockIfNeeded(InfoOf(m_currentBlock))) {
        SetFree(m_currentBlock, kPagesPerBlock);
    }
    // Clearing the read position makes FindReadPosition start over from the oldest block.
    m_readPosition = nullptr;
    FindReadPosition();
}

bool CFlashPageDataMemory::Format()
{
    if (!IsMounted()) {
        Mount();
        if (!IsMounted()) {
            return false;
        }
    }
    if (!m_flash.Erase(BlockStart(0), static_cast<size_t>(m_blockCount) * kBlockSize)) {
        return false;
    }
    for (int b = 0; b < m_blockCount; ++b) {
        SetFree(b, kPagesPerBlock);
    }
    m_lastRecord = nullptr;
    m_readPosition = nullptr;
    // With everything erased no block is marked, so block 0 becomes current and writing restarts
    // at its start.
    m_currentBlock = FindCurrentBlock();
    m_lastRecord = LastValidInBlock(m_currentBlock);
    FindReadPosition();
    return true;
}

void CFlashPageDataMemory::FindReadPosition()
{
    if (m_readPosition == nullptr) {
        int start = 0;
        // Without a read position the search starts at the first block after the current one, in
        // ring order, whose first record is valid: with 4 blocks and block 1 current it tries 2,
        // 3, 0, falling back to block 0.
        for (int k = 1; k < m_blockCount; ++k) {
            const int b = (m_currentBlock + k) % m_blockCount;
            if (IsValidIn(BlockStart(b), b)) {
                start = b;
                break;
            }
        }
        m_readPosition = BlockStart(start);
        m_readBlock = start;
    }
    const int from = BlockOf(m_readPosition);
    // m_blockCount + 1 blocks are scanned so the starting block is seen again from its start; the
    // first live record becomes the read position, and if none is found the position is left as it
    // was.
    for (int i = 0; i <= m_blockCount; ++i) {
        const int b = (from + i) % m_blockCount;
        uint8_t* r = i == 0 ? m_readPosition : BlockStart(b);
        for (; r < BlockEnd(b) && IsValidIn(r, b); r = NextRecord(r, -1)) {
            if (IsLiveIn(r, b)) {
                m_readPosition = r;
                m_readBlock = b;
                return;
            }
        }
    }
}

int CFlashPageDataMemory::WriteAtEnd(const void* data, size_t n)
{
    const size_t padded = CFlashMemory::Padded(n);
    if (!IsMounted() || padded + kRecordOverhead >= kBlockSize || (n > 0 && data == nullptr)) {
        return -1;
    }
    int block = m_currentBlock;
    const bool lastValid = IsValidIn(m_lastRecord, block);
    uint8_t* position = lastValid ? NextRecord(m_lastRecord, -1) : m_lastRecord;
    position = SkipUsed(block, position);
    if (position + padded + kRecordOverhead >= WriteLimit(block)) {
        block = (block + 1) % m_blockCount;
        if (!EraseBlockIfNeeded(InfoOf(block))) {
            return -1;
        }
        // A freshly erased block starts with all its pages free; the new record's pages are taken
        // off after the write.
        SetFree(block, kPagesPerBlock);
        position = BlockStart(block);
    }
    if (!m_flash.WriteRecord(position, data, n)) {
        return -1;
    }
    SetFree(block, m_pageCounts[block].free - PagesOf(position));
    m_lastRecord = position;
    if (block != m_currentBlock) {
        Demote(m_currentBlock);
        m_currentBlock = block;
    }
    // The read position is only searched again when it is unset or its record has died.
    if (m_readPosition == nullptr || !IsLiveIn(m_readPosition, BlockOf(m_readPosition))) {
        FindReadPosition();
    }
    return PageOf(position);
}

int CFlashPageDataMemory::AppendPage(const void* data, size_t n)
{
    return WriteAtEnd(data, n);
}

namespace {
std::vector<uint8_t> Compose(const void* data, size_t n, const void* prefix, size_t prefixLength)
{
    // The prefix is padded out to Padded(prefixLength) so the data starts at that boundary; gaps
    // and missing parts stay 0xFF.
    const size_t head = CFlashMemory::Padded(prefixLength);
    std::vector<uint8_t> payload(head + n, 0xFF);
    if (prefixLength > 0 && prefix != nullptr) {
        std::memcpy(payload.data(), prefix, prefixLength);
    }
    if (n > 0 && data != nullptr) {
        std::memcpy(payload.data() + head, data, n);
    }
    return payload;
}
} // namespace

int CFlashPageDataMemory::AppendComposed(const void* data, size_t n, const void* prefix, size_t prefixLength)
{
    const std::vector<uint8_t> payload = Compose(data, n, prefix, prefixLength);
    return WriteAtEnd(payload.data(), payload.size());
}

const uint8_t* CFlashPageDataMemory::GetPageRecord(int page) const
{
    uint8_t* r = RecordAt(page);
    if (r == nullptr || !IsLiveIn(r, BlockOf(r))) {
        return nullptr;
    }
    return r;
}

const uint8_t* CFlashPageDataMemory::GetPagePayload(int page, size_t& length) const
{
    const uint8_t* r = GetPageRecord(page);
    if (r == nullptr) {
        length = 0;
        return nullptr;
    }
    length = CFlashMemory::RecordLength(r) - CFlashMemory::kHeaderSize;
    return r + CFlashMemory::kHeaderSize;
}

bool CFlashPageDataMemory::DeletePage(int page)
{
    uint8_t* r = RecordAt(page);
    // Deleting a record that is not live would count its pages free twice.
    if (r == nullptr || !IsLiveIn(r, BlockOf(r))) {
        return false;
    }
    const int block = BlockOf(r);
    MarkDead(r);
    // The pages return to the block's free count at once; the read position moves on if this was
    // the oldest live record.
    SetFree(block, m_pageCounts[block].free + PagesOf(r));
    FindReadPosition();
    return true;
}

int CFlashPageDataMemory::InPlaceOrAppend(int page, const std::vector<uint8_t>& payload)
{
    uint8_t* r = RecordAt(page);
    // If the page's record can take the payload in place the page number stays; otherwise a new
    // record goes at the end and its page is returned, so callers must switch to the returned
    // page.
    if (CFlashMemory::CanOverwriteInPlace(r, payload.data(), payload.size())) {
        std::vector<uint8_t> padded(CFlashMemory::Padded(payload.size()), 0xFF);
        std::copy(payload.begin(), payload.end(), padded.begin());
        return m_flash.Program(padded.data(), r + CFlashMemory::kHeaderSize, padded.size()) ? page : -1;
    }
    return WriteAtEnd(payload.data(), payload.size());
}

int CFlashPageDataMemory::UpdatePage(int page, const void* data, size_t n, size_t offset)
{
    size_t length = 0;
    const uint8_t* old = GetPagePayload(page, length);
    if (old == nullptr || (n > 0 && data == nullptr)) {
        return -1;
    }
    std::vector<uint8_t> payload(old, old + length);
    // The old payload is extended with 0xFF when the write reaches past it: old length 10, offset
    // 12, n 2 gives 14 bytes with bytes 10 and 11 left 0xFF.
    if (offset + n > payload.size()) {
        payload.resize(offset + n, 0xFF);
    }
    if (n > 0) {
        std::memcpy(payload.data() + offset, data, n);
    }
    return InPlaceOrAppend(page, payload);
}

int CFlashPageDataMemory::RewritePage(int page, const void* data, size_t n, const void* prefix, size_t prefixLength)
{
    if (GetPageRecord(page) == nullptr) {
        return -1;
    }
    return InPlaceOrAppend(page, Compose(data, n, prefix, prefixLength));
}

int CFlashPageDataMemory::RewritePrefix(int page, const void* prefix, size_t prefixLength)
{
    size_t length = 0;
    const uint8_t* old = GetPagePayload(page, length);
    if (old == nullptr || (prefixLength > 0 && prefix == nullptr)) {
        return -1;
    }
    // Unlike Compose the prefix is not padded: it overwrites the first prefixLength bytes of the
    // old payload, and the result is always written as a new record.
    std::vector<uint8_t> payload(old, old + length);
    if (prefixLength > payload.size()) {
        payload.resize(prefixLength, 0xFF);
    }
    if (prefixLength > 0) {
        std::memcpy(payload.data(), prefix, prefixLength);
    }
    return WriteAtEnd(payload.data(), payload.size());
}

// Three phases: choose the block to free, move its live records to the end,
// then (when the victim is not the read block) pack the read block's
// survivors into the freed block.
bool CFlashPageDataMemory::CollectGarbage()
{
    if (!IsMounted()) {
        return false;
    }
    const int victim = ChooseVictim();
    if (victim < 0) {
        return true;
    }
    if (!MoveLiveRecords(victim)) {
        return false;
    }
    if (victim != m_readBlock) {
        if (HasLiveRecord(victim)) {
            return true;
        }
        if (!PackReadBlockInto(victim)) {
            return false;
        }
    }
    FindReadPosition();
    return true;
}

int CFlashPageDataMemory::ChooseVictim() const
{
    // When the oldest live record is also the last written there is nothing behind it to collect.
    if (m_readPosition == m_lastRecord) {
        return -1;
    }
    const int lastPage = PageOf(m_lastRecord);
    const int readPage = PageOf(m_readPosition);
    // ahead counts the pages from the last record forward, wrapping, to the read position: with
    // 256 pages, last at 200 and read at 40 it is 96; more than four blocks' worth means no
    // collection yet.
    int ahead = readPage - lastPage;
    if (readPage < lastPage) {
        ahead += m_totalPages;
    }
    if (ahead > 4 * kPagesPerBlock) {
        return -1;
    }
    // The block with the most free pages between the read and the current block.
    int victim = -1;
    int mostFree = 0;
    // The ring is walked from the read block up to, not including, the current block; ties keep
    // the earlier block, and a block with no free pages is chosen only as the read-block fallback.
    for (int b = m_readBlock; b != m_currentBlock; b = (b + 1) % m_blockCount) {
        if (m_pageCounts[b].free > mostFree) {
            mostFree = m_pageCounts[b].free;
            victim = b;
        }
    }
    if (victim < 0) {
        victim = m_readBlock;
    }
    return victim == m_currentBlock ? -1 : victim;
}

bool CFlashPageDataMemory::WantsMove(const uint8_t* record) const
{
    return m_collector == nullptr || m_collector->ShouldMove(PageOf(record), record + CFlashMemory::kHeaderSize);
}

bool CFlashPageDataMemory::MoveLiveRecords(int victim)
{
    bool moved = false;
    for (uint8_t* r = BlockStart(victim); r < BlockEnd(victim) && IsValidIn(r, victim); r = NextRecord(r, -1)) {
        if (!IsLiveIn(r, victim) || !WantsMove(r)) {
            continue;
        }
        const std::vector<uint8_t> payload(r + CFlashMemory::kHeaderSize, r + CFlashMemory::RecordLength(r));
        const int page = WriteAtEnd(payload.data(), payload.size());
        // A failed move returns before any record of the victim is killed, so the copies already
        // made and their originals both stay live.
        if (page < 0
            || (m_collector != nullptr
                && !m_collector->OnMoved(page, RecordAt(page) + CFlashMemory::kHeaderSize, PageOf(r)))) {
            return false;
        }
        moved = true;
    }
    // Every live record of the victim is then marked dead, including those the collector chose not
    // to move.
    for (uint8_t* r = BlockStart(victim); r < BlockEnd(victim) && IsValidIn(r, victim); r = NextRecord(r, -1)) {
        if (IsLiveIn(r, victim)) {
            MarkDead(r);
            SetFree(victim, m_pageCounts[victim].free + PagesOf(r));
        }
    }
    if (moved && m_collector != nullptr) {
        m_collector->OnMovesDone();
    }
    return true;
}

bool CFlashPageDataMemory::PackReadBlockInto(int victim)
{
    // CanEraseBlock refuses while the victim holds live records, which MoveLiveRecords has just
    // marked dead.
    if (!EraseBlockIfNeeded(InfoOf(victim))) {
        return false;
    }
    SetFree(victim, kPagesPerBlock);
    uint8_t* position = BlockStart(victim);
    bool copied = false;
    const int readBlock = m_readBlock;
    for (uint8_t* r = BlockStart(readBlock); r < BlockEnd(readBlock) && IsValidIn(r, readBlock);
         r = NextRecord(r, -1)) {
        if (!IsLiveIn(r, readBlock) || !WantsMove(r)) {
            continue;
        }
        const size_t length = CFlashMemory::RecordLength(r) - CFlashMemory::kHeaderSize;
        // Packing stops at the first record that does not fit below the victim's write limit or
        // fails to write; the rest stay in the read block.
        if (position + length + kRecordOverhead >= WriteLimit(victim)
            || !m_flash.WriteRecord(position, r + CFlashMemory::kHeaderSize, length)) {
            break;
        }
        SetFree(victim, m_pageCounts[victim].free - PagesOf(position));
        copied = true;
        // On a collector failure the new copy is left live alongside the original, which is not
        // yet dead.
        if (m_collector != nullptr
            && !m_collector->OnMoved(PageOf(position), position + CFlashMemory::kHeaderSize, PageOf(r))) {
            Demote(victim);
            FindReadPosition();
            return false;
        }
        // Only after the copy and its notice is the original killed and its pages returned to the
        // read block.
        MarkDead(r);
        SetFree(readBlock, m_pageCounts[readBlock].free + PagesOf(r));
        position = NextRecord(position, -1);
    }
    if (copied) {
        Demote(victim);
    }
    return true;
}
