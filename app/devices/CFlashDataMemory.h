#pragma once

// Record stores in the emulated flash.
//
// CFlashVariDataMemory keeps the latest version of one record: a log of
// records whose last live one is the value. CFlashPageDataMemory keeps many
// records aligned to 128-byte pages, addressed by page number, with deletion
// and garbage collection. Both spread over whole 128 KiB blocks; the first
// record of a block marks the store's current block (flags bit 4).

#include "app/devices/CFlashMemory.h"
#include "console/params/CFlashDevice.h"
#include "console/runtime/CObjList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CFlashDataMemory : public CObjLinker<CFlashDataMemory> {
public:
    // firstBlock < 0 counts from the end of the flash (index + 128).
    CFlashDataMemory(CEmuFlashMemory& flash, int firstBlock, int blockCount);
    CFlashDataMemory(const CFlashDataMemory&) = delete;
    CFlashDataMemory& operator=(const CFlashDataMemory&) = delete;
    virtual ~CFlashDataMemory();

    virtual void Mount() = 0;
    [[nodiscard]] virtual bool Format() = 0;
    // record + offset, or the record after it when offset is negative.
    [[nodiscard]] virtual uint8_t* NextRecord(uint8_t* record, int offset) const = 0;
    [[nodiscard]] virtual bool CanEraseBlock(const CFlashBlockInfo& block);
    [[nodiscard]] virtual bool AcceptRecord(const uint8_t* record);

    // Erases the block unless it already reads erased; false when refused.
    [[nodiscard]] bool EraseBlockIfNeeded(const CFlashBlockInfo& block);

    [[nodiscard]] bool IsMounted() const noexcept { return m_first.index >= 0; }
    [[nodiscard]] const CFlashBlockInfo& FirstBlock() const noexcept { return m_first; }
    [[nodiscard]] int GetBlockCount() const noexcept { return m_blockCount; }
    [[nodiscard]] int GetCurrentBlock() const noexcept { return m_currentBlock; }
    [[nodiscard]] const uint8_t* GetLastRecord() const noexcept { return m_lastRecord; }

    // Every store joins this list at construction; start-up mounts them in order.
    [[nodiscard]] static CObjAnchor<CFlashDataMemory>& StoreList() noexcept;
    static void MountAll();

protected:
    // Sets the absolute first block; false when the range leaves the flash.
    bool ResolveFirstBlock();
    [[nodiscard]] uint8_t* BlockStart(int block) const noexcept;
    [[nodiscard]] uint8_t* BlockEnd(int block) const noexcept;
    [[nodiscard]] int BlockOf(const uint8_t* p) const noexcept;
    [[nodiscard]] CFlashBlockInfo InfoOf(int block) const noexcept;
    // A block never programmed since its erase holds no record: its scans stop before reading it.
    [[nodiscard]] bool IsBlank(int block) const noexcept;
    [[nodiscard]] bool IsValidIn(const uint8_t* record, int block) const noexcept;
    [[nodiscard]] bool IsLiveIn(const uint8_t* record, int block) const noexcept;
    // Last valid record of a block, or the block start when it holds none.
    [[nodiscard]] uint8_t* LastValidInBlock(int block) const;
    // The store's current block; repairs an interrupted block switch.
    int FindCurrentBlock();
    // Steps over used flash at position (covering a torn header with a dead
    // record); answers the block end when nothing erased is left.
    [[nodiscard]] uint8_t* SkipUsed(int block, uint8_t* position);
    void MarkDead(uint8_t* record);
    void Demote(int block);

    CFlashMemory m_flash;
    CFlashBlockInfo m_first;
    int m_blockCount;
    int m_currentBlock = 0;
    uint8_t* m_lastRecord = nullptr;
};

class CFlashVariDataMemory : public CFlashDataMemory, public CFlashRecordLog {
public:
    CFlashVariDataMemory(CEmuFlashMemory& flash, int firstBlock, int blockCount);

