#include "console/project/CProjectLibManagers.h"

#include "console/library/CLibDataMemory.h"
#include "console/library/CLibManager.h"
#include "console/project/XNPJLibKinds.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace project {

int CProjectLibManager::Count() const { return m_manager.GetData().Count(); }

int CProjectLibManager::NameLength() const { return m_manager.GetData().NameLength(); }

bool CProjectLibManager::Exists(int n) { return m_manager.IsValidEntry(n) && m_manager.GetData().Exists(n); }

int CProjectLibManager::NextStored(int n)
{
    const int count = Count();
    CLibDataInfo& index = m_manager.GetData().GetIndex();
    for (n = std::max(n, 0); n < count; ++n) {
        n = index.NextHeld(n);
        if (n >= count || Exists(n)) {
            break;
        }
    }
    return std::min(n, count);
}

bool CProjectLibManager::ReadEntry(int n, std::span<std::uint8_t> record)
{
    return m_manager.ReadEntry(n, record) == lib::kResultOK;
}

std::string CProjectLibManager::GetName(int n)
{
    // Asked for every entry a save writes: the names of the console's
    // libraries fit a buffer on the stack.
    const auto size = static_cast<std::size_t>(NameLength()) + 1;
    std::array<char, 64> room{};
    std::vector<char> large(size <= room.size() ? 0 : size, '\0');
    const std::span<char> name = large.empty() ? std::span<char>(room).first(size) : std::span<char>(large);
    (void)m_manager.GetData().ReadName(n, name, true);
    return std::string(name.data());
}

std::uint32_t CProjectLibManager::GetDate(int n)
{
    std::uint32_t date = 0;
    return m_manager.GetData().GetDate(n, date) ? date : 0;
}

bool CProjectLibManager::IsLocked(int n) { return m_manager.GetData().IsLocked(n); }

std::span<const std::uint8_t> CProjectLibManager::GetStoredBody(int n)
{
    if (!m_manager.IsValidEntry(n)) {
        return {};
    }
    std::size_t size = 0;
    const std::uint8_t* body = m_manager.GetData().GetIndex().GetEntry(n, &size);
    return body != nullptr ? std::span<const std::uint8_t>(body, size) : std::span<const std::uint8_t>();
}

bool CProjectLibManager::ClearAll() { return m_manager.GetData().ClearAll(true); }

bool CProjectLibManager::WriteEntry(const SProjectLibEntry& entry)
{
    const std::vector<std::uint8_t>* body = Body(entry);
    const CLibStat header(entry.date, entry.locked, false);
    return body != nullptr && m_manager.WriteBodyAs(entry.index, *body, &header);
}

bool CProjectLibManager::ReplaceAll(const std::vector<SProjectLibEntry>& entries)
{
    // Every load replaces every library it read, most often with what it
    // holds already: the list of wanted entries is kept from one to the next.
    std::vector<const SProjectLibEntry*>& wanted = m_wanted;
    wanted.assign(static_cast<std::size_t>(std::max(Count(), 0)), nullptr);
    for (const SProjectLibEntry& entry : entries) {
        if (!m_manager.IsValidEntry(entry.index) || static_cast<std::size_t>(entry.index) >= wanted.size()) {
            return CProjectLibrary::ReplaceAll(entries);
        }
        wanted[static_cast<std::size_t>(entry.index)] = &entry;
    }
    // Only the entries the index may hold are asked whether they hold one.
    CLibDataInfo& index = m_manager.GetData().GetIndex();
    const auto count = static_cast<int>(wanted.size());
    for (int n = index.NextHeld(0); n < count; n = index.NextHeld(n + 1)) {
        if (wanted[static_cast<std::size_t>(n)] == nullptr && index.GetEntry(n, nullptr) != nullptr) {
            return CProjectLibrary::ReplaceAll(entries);
        }
    }
    // A write that fails (the flash full while the old bodies still stand)
    // leaves the whole replacement to do, which frees them first.
    bool written = false;
    if (!entries.empty() && !WriteChanged(wanted, written)) {
        return CProjectLibrary::ReplaceAll(entries);
    }
    return !written || Commit();
}

bool CProjectLibManager::WriteChanged(const std::vector<const SProjectLibEntry*>& wanted, bool& written)
{
    for (const SProjectLibEntry* entry : wanted) {
        if (entry == nullptr) {
            continue;
        }
        const std::vector<std::uint8_t>* body = Body(*entry);
        if (body == nullptr) {
            return false;
        }
        const CLibStat header(entry->date, entry->locked, false);
        if (m_manager.HoldsBody(entry->index, *body, header)) {
            continue;
        }
        if (!m_manager.WriteBodyAs(entry->index, *body, &header)) {
            return false;
        }
        written = true;
    }
    return true;
}

const std::vector<std::uint8_t>* CProjectLibManager::Body(const SProjectLibEntry& entry)
{
    if (!m_manager.IsValidEntry(entry.index)) {
        return nullptr;
    }
    // Scenes hand over their name with the scene info behind it, as the
    // record holds them; the other kinds a name of their length.
    const bool scene = m_manager.GetData().ExtraSize() > NameLength();
    if (scene && entry.record.size() < static_cast<std::size_t>(kSceneRecordSize)) {
        return nullptr;
    }
    // The body is a function of the record and the name block alone, so an
    // entry encoded before is stored from the bytes it gave then. The key is
    // the record followed by the name block and the scene flag, looked up
    // without joining them.
    std::vector<std::uint8_t>& name = m_key;
    name.clear();
    if (!scene) {
        name.assign(static_cast<std::size_t>(NameLength()) + 1, ' ');
        std::copy_n(entry.name.begin(), std::min(entry.name.size(), name.size() - 1), name.begin());
        name.back() = 0;
    }
    name.push_back(scene ? 1 : 0);
    const std::vector<std::uint8_t>* body = m_loadCache.Find(entry.record, m_key);
    if (body == nullptr) {
        const std::uint8_t* extra = scene ? entry.record.data() + kSceneNameOffset : name.data();
        if (!m_manager.EncodeEntryAs(entry.record, extra, m_body)) {
            return nullptr;
        }
        m_loadCache.Keep(entry.record, m_key, m_body);
        body = &m_body;
    }
    return body;
}

bool CProjectLibManager::Commit() { return m_manager.Flush(); }

CProjectLibrary* CProjectLibManagers::Find(int libraryId)
{
    CLibManager* manager = CLibManager::Find(libraryId);
    if (manager == nullptr) {
        m_libraries.erase(libraryId);
        return nullptr;
    }
    std::unique_ptr<CProjectLibManager>& library = m_libraries[libraryId];
    if (library == nullptr || &library->GetManager() != manager) {
        library = std::make_unique<CProjectLibManager>(*manager);
    }
    return library.get();
}

} // namespace project
