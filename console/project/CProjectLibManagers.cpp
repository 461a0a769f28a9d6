#include "console/project/CProjectLibManagers.h"

#include "console/library/CLibDataMemory.h"
#include "console/library/CLibManager.h"
#include "console/project/XNPJLibKinds.h"

#include <algorithm>
#include <vector>

namespace project {

int CProjectLibManager::Count() const { return m_manager.GetData().Count(); }

int CProjectLibManager::NameLength() const { return m_manager.GetData().NameLength(); }

bool CProjectLibManager::Exists(int n) { return m_manager.IsValidEntry(n) && m_manager.GetData().Exists(n); }

bool CProjectLibManager::ReadEntry(int n, std::span<std::uint8_t> record)
{
    return m_manager.ReadEntry(n, record) == lib::kResultOK;
}

std::string CProjectLibManager::GetName(int n)
{
    std::vector<char> name(static_cast<std::size_t>(NameLength()) + 1, '\0');
    (void)m_manager.GetData().ReadName(n, name, true);
    return std::string(name.data());
}

std::uint32_t CProjectLibManager::GetDate(int n)
{
    std::uint32_t date = 0;
    return m_manager.GetData().GetDate(n, date) ? date : 0;
}

bool CProjectLibManager::IsLocked(int n) { return m_manager.GetData().IsLocked(n); }

bool CProjectLibManager::ClearAll() { return m_manager.GetData().ClearAll(true); }

bool CProjectLibManager::WriteEntry(const SProjectLibEntry& entry)
{
    if (!m_manager.IsValidEntry(entry.index)) {
        return false;
    }
    const CLibStat header(entry.date, entry.locked, false);
    // Scenes hand over their name with the scene info behind it, as the
    // record holds them; the other kinds a name of their length.
    if (m_manager.GetData().ExtraSize() > NameLength()) {
        return entry.record.size() >= static_cast<std::size_t>(kSceneRecordSize)
            && m_manager.WriteEntryAs(entry.index, entry.record, &header, entry.record.data() + kSceneNameOffset);
    }
    std::vector<std::uint8_t> name(static_cast<std::size_t>(NameLength()) + 1, ' ');
    std::copy_n(entry.name.begin(), std::min(entry.name.size(), name.size() - 1), name.begin());
    name.back() = 0;
    return m_manager.WriteEntryAs(entry.index, entry.record, &header, name.data());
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
