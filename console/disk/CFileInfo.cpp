/*
 * Describes files and keeps them in containers. A CFileInfo is filled either from a find record or
 * by looking one name up in a folder. A container links its entries in one doubly linked list. It
 * indexes them in two hash chains, one by number and one by name, and every change to links or
 * keys happens under the container's guard. The name-sorted container inserts each entry in ASCII
 * case-insensitive order and moves an entry on rename.
 */
#include "console/disk/CFileInfo.h"

#include "console/disk/CDiskFile.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kNameLimit = 1024;

std::string UpperAscii(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// Marks a change of a container for the length of a scope.
class CGuardScope {
public:
    explicit CGuardScope(SRtmGuard& guard) noexcept : m_guard(guard) { EnterCriticalGuard(m_guard); }
    ~CGuardScope() { LeaveCriticalGuard(m_guard); }
    CGuardScope(const CGuardScope&) = delete;
    CGuardScope& operator=(const CGuardScope&) = delete;

private:
    SRtmGuard& m_guard;
};

} // namespace

bool CFileInfo::SetFromRecord(const CPath& /*folder*/, const SDiskFindRecord& record, std::int32_t number)
{
    m_number = number;
    m_size = record.size;
    m_attributes = record.attributes;
    m_date = PackFileDate(record.time);
    SetName(record.name.c_str());
    return true;
}

bool CFileInfo::SetFromFolder(const CPath& folder, const char* name, std::int32_t number)
{
    m_number = number;
    CPath entry(folder);
    // ".." skips SetLeaf, so the lookup runs on the folder's own path. Any other name that cannot
    // be joined fails. m_number is set even when this fails.
    if (name == nullptr || (std::strcmp(name, "..") != 0 && !entry.SetLeaf(name))) {
        return false;
    }
    SDiskFindRecord record;
    const std::int32_t handle = DiskHost().FindFirst(entry.GetText(), record);
    if (handle < 0) {
        return false;
    }
    // Only the first match is used, and the handle is closed at once.
    DiskHost().FindClose(handle);
    m_size = record.size;
    m_attributes = record.attributes;
    m_date = PackFileDate(record.time);
    SetName(name);
    return true;
}

void CFileInfo::SetName(const char* text)
{
    m_name.assign(text != nullptr ? text : "");
    // Names longer than 1024 characters are cut at 1024.
    if (m_name.size() > kNameLimit) {
        m_name.resize(kNameLimit);
    }
}

bool CFileInfo::IsPlainFile() const noexcept
{
    return !IsFolder() && m_name != "." && m_name != "..";
}

CFileInfo::EIcon CFileInfo::GetEntryIcon() const noexcept
{
    if (m_name == "..") {
        return EIcon::kParentFolder;
    }
    return IsFolder() ? EIcon::kFolder : EIcon::kNone;
}

void CFileInfo::CopyFileFields(const CFileInfo& other)
{
    m_number = other.m_number;
    m_size = other.m_size;
    m_attributes = other.m_attributes;
    m_date = other.m_date;
    m_name = other.m_name;
}

template <>
std::size_t CObjHashChain<std::int32_t>::BucketOf(const std::int32_t& key) const
{
    const auto count = static_cast<std::int64_t>(m_buckets.size());
    // Example with 100 buckets: key -7 gives remainder -7, and llabs makes bucket 7.
    return static_cast<std::size_t>(std::llabs(std::int64_t{key} % count));
}

template <>
std::size_t CObjHashChain<std::string>::BucketOf(const std::string& key) const
{
    std::int64_t sum = 0;
    for (const char c : key) {
        // Sums the characters as signed bytes, so bytes above 127 count negative. Example with 100
        // buckets: "AB" sums 65+66=131, giving bucket 31.
        sum += static_cast<std::int8_t>(c);
    }
    return static_cast<std::size_t>(std::llabs(sum % static_cast<std::int64_t>(m_buckets.size())));
}

CFileInfoContainer::CFileInfoContainer(std::int32_t numberBuckets, std::int32_t nameBuckets)
    : m_byNumber(numberBuckets), m_byName(nameBuckets)
{
}

CFileInfoContainer::~CFileInfoContainer()
{
    Clear();
}

void CFileInfoContainer::LinkBefore(CFileInfo* entry, CFileInfo* before)
{
    CGuardScope guard(m_guard);
    entry->m_next = before;
    // A null before appends at the tail. Otherwise the entry takes before's old predecessor, or
    // becomes the head when before was the head.
    entry->m_prev = before != nullptr ? before->m_prev : m_tail;
    (entry->m_prev != nullptr ? entry->m_prev->m_next : m_head) = entry;
    (before != nullptr ? before->m_prev : m_tail) = entry;
    ++m_count;
    (void)m_byNumber.Insert(entry->m_number, entry);
    (void)m_byName.Insert(entry->m_name, entry);
}

