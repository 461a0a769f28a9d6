/*
 * CMemoryPageStore keeps each record in a map keyed by its first page, with a live flag instead of
 * erasing, so deleted and moved records can still be inspected. Counters track formats, frees and
 * reclaims, and fail flags make operations report failure. Rewrites and updates go through
 * InPlaceOrAppend, and each appended record moves the head by the pages its payload plus 8 bytes
 * needs. ReclaimAll needs a collector set through SetGarbageCollector first. SLibStoreFixture
 * formats a CLibDataMemory over one page store and one record log.
 */
#pragma once

// Doubles of the flash stores behind the library store: a page record store
// that keeps records in memory with the flash rule (a record is rewritten in
// place only when it keeps its padded length and only clears bits), pages
// numbered from a settable write head, and failures on demand; and a record
// log that counts its writes.

#include "console/library/CLibDataInfo.h"
#include "console/library/CLibDataMemory.h"
#include "console/params/CFlashDevice.h"

#include <cstring>
#include <map>
#include <vector>

namespace test {

class CMemoryPageStore : public CFlashPageRecordStore {
public:
    // Used only to work out how far an appended record moves the head.
    static constexpr int kPageSize = 128;

    [[nodiscard]] bool Format() override
    {
        ++formats;
        records.clear();
        head = 0;
        // Records are dropped and the head reset even when failErase is set; only the result
        // reports failure.
        return !failErase;
    }
    [[nodiscard]] int AppendComposed(const void* data, size_t n, const void* prefix, size_t prefixLength) override
    {
        return Append(Compose(data, n, prefix, prefixLength));
    }
    [[nodiscard]] int RewritePage(int page, const void* data, size_t n, const void* prefix,
                                  size_t prefixLength) override
    {
        if (!IsLive(page)) {
            return -1;
        }
        // The payload is built anew from prefix and data, so nothing of the old record is kept.
        return InPlaceOrAppend(page, Compose(data, n, prefix, prefixLength));
    }
    [[nodiscard]] int UpdatePage(int page, const void* data, size_t n, size_t offset) override
    {
        if (!IsLive(page)) {
            return -1;
        }
        // A copy of the old payload gets n bytes written at `offset`, then goes in place or is
        // appended.
        std::vector<uint8_t> payload = records[page].data;
        std::memcpy(payload.data() + offset, data, n);
        return InPlaceOrAppend(page, payload);
    }
    [[nodiscard]] int RewritePrefix(int page, const void* prefix, size_t prefixLength) override
    {
        if (!IsLive(page)) {
            return -1;
        }
        std::vector<uint8_t> payload = records[page].data;
        std::memcpy(payload.data(), prefix, prefixLength);
        // A new prefix always appends a new record, never rewriting in place.
        return Append(payload);
    }
    [[nodiscard]] const uint8_t* GetPagePayload(int page, size_t& length) const override
    {
        const auto it = records.find(page);
        // A deleted record reads as absent, with length 0.
        if (it == records.end() || !it->second.live) {
            length = 0;
            return nullptr;
        }
        length = it->second.data.size();
        return it->second.data.data();
    }
    [[nodiscard]] bool DeletePage(int page) override
    {
        if (!IsLive(page)) {
            return false;
        }
        // Deleting only marks the record dead; its bytes stay in the map.
        records[page].live = false;
        ++freed;
        return true;
    }
    [[nodiscard]] bool CollectGarbage() override
    {
        ++reclaims;
        // Only counts the call; the moves a reclaim makes are done by ReclaimAll.
        return !failReclaim;
    }
    void SetGarbageCollector(CGarbageCollector* c) override { collector = c; }

    // Moves every live record the collector still wants to the head and
    // drops the others, as a reclaim of the whole store would.
    void ReclaimAll()
    {
        bool moved = false;
        // Live pages are collected first, so records appended during the moves are not visited
        // again.
        std::vector<int> pages;
        for (auto& [page, r] : records) {
            if (r.live) {
                pages.push_back(page);
            }
        }
        for (int page : pages) {
            const std::vector<uint8_t> data = records[page].data;
            // The old record is dead before ShouldMove is asked; a moved copy goes to the head,
            // and OnMoved gets the new page, its bytes and the old page. OnMovesDone is called
            // once, and only when something moved.
            records[page].live = false;
            if (collector->ShouldMove(page, data.data())) {
                const int to = Append(data);
                (void)collector->OnMoved(to, records[to].data.data(), page);
                moved = true;
            }
        }
        if (moved) {
            collector->OnMovesDone();
        }
    }

