/*
 * Runs the library list's row model and its key actions. The rows are the parent manager's presets
 * first, then the list manager's own entries. RowManager picks which manager a row reads from,
 * while store, clear, lock and rename always go to the list manager. Recall, store and clear may
 * wait for a confirmation from the messenger and then run through their Now methods. The actions
 * check user rights before acting and report refusals and results through the messenger. One
 * preview at a time is tracked in m_previewRow and is closed when the current row, the manager or
 * the list goes away.
 */
#include "console/screens/library/LibListCore.h"

#include "console/library/CCmdLibHandler.h"
#include "console/hmi/CHMIWindow.h"
#include "console/library/CLibManager.h"
#include "console/params/UserRights.h"
#include "console/screens/library/CLibMessenger.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace lib {

namespace {

constexpr prm::Address kConfirmStore = 0x18000013;
constexpr prm::Address kConfirmRecall = 0x18000113;
constexpr const char* kNotAllowed = "This operation is not allowed.";
constexpr const char* kDataLocked = "The data is locked.";

[[nodiscard]] bool Refuses(prm::Address right) { return !user_rights::IsAllowed(right); }

CLibManager* ParentOf(CLibManager& manager)
{
    auto* server = dynamic_cast<CLibManagerServer*>(&manager);
    return server != nullptr ? server->GetParent() : nullptr;
}

} // namespace

// m_presets is the parent's entry count, 0 without a parent, and stays fixed for the list's life.
LibListCore::LibListCore(CLibManager& manager, CLibRecallFilter* filter)
    : m_manager(&manager), m_parent(ParentOf(manager)), m_filter(filter),
      m_presets(m_parent != nullptr ? m_parent->GetData().Count() : 0)
{
}

// A preview still open on the list's row is closed with the list.
LibListCore::~LibListCore() { ClosePreview(); }

void LibListCore::SetManager(CLibManager& manager)
{
    if (&manager == m_manager) {
        return;
    }
    ClosePreview();
    m_manager = &manager;
    // The rows stay: a library without presets of its own keeps showing the old ones.
    if (CLibManager* parent = ParentOf(manager); parent != nullptr) {
        m_parent = parent;
    }
}

int LibListCore::RowCount() const { return m_presets + m_manager->GetData().Count(); }

// A row counts as a preset when it falls among the parent's rows, or when the list manager's own
// data is preset data.
bool LibListCore::IsPresetRow(int row) const { return row < m_presets || m_manager->GetData().IsPreset(); }

CLibManager& LibListCore::RowManager(int row) const { return row < m_presets ? *m_parent : *m_manager; }

std::string LibListCore::RowLabel(int row) const
{
    char text[8];
    if (m_plainNumbers) {
        // Plain numbering gives "07" for 7 and "123" for 123; otherwise the preset or user letter
        // leads three digits, as in "U007".
        std::snprintf(text, sizeof text, RowNumber(row) > 99 ? "%03d" : "%02d", RowNumber(row) % 1000);
    } else {
        std::snprintf(text, sizeof text, "%c%03d", IsPresetRow(row) ? 'P' : 'U', RowNumber(row) % 1000);
    }
    return text;
}

std::string LibListCore::RowName(int row) const
{
    CLibManager& manager = RowManager(row);
    std::array<char, 40> name{};
    (void)manager.GetData().ReadName(RowNumber(row), name, true);
    return name.data();
}

std::string LibListCore::NameLabel(int row) const
{
    if (m_plainNumbers) {
        return RowLabel(row) + " NAME";
    }
    const int last = RowCount() - 1;
    char text[24];
    const char letter = IsPresetRow(row) ? 'P' : 'U';
    // A list whose last row index is 10 to 99 gets two digits, as in "U07 NAME"; shorter or longer
    // lists get three, as in "U007 NAME".
    if (last >= 10 && last <= 99) {
        std::snprintf(text, sizeof text, "%c%02d %s", letter, RowNumber(row) % 100, "NAME");
    } else {
        std::snprintf(text, sizeof text, "%c%03d %s", letter, RowNumber(row) % 1000, "NAME");
    }
    return text;
}

bool LibListCore::SetCurrent(int row)
{
    if (row < 0 || row >= RowCount()) {
        return false;
    }
    // Moving to another row closes an open preview; reselecting the same row keeps it.
    if (row != m_current) {
        ClosePreview();
    }
    m_current = row;
    return true;
}