void CFileInfoContainer::Add(std::unique_ptr<CFileInfo> entry)
{
    if (entry != nullptr) {
        LinkBefore(entry.release(), nullptr);
    }
}

// Unlinks the entry and drops it from both indexes, handing ownership back to the caller; null in
// gives null out.
std::unique_ptr<CFileInfo> CFileInfoContainer::Remove(CFileInfo* entry)
{
    if (entry == nullptr) {
        return nullptr;
    }
    CGuardScope guard(m_guard);
    (entry->m_prev != nullptr ? entry->m_prev->m_next : m_head) = entry->m_next;
    (entry->m_next != nullptr ? entry->m_next->m_prev : m_tail) = entry->m_prev;
    entry->m_prev = nullptr;
    entry->m_next = nullptr;
    --m_count;
    m_byNumber.Erase(entry->m_number);
    m_byName.Erase(entry->m_name);
    return std::unique_ptr<CFileInfo>(entry);
}

bool CFileInfoContainer::Rename(const char* oldName, const char* newName)
{
    CFileInfo* entry = FindByName(oldName);
    if (entry == nullptr) {
        return false;
    }
    CGuardScope guard(m_guard);
    // The old name must leave the name index before SetName changes the key. The entry keeps its
    // place in the list.
    m_byName.Erase(entry->m_name);
    entry->SetName(newName);
    (void)m_byName.Insert(entry->m_name, entry);
    return true;
}

CFileInfo* CFileInfoContainer::GetAt(std::int32_t position) const
{
    if (position < 0 || position >= m_count) {
        return nullptr;
    }
    // Walks from the nearer end. With 10 entries, position 7 starts at the tail and takes 2 steps
    // back.
    if (position < m_count / 2) {
        CFileInfo* it = m_head;
        for (std::int32_t i = 0; i < position; ++i) {
            it = it->m_next;
        }
        return it;
    }
    CFileInfo* it = m_tail;
    for (std::int32_t i = m_count - 1; i > position; --i) {
        it = it->m_prev;
    }
    return it;
}

CFileInfo* CFileInfoContainer::FindByName(const char* name) const
{
    return name != nullptr ? m_byName.Find(name) : nullptr;
}

CFileInfo* CFileInfoContainer::FindByNumber(std::int32_t number, std::int32_t* position) const
{
    if (position == nullptr) {
        return m_byNumber.Find(number);
    }
    // The position given chooses the direction of the walk, and the found position is written
    // back. Without it, the number index answers directly.
    if (*position < m_count / 2) {
        std::int32_t at = 0;
        for (CFileInfo* it = m_head; it != nullptr; it = it->m_next, ++at) {
            if (it->m_number == number) {
                *position = at;
                return it;
            }
        }
        return nullptr;
    }
    std::int32_t at = m_count - 1;
    for (CFileInfo* it = m_tail; it != nullptr; it = it->m_prev, --at) {
        if (it->m_number == number) {
            *position = at;
            return it;
        }
    }
    return nullptr;
}

void CFileInfoContainer::Clear()
{
    CGuardScope guard(m_guard);
    while (m_head != nullptr) {
        // The entry being removed is freed only at the end of each pass, after its m_next has been
        // read.
        std::unique_ptr<CFileInfo> gone(m_head);
        m_head = m_head->m_next;
    }
    m_tail = nullptr;
    m_count = 0;
    m_byNumber.Clear();
    m_byName.Clear();
}

void CFileInfoContainerNameSort::Add(std::unique_ptr<CFileInfo> entry)
{
    if (entry == nullptr) {
        return;
    }
    const std::string key = UpperAscii(entry->GetName());
    CFileInfo* before = GetHead();
    // Skips every entry whose uppercased name sorts at or below the new one, so equal names keep
    // arrival order. "b.wav" among "A.WAV" and "C.WAV" goes before "C.WAV".
    while (before != nullptr && UpperAscii(before->GetName()) <= key) {
        before = before->GetNext();
    }
    LinkBefore(entry.release(), before);
}

bool CFileInfoContainerNameSort::Rename(const char* oldName, const char* newName)
{
    // Remove and Add again so the renamed entry moves to its new sorted place. The base Rename
    // would leave it where it was.
    std::unique_ptr<CFileInfo> entry = Remove(FindByName(oldName));
    if (entry == nullptr) {
        return false;
    }
    entry->SetName(newName);
    Add(std::move(entry));
    return true;
}