    [[nodiscard]] bool IsLive(int page) const
    {
        const auto it = records.find(page);
        return it != records.end() && it->second.live;
    }
    [[nodiscard]] int LiveCount() const
    {
        int n = 0;
        for (const auto& [page, r] : records) {
            n += r.live ? 1 : 0;
        }
        return n;
    }

    struct SRecord {
        std::vector<uint8_t> data;
        bool live = true;
    };
    std::map<int, SRecord> records;
    int head = 0;
    int formats = 0;
    int freed = 0;
    int reclaims = 0;
    bool failErase = false;
    bool failWrites = false;
    bool failReclaim = false;
    CGarbageCollector* collector = nullptr;

private:
    // Rounds up to a multiple of 4: 5 becomes 8, 8 stays 8.
    static size_t Padded(size_t n) { return (n + 3) & ~size_t{3}; }
    static std::vector<uint8_t> Compose(const void* data, size_t n, const void* prefix, size_t prefixLength)
    {
        // Bytes not written stay 0xFF, as erased flash reads. The prefix and the data are padded
        // separately: a 6-byte prefix and 5 bytes of data give 16 bytes, with the data at 8.
        std::vector<uint8_t> payload(Padded(prefixLength) + Padded(n), 0xFF);
        std::memcpy(payload.data(), prefix, prefixLength);
        if (n > 0) {
            std::memcpy(payload.data() + Padded(prefixLength), data, n);
        }
        return payload;
    }
    int Append(std::vector<uint8_t> payload)
    {
        // With failWrites set, every append fails and the head does not move.
        if (failWrites) {
            return -1;
        }
        const int page = head;
        // Pages for payload plus 8 bytes, rounded up: 16 bytes take (24+127)/128 = 1 page, and 121
        // bytes take (129+127)/128 = 2.
        head += static_cast<int>((payload.size() + 8 + kPageSize - 1) / kPageSize);
        records[page] = {std::move(payload), true};
        return page;
    }
    int InPlaceOrAppend(int page, const std::vector<uint8_t>& payload)
    {
        std::vector<uint8_t>& old = records[page].data;
        // In place only when the length is the same and no bit set in the new bytes is clear in
        // the old: old 0xF0 to new 0x30 passes, new 0x0F does not.
        bool clearsOnly = old.size() == payload.size();
        for (size_t i = 0; clearsOnly && i < payload.size(); ++i) {
            clearsOnly = (payload[i] & ~old[i] & 0xFF) == 0;
        }
        if (clearsOnly) {
            // failWrites is checked after the choice, so an in-place write fails as well as an
            // append.
            if (failWrites) {
                return -1;
            }
            old = payload;
            return page;
        }
        return Append(payload);
    }
};

class CMemoryRecordLog : public CFlashRecordLog {
public:
    [[nodiscard]] bool FormatLog() override
    {
        ++formats;
        latest.clear();
        return !failErase;
    }
    [[nodiscard]] bool AppendRecord(const void* data, size_t n) override
    {
        ++appends;
        const auto* p = static_cast<const uint8_t*>(data);
        // Only the latest record is kept, and each append succeeds and is counted.
        latest.assign(p, p + n);
        return true;
    }
    [[nodiscard]] const uint8_t* GetLatestPayload(size_t& length) const override
    {
        length = latest.size();
        // With no record the payload is null and the length 0.
        return latest.empty() ? nullptr : latest.data();
    }
    std::vector<uint8_t> latest;
    int appends = 0;
    int formats = 0;
    bool failErase = false;
};

// A formatted store over the doubles.
struct SLibStoreFixture {
    // The result of formatting is ignored.
    SLibStoreFixture() { (void)store.Format(); }
    CMemoryPageStore entries;
    CMemoryRecordLog index;
    CLibDataMemory store{entries, index};
};

} // namespace test
