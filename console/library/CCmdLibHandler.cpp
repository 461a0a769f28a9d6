/*
 * Library commands copy their inputs when constructed, and each Execute forwards to one manager
 * call. Finish shows the caution box for a negative result and writes the result through
 * m_resultOut before handing over to the base class. RunLibCommand points m_resultOut at its own
 * local, attaches a progress window and starts the command, so the local holds the result once
 * Start returns.
 */
#include "console/library/CCmdLibHandler.h"

#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/library/CLibManager.h"
#include "console/library/LibResultCaution.h"

#include <cstring>

namespace {

const CHMILayout* g_progressLayout = nullptr;

std::vector<char> CopyName(const void* name, std::size_t length)
{
    // The buffer is one byte longer than the data and zero-filled, so the copy is always
    // null-terminated.
    std::vector<char> copy(length + 1, '\0');
    if (name != nullptr) {
        std::memcpy(copy.data(), name, length);
    }
    return copy;
}

} // namespace

void CCmdLibHandler::Finish(std::int32_t result)
{
    if (result < 0) {
        (void)lib::ShowLibResultCaution(result);
    }
    // The result is written before the base Finish, because the command is gone afterwards.
    if (m_resultOut != nullptr) {
        *m_resultOut = result;
    }
    CCmdHandler::Finish(result);
}

CCmdLibStore::CCmdLibStore(CLibManager& manager, int entry, int kind, int index, const void* nameBlock)
    : CCmdLibHandler(manager, entry), m_kind(kind), m_index(index),
      m_name(CopyName(nameBlock, static_cast<std::size_t>(manager.GetData().ExtraSize())))
{
    // An empty name makes Execute pass null to the manager.
    if (nameBlock == nullptr) {
        m_name.clear();
    } else {
        // The manager reads the block padded to four bytes.
        m_name.resize(static_cast<std::size_t>((manager.GetData().ExtraSize() + 3) & ~3) + 1, '\0');
    }
}

std::int32_t CCmdLibStore::Execute(std::intptr_t /*argument*/)
{
    return GetManager().Store(GetEntry(), m_kind, m_index, m_name.empty() ? nullptr : m_name.data());
}

std::int32_t CCmdLibClear::Execute(std::intptr_t /*argument*/) { return GetManager().Clear(GetEntry()); }

std::int32_t CCmdLibDelete::Execute(std::intptr_t /*argument*/) { return GetManager().Delete(GetEntry()); }

std::int32_t CCmdLibSetLock::Execute(std::intptr_t /*argument*/) { return GetManager().Lock(GetEntry(), m_on); }

CCmdLibSetName::CCmdLibSetName(CLibManager& manager, int entry, const char* name)
    : CCmdLibHandler(manager, entry),
      m_name(CopyName(nullptr, static_cast<std::size_t>(manager.GetData().NameLength())))
{
    if (name != nullptr) {
        // strnlen stops at NameLength, so a longer name is truncated and the zero fill keeps it
        // terminated.
        std::memcpy(m_name.data(), name, ::strnlen(name, m_name.size() - 1));
    }
}

std::int32_t CCmdLibSetName::Execute(std::intptr_t /*argument*/) { return GetManager().Rename(GetEntry(), m_name.data()); }

CCmdLibSetRawData::CCmdLibSetRawData(CLibManager& manager, int entry, const void* form, std::size_t size)
    : CCmdLibHandler(manager, entry)
{
    // A null form leaves the copy empty, so SetRaw and Insert get a size of 0.
    if (form != nullptr) {
        const auto* bytes = static_cast<const std::uint8_t*>(form);
        m_form.assign(bytes, bytes + size);
    }
}

std::int32_t CCmdLibSetRawData::Execute(std::intptr_t /*argument*/)
{
    return GetManager().SetRaw(GetEntry(), m_form.data(), m_form.size());
}

std::int32_t CCmdLibInsRawData::Execute(std::intptr_t /*argument*/)
{
    return GetManager().Insert(GetEntry(), m_form.data(), m_form.size());
}

void lib::SetLibProgressLayout(const CHMILayout* layout) noexcept { g_progressLayout = layout; }

std::int32_t lib::RunLibCommand(CCmdLibHandler* command)
{
    // -1 stays the answer when no command is given.
    std::int32_t result = -1;
    if (command == nullptr) {
        return result;
    }
    command->SetResultOut(&result);
    // An explicit layout wins; otherwise the default window opens only when default layouts exist;
    // otherwise the command runs without a window.
    if (g_progressLayout != nullptr) {
        (void)OpenCmdProgressWindow(g_progressLayout, command, nullptr);
    } else if (GetCmdProgressLayouts() != nullptr) {
        (void)OpenCmdProgressWindowDefault(command, nullptr);
    }
    // The command finishes before Start returns, so Finish has already filled `result` by the time
    // it is returned.
    command->Start(0);
    return result;
}
