#pragma once

// Memorizers: the layout streams of up to eight tabs of a screen or window
// and the tab shown last, so that a key opens the tab the user left.

#include "console/hmi/CHMIStream.h"

#include <array>
#include <cstdint>

class CHMIMemorizer {
public:
    static constexpr int kEntryCount = 8;
    using Entries = std::array<const CHMILayout*, kEntryCount>;

    explicit CHMIMemorizer(const Entries& entries) noexcept : m_entries(entries) {}
    CHMIMemorizer(const CHMIMemorizer&) = delete;
    CHMIMemorizer& operator=(const CHMIMemorizer&) = delete;
    virtual ~CHMIMemorizer() = default;

    [[nodiscard]] int GetCurrent() const noexcept { return m_current; }
    // Indexes outside the table are ignored.
    void SetCurrent(int index) noexcept
    {
        if (index >= 0 && index < kEntryCount) {
            m_current = index;
        }
    }
    // Makes the entry that is `stream` the current one; false when none is.
    bool SelectEntry(const CHMILayout* stream) noexcept;
    [[nodiscard]] const CHMILayout* GetEntry(int index) const noexcept
    {
        return index >= 0 && index < kEntryCount ? m_entries[static_cast<std::size_t>(index)] : nullptr;
    }
    [[nodiscard]] const CHMILayout* GetCurrentEntry() const noexcept { return GetEntry(m_current); }
    // The entry of a tab index: -1 the current one, above 7 none.
    [[nodiscard]] const CHMILayout* GetTabEntry(int index) const noexcept
    {
        return index == -1 ? GetCurrentEntry() : GetEntry(index);
    }

private:
    Entries m_entries;
    int m_current = 0;
};

class CHMIWindow;

// The tab windows of a window key.
class CUITabWindowMemorizer : public CHMIMemorizer {
public:
    using CHMIMemorizer::CHMIMemorizer;
    // Opens the window of the entry (-1: the current one) with the argument
    // as its opener; false for an empty entry or when nothing was built.
    bool OpenTab(int index, CHMIWindow* opener) const;
};

class CHMILayoutBuilder;

// Stores an index as the memorizer's current entry.
struct SetMemorizerIndexCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, CHMIMemorizer* memorizer, std::uint8_t index);
};

// Makes the entry equal to the stream the memorizer's current one.
struct SelectMemorizerEntryCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, CHMIMemorizer* memorizer, const CHMILayout* entry);
};
