/*
 * Gives a read-only library index over a span of preset rows, each a body size and pointer. Entry
 * n is row n of the span, and Count is the row count. Every change answers false, while Flush
 * succeeds because nothing is ever pending. No entry is locked or dated.
 */
#pragma once

// A factory preset library: a read-only library index over a compiled-in
// table of entry bodies. Every change is refused.

#include "console/library/CLibDataInfo.h"

#include <cstdint>
#include <span>

// One preset entry: GetEntry passes size and body on unchanged, so size must be the body's length
// in bytes.
struct SLibPreset {
    std::int32_t size;
    const std::uint8_t* body;
};

class CLibDataInfoPreset : public CLibDataInfo {
public:
    // The span only views the table, so the rows and their bodies must outlive this index.
    explicit CLibDataInfoPreset(std::span<const SLibPreset> table) noexcept : m_table(table) {}

    [[nodiscard]] const std::uint8_t* GetEntry(int n, std::size_t* size) override;
    [[nodiscard]] bool WriteEntry(int, const void*, std::size_t, const CLibStat*) override { return false; }
    [[nodiscard]] bool DeleteEntry(int) override { return false; }
    [[nodiscard]] bool DeleteAndClose(int) override { return false; }
    [[nodiscard]] bool ClearAll(bool) override { return false; }
    [[nodiscard]] bool SetLock(int, bool) override { return false; }
    [[nodiscard]] bool Flush() override { return true; }
    [[nodiscard]] bool IsLocked(int) override { return false; }
    [[nodiscard]] bool IsPreset() const override { return true; }
    [[nodiscard]] int Count() const override { return static_cast<int>(m_table.size()); }
    [[nodiscard]] bool GetDate(int, std::uint32_t&) override { return false; }
    [[nodiscard]] const std::uint8_t* GetRaw(int, std::size_t* size) override;
    [[nodiscard]] bool WriteRaw(int, const void*, std::size_t) override { return false; }
    [[nodiscard]] bool InsertRaw(int, const void*, std::size_t) override { return false; }

private:
    std::span<const SLibPreset> m_table;
};
