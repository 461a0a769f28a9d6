/*
 * Keeps one library's entries as a fixed row of optional slots sized at construction; an empty
 * slot means no entry. Every change that succeeds goes through CommitIndex. CommitIndex counts the
 * commit and tells each listener the entry index, or -1 after a clear of all entries.
 * ClearAllEntries empties nothing itself: it posts a call that runs RunCommand with command 8 on
 * the library task, and a subclass may override RunCommand.
 */
#include "console/screens/library/CLibLeastStore.h"

#include "console/runtime/TaskMsgBase.h"

// A negative capacity gives no slots, so every index is then out of range.
CLibLeastStore::CLibLeastStore(std::int32_t library, std::int32_t capacity)
    : m_library(library), m_entries(static_cast<std::size_t>(capacity > 0 ? capacity : 0))
{
}

CLibLeastStore::~CLibLeastStore()
{
    // Each listener still attached is detached as the store goes away.
    m_listeners.ForEach([this](CLibListener& listener) { RemoveListener(listener); });
}

bool CLibLeastStore::InRange(std::int32_t index) const noexcept
{
    return index >= 0 && index < static_cast<std::int32_t>(m_entries.size());
}

bool CLibLeastStore::StoreEntry(std::int32_t index, SLibEntry entry)
{
    if (!InRange(index)) return false;
    std::optional<SLibEntry>& slot = m_entries[static_cast<std::size_t>(index)];
    // A locked entry refuses the store; an empty or unlocked slot is replaced and committed.
    if (slot && slot->locked) return false;
    slot = std::move(entry);
    CommitIndex(index);
    return true;
}

const SLibEntry* CLibLeastStore::GetEntry(std::int32_t index) const noexcept
{
    if (!InRange(index)) return nullptr;
    const std::optional<SLibEntry>& slot = m_entries[static_cast<std::size_t>(index)];
    return slot ? &*slot : nullptr;
}

bool CLibLeastStore::SetLocked(std::int32_t index, bool locked) noexcept
{
    // Only an existing entry can be locked or unlocked; an empty slot returns false without a
    // commit.
    if (!InRange(index) || !m_entries[static_cast<std::size_t>(index)]) return false;
    m_entries[static_cast<std::size_t>(index)]->locked = locked;
    CommitIndex(index);
    return true;
}

bool CLibLeastStore::ClearEntry(std::int32_t index, bool includeLocked)
{
    if (!InRange(index)) return false;
    std::optional<SLibEntry>& slot = m_entries[static_cast<std::size_t>(index)];
    // Clearing an empty slot counts as success but makes no commit.
    if (!slot) return true;
    if (slot->locked && !includeLocked) return false;
    slot.reset();
    CommitIndex(index);
    return true;
}

std::int32_t CLibLeastStore::CountEntries() const noexcept
{
    std::int32_t count = 0;
    for (const std::optional<SLibEntry>& slot : m_entries) count += slot ? 1 : 0;
    return count;
}

void CLibLeastStore::ClearAllEntries(bool includeLocked)
{
    // The command is queued to the library task, where packets run at once.
    (void)PostCallToTask(nullptr, [this, includeLocked]() {
        RunCommand(kCmdClearAll, kLocalOrigin, includeLocked);
        return 0;
    });
}

void CLibLeastStore::RunCommand(std::int32_t command, std::uint32_t, bool includeLocked)
{
    // The origin is not used, and any command other than 8 is ignored.
    if (command != kCmdClearAll) return;
    for (std::optional<SLibEntry>& slot : m_entries) {
        if (slot && (includeLocked || !slot->locked)) slot.reset();
    }
    // One commit with -1 covers all cleared slots, even when none was cleared.
    CommitIndex(-1);
}

bool CLibLeastStore::HasLockedEntry() const noexcept
{
    for (const std::optional<SLibEntry>& slot : m_entries) {
        if (slot && slot->locked) return true;
    }
    return false;
}

void CLibLeastStore::CommitIndex(std::int32_t entry)
{
    ++m_commits;
    m_listeners.ForEach([this, entry](CLibListener& listener) { listener.OnLibraryChanged(m_library, entry); });
}