    void Mount() override;
    [[nodiscard]] bool Format() override;
    [[nodiscard]] uint8_t* NextRecord(uint8_t* record, int offset) const override;

    [[nodiscard]] bool AppendRecord(const void* data, size_t n) override;
    [[nodiscard]] bool FormatLog() override { return Format(); }
    [[nodiscard]] const uint8_t* GetLatestPayload(size_t& length) const override;
};

class CFlashPageDataMemory : public CFlashDataMemory, public CFlashPageRecordStore {
public:
    static constexpr int kPageSize = 128;
    static constexpr int kPagesPerBlock = static_cast<int>(CEmuFlashMemory::kBlockSize) / kPageSize;

    using CGarbageCollector = CFlashPageRecordStore::CGarbageCollector;

    CFlashPageDataMemory(CEmuFlashMemory& flash, int firstBlock, size_t sizeInBytes);

    void Mount() override;
    [[nodiscard]] bool Format() override;
    [[nodiscard]] uint8_t* NextRecord(uint8_t* record, int offset) const override;
    [[nodiscard]] bool CanEraseBlock(const CFlashBlockInfo& block) override;

    void SetGarbageCollector(CGarbageCollector* collector) override { m_collector = collector; }

    [[nodiscard]] int AppendPage(const void* data, size_t n);
    [[nodiscard]] int AppendComposed(const void* data, size_t n, const void* prefix, size_t prefixLength) override;
    [[nodiscard]] const uint8_t* GetPageRecord(int page) const;
    [[nodiscard]] const uint8_t* GetPagePayload(int page, size_t& length) const override;
    [[nodiscard]] bool DeletePage(int page) override;
    [[nodiscard]] int UpdatePage(int page, const void* data, size_t n, size_t offset) override;
    [[nodiscard]] int RewritePage(int page, const void* data, size_t n, const void* prefix,
                                  size_t prefixLength) override;
    [[nodiscard]] int RewritePrefix(int page, const void* prefix, size_t prefixLength) override;
    [[nodiscard]] bool CollectGarbage() override;

    [[nodiscard]] int GetTotalPages() const noexcept { return m_totalPages; }
    [[nodiscard]] int GetFreePages(int block) const;
    [[nodiscard]] int GetReadBlock() const noexcept { return m_readBlock; }
    [[nodiscard]] const uint8_t* GetReadPosition() const noexcept { return m_readPosition; }
    [[nodiscard]] int PageOf(const uint8_t* record) const noexcept;

private:
    struct SBlockEntry {
        uint8_t* address;
        int firstPage;
    };
    struct SPageCount {
        uint16_t pages;
        uint16_t free;
    };

    [[nodiscard]] static int PagesOf(const uint8_t* record) noexcept;
    [[nodiscard]] uint8_t* RecordAt(int page) const noexcept;
    // Where records of a block must end before: the block end, or page
    // 0xFFFF, on which no record may begin.
    [[nodiscard]] uint8_t* WriteLimit(int block) const noexcept;
    [[nodiscard]] bool HasLiveRecord(int block) const;
    [[nodiscard]] int WriteAtEnd(const void* data, size_t n);
    [[nodiscard]] int InPlaceOrAppend(int page, const std::vector<uint8_t>& payload);
    // The phases of CollectGarbage.
    [[nodiscard]] int ChooseVictim() const;  // -1: nothing to collect
    [[nodiscard]] bool WantsMove(const uint8_t* record) const;
    [[nodiscard]] bool MoveLiveRecords(int victim);
    [[nodiscard]] bool PackReadBlockInto(int victim);
    void FindReadPosition();
    void SetFree(int block, int free);

    int m_totalPages;
    std::vector<SBlockEntry> m_blockTable;
    std::vector<SPageCount> m_pageCounts;
    int m_readBlock = 0;
    uint8_t* m_readPosition = nullptr;
    CGarbageCollector* m_collector = nullptr;
};