bool LibListCore::ExistsCurrent() const
{
    return RowManager(m_current).GetData().Exists(RowNumber(m_current));
}

bool LibListCore::IsCurrentLocked() const
{
    return RowManager(m_current).GetData().IsLocked(RowNumber(m_current));
}

bool LibListCore::IsPreviewing() const
{
    // The remembered row counts only while its manager still holds a preview.
    return m_previewRow >= 0 && RowManager(m_previewRow).HasPreview();
}

bool LibListCore::IsUserEntry() const { return !IsPresetRow(m_current) && ExistsCurrent(); }

std::string LibListCore::Question(const char* text) const
{
    char question[48];
    std::snprintf(question, sizeof question, "%s %s?", text, RowLabel(m_current).c_str());
    return question;
}

void LibListCore::ApplyFilterBits(std::optional<std::uint32_t> bits)
{
    // Without bits, without a filter, or with the filter's mode off, the filter is left as it is.
    if (!bits || m_filter == nullptr || !m_filter->GetMode()) {
        return;
    }
    m_filter->ClearAll();
    // Bit i sets section i, up to the first 32 sections: bits 0b101 set sections 0 and 2 and clear
    // every other section.
    for (int i = 0; i < std::min(32, m_filter->GetBitCount()); ++i) {
        if ((*bits >> i) & 1u) {
            (void)m_filter->Set(i);
        }
    }
}

void LibListCore::RecallCurrent(std::optional<std::uint32_t> bits, CHMIWindow* window)
{
    if (!CanRecallCurrent() || !ExistsCurrent()) {
        return;
    }
    CLibMessenger& messages = GetLibMessenger();
    if (Refuses(kLibRecallRight)) {
        messages.Caution(kNotAllowed);
        return;
    }
    // The recall runs now or on the confirmation's OK. The opener is closed only on success, and
    // CloseOpener skips it if it has closed by then.
    auto recall = [this, bits, window] {
        const int result = RecallNow(bits);
        GetLibMessenger().ShowResult(result);
        if (result == kResultOK) {
            GetLibMessenger().CloseOpener(window);
        }
    };
    // A nonzero confirm setting asks before recalling; zero recalls at once.
    if (user_rights::Read(kConfirmRecall) != 0) {
        messages.Confirm(Question("Recall from Library").c_str(), nullptr, "RECALL", recall);
    } else {
        recall();
    }
}

int LibListCore::RecallNow(std::optional<std::uint32_t> bits)
{
    ApplyFilterBits(bits);
    return RowManager(m_current).Recall(RowNumber(m_current), GetTargetKind(), GetTargetIndex(), m_filter);
}

bool LibListCore::StoreCheck()
{
    // Preset rows refuse silently; a refused right shows a caution and a locked entry an error,
    // checked in that order.
    if (IsPresetRow(m_current)) {
        return false;
    }
    if (Refuses(kLibEditRight)) {
        GetLibMessenger().Caution(kNotAllowed);
        return false;
    }
    if (IsCurrentLocked()) {
        GetLibMessenger().Error(kDataLocked);
        return false;
    }
    return true;
}

void LibListCore::OpenStoreCurrent(CHMIWindow* window, const CHMILayout* stream)
{
    if (StoreCheck()) {
        OpenRowWindow(window, stream, false);
    }
}

void LibListCore::OpenNameEditCurrent(CHMIWindow* window, const CHMILayout* stream)
{
    if (ExistsCurrent() && StoreCheck()) {
        OpenRowWindow(window, stream, true);
    }
}

void LibListCore::OpenRowWindow(CHMIWindow* window, const CHMILayout* stream, bool nameEdit)
{
    // A given layout stream opens over the list's window; without one, the messenger opens the
    // store or NAME EDIT window for the current row.
    if (stream != nullptr) {
        (void)OpenWindow(stream, window);
    } else if (nameEdit) {
        GetLibMessenger().OpenNameEditWindow(m_current, window);
    } else {
        GetLibMessenger().OpenStoreWindow(m_current, window);
    }
}

void LibListCore::StoreCurrent(const char* name, CHMIWindow* storeWindow)
{
    if (!StoreCheck()) {
        return;
    }
    // The name is copied because the store may run only when the confirmation's OK comes, after
    // the caller's string is gone.
    const std::string kept = name != nullptr ? name : "";
    auto store = [this, kept, storeWindow] {
        if (StoreNow(kept.c_str()) == kResultOK) {
            GetLibMessenger().CloseOpener(storeWindow);
        }
    };
    if (user_rights::Read(kConfirmStore) != 0) {
        GetLibMessenger().Confirm(Question("Store to Library").c_str(), nullptr, "STORE", store);
    } else {
        store();
    }
}

