#pragma once

// The library commands: one manager operation each, run on the command task
// under the library progress popup; a negative result is shown by the
// library caution box when the command finishes.

#include "console/lcd/CCmdHandler.h"

#include <cstdint>
#include <vector>

class CHMILayout;
class CLibManager;

class CCmdLibHandler : public CCmdHandler {
public:
    CCmdLibHandler(CLibManager& manager, int entry) noexcept : m_manager(manager), m_entry(entry) {}

    void Finish(std::int32_t result) override;

    [[nodiscard]] CLibManager& GetManager() const noexcept { return m_manager; }
    [[nodiscard]] int GetEntry() const noexcept { return m_entry; }
    // Where the result goes when the command finishes (the command is gone by then).
    void SetResultOut(std::int32_t* out) noexcept { m_resultOut = out; }

private:
    CLibManager& m_manager;
    int m_entry;
    std::int32_t* m_resultOut = nullptr;
};

class CCmdLibStore : public CCmdLibHandler {
public:
    // nameBlock: the kind's extra data (name, for scenes name and info; at
    // least ExtraSize bytes) or null.
    CCmdLibStore(CLibManager& manager, int entry, int kind, int index, const void* nameBlock);
    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;

private:
    int m_kind;
    int m_index;
    std::vector<char> m_name;
};

class CCmdLibClear : public CCmdLibHandler {
public:
    using CCmdLibHandler::CCmdLibHandler;
    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;
};

class CCmdLibDelete : public CCmdLibHandler {
public:
    using CCmdLibHandler::CCmdLibHandler;
    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;
};

class CCmdLibSetLock : public CCmdLibHandler {
public:
    CCmdLibSetLock(CLibManager& manager, int entry, bool on) noexcept : CCmdLibHandler(manager, entry), m_on(on) {}
    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;

private:
    bool m_on;
};

class CCmdLibSetName : public CCmdLibHandler {
public:
    CCmdLibSetName(CLibManager& manager, int entry, const char* name);
    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;

private:
    std::vector<char> m_name;
};

// A stored form and its size, written as it is (SetRaw) or inserted.
class CCmdLibSetRawData : public CCmdLibHandler {
public:
    CCmdLibSetRawData(CLibManager& manager, int entry, const void* form, std::size_t size);
    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;

protected:
    std::vector<std::uint8_t> m_form;
};

class CCmdLibInsRawData : public CCmdLibSetRawData {
public:
    using CCmdLibSetRawData::CCmdLibSetRawData;
    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;
};

namespace lib {

// The library progress popup's stream (null: the standard progress window).
void SetLibProgressLayout(const CHMILayout* layout) noexcept;
// Attaches the command to the library progress popup and starts it; the
// command finishes (and deletes itself) before this returns, and its
// result is answered (-1 without a command).
std::int32_t RunLibCommand(CCmdLibHandler* command);

} // namespace lib