std::int32_t LibListCore::StoreNow(const char* name)
{
    // The name block of the kind: the name, zero-padded.
    std::array<char, 64> block{};
    if (name != nullptr) {
        // The size limit NameLength + 1 keeps at most NameLength characters, so with a length of
        // 16 a 20-character name keeps its first 16; the rest of the block stays zero.
        std::snprintf(block.data(), static_cast<std::size_t>(m_manager->GetData().NameLength()) + 1, "%s", name);
    }
    return RunLibCommand(CCmdHandler::New<CCmdLibStore>(*m_manager, RowNumber(m_current), GetTargetKind(),
                                                        GetTargetIndex(), block.data()));
}

void LibListCore::ClearCurrent()
{
    if (!IsUserEntry() || Refuses(kLibEditRight)) {
        return;
    }
    if (IsCurrentLocked()) {
        GetLibMessenger().Error(kDataLocked);
        return;
    }
    // Clear always asks for confirmation, whatever the confirm settings.
    GetLibMessenger().Confirm(Question("Clear Library").c_str(), nullptr, "CLEAR", [this] { ClearNow(); });
}

void LibListCore::ClearNow()
{
    // The action runs on the row that is current when OK comes, so the preset check is made again
    // here.
    if (!IsPresetRow(m_current)) {
        RunLibCommand(CCmdHandler::New<CCmdLibClear>(*m_manager, RowNumber(m_current)));
    }
}

void LibListCore::ToggleLockCurrent()
{
    if (!IsUserEntry() || Refuses(kLibEditRight)) {
        return;
    }
    // The lock is flipped: a locked entry is unlocked and an unlocked one locked.
    RunLibCommand(CCmdHandler::New<CCmdLibSetLock>(*m_manager, RowNumber(m_current), !IsCurrentLocked()));
}

void LibListCore::PreviewCurrent(std::optional<std::uint32_t> bits)
{
    if (!CanPreviewCurrent()) {
        return;
    }
    // The recall right is checked only when opening a preview of an existing entry; closing a
    // preview is always allowed.
    if (!IsPreviewing() && ExistsCurrent() && Refuses(kLibRecallRight)) {
        GetLibMessenger().Caution(kNotAllowed);
        return;
    }
    PreviewNow(bits);
}

void LibListCore::PreviewNow(std::optional<std::uint32_t> bits)
{
    CLibManager& manager = RowManager(m_current);
    // A second press on a previewing manager closes the preview through the filter instead of
    // opening another.
    if (manager.HasPreview()) {
        manager.ClosePreview(m_filter, true);
        m_previewRow = -1;
        return;
    }
    ApplyFilterBits(bits);
    const int result = manager.Preview(RowNumber(m_current), GetTargetKind(), GetTargetIndex(), m_filter);
    GetLibMessenger().ShowResult(result);
    // The row is remembered only on success, so a failed preview leaves nothing for ClosePreview
    // to close.
    if (result == kResultOK) {
        m_previewRow = m_current;
    }
}

void LibListCore::RenameCurrent(const char* name)
{
    if (!ExistsCurrent() || !StoreCheck()) {
        return;
    }
    const auto length = static_cast<std::size_t>(m_manager->GetData().NameLength());
    // The edited name is cut to NameLength and its trailing blanks dropped, so "Vocal   " becomes
    // "Vocal". A name equal to the stored one sends no command.
    std::string edited = name != nullptr ? std::string(name).substr(0, length) : std::string();
    while (!edited.empty() && edited.back() == ' ') {
        edited.pop_back();
    }
    if (edited == RowName(m_current)) {
        return;
    }
    RunLibCommand(CCmdHandler::New<CCmdLibSetName>(*m_manager, RowNumber(m_current), edited.c_str()));
}

void LibListCore::ClosePreview()
{
    // The range check covers a row count that has shrunk since the preview opened; the preview row
    // is reset in every case.
    if (m_previewRow >= 0 && m_previewRow < RowCount()) {
        CLibManager& manager = RowManager(m_previewRow);
        if (manager.HasPreview()) {
            manager.ClosePreview(m_filter, true);
        }
    }
    m_previewRow = -1;
}

} // namespace lib
