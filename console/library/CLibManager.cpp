/*
 * Runs a library's numbered operations: each public operation first runs Check in its fixed order,
 * then packs what it needs into an SLibCommandData and hands it to PostCommand, which executes it
 * on this thread and delivers the result before returning. DeliverResult routes the result by
 * origin, either echoing it to the console through the global edit sender or passing it to the
 * remote hook, and on success tells listeners which entry changed. A preview captures the target's
 * live values into the shared preview record, applies the entry, and restores the saved values on
 * close. Any store, capture or recall through one manager restores the previews of every other
 * manager in the global list. Shared state here is the edit sender and the system lock.
 */
#include "console/library/CLibManager.h"

#include "console/runtime/CRtmTask.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lib {

namespace {

// One row of the caution table: a result code and its fixed text.
struct SResultText {
    int code;
    const char* text;
};

// Searched linearly by LibResultText; kResultOK, kResultUnknownVersion and kResultError have no
// row.
constexpr std::array<SResultText, 12> kResultTexts = {{
    {kResultRangeOver, "Range over."},
    {kResultNotExist, "Not exist."},
    {kResultReadError, "Read error."},
    {kResultWriteError, "Write error."},
    {kResultLocked, "The data is locked."},
    {kResultAlreadyPreview, "Already preview."},
    {kResultNoPreview, "No preview."},
    {kResultPreset, "The data is preset."},
    {kResultNoMoreNumber, "No more number."},
    {kResultBusy, "System busy."},
    {kResultSystemLocked, "The data is locked by system."},
    {kResultVersionError, "The data is unknown version."},
}};

// The console's operation code by command number (0 to 10); -1: not sent.
constexpr std::array<int, 11> kEditOperations = {6, 7, 4, 1, 0, 5, 2, 3, -1, 6, 7};

} // namespace

const char* LibResultText(int code) noexcept
{
    // Success and every non-negative code, and -1, have no caution text; a negative code without a
    // row, such as kResultError (-13), falls through to "Error.".
    if (code >= 0 || code == kResultUnknownVersion) {
        return nullptr;
    }
    for (const SResultText& row : kResultTexts) {
        if (row.code == code) {
            return row.text;
        }
    }
    return "Error.";
}

// Indexed by command number: clear (2) sends 4, delete (3) sends 1. Clear-all (8) maps to -1 and
// any out-of-range command also gives -1, so neither is ever echoed. Recall and recalled share 6,
// and set-raw-as-store shares store's 7.
int LibEditOperation(int command) noexcept
{
    return command >= 0 && command < static_cast<int>(kEditOperations.size()) ? kEditOperations[command] : -1;
}

} // namespace lib

namespace {

// Read by SendEditToConsole on every successful local edit; null keeps edits local.
CLibEditSender* g_editSender = nullptr;
// Nonzero while the system lock is set; written only under g_systemLockGuard.
std::uint8_t g_systemLock = 0;
SRtmGuard g_systemLockGuard;

} // namespace

void SetLibEditSender(CLibEditSender* sender) noexcept { g_editSender = sender; }
CLibEditSender* GetLibEditSender() noexcept { return g_editSender; }

void SetLibSystemLock(bool on) noexcept
{
    EnterCriticalGuard(g_systemLockGuard);
    g_systemLock = on ? 1 : 0;
    LeaveCriticalGuard(g_systemLockGuard);
}

bool IsLibSystemLocked() noexcept { return g_systemLock != 0; }

CLibPreviewFilter::CLibPreviewFilter(const CLibRecallFilter& recall)
    : CLibRecallFilter(recall.GetBitCount(), recall.GetMode())
{
    // Copies the bit count and mode, then sets bit i for each section the recall filter does not
    // exclude.
    for (std::int32_t i = 0; i < recall.GetBitCount(); ++i) {
        if (!recall.IsExcluded(i)) {
            (void)Set(i);
        }
    }
}

void CLibPreviewRecord::Empty() noexcept
{
    // IsOpen tests only saved, so clearing it closes the preview; shrink_to_fit also gives back
    // the record-sized buffer.
    saved.clear();
    saved.shrink_to_fit();
    filter.reset();
    entry = -1;
    targetIndex = -1;
    targetKind = -1;
}

// ---- CLibManager ------------------------------------------------------------

CObjAnchor<CLibManager>& CLibManager::List() noexcept
{
    // A function-local constinit static exists before any manager's constructor appends to it,
    // whatever the static initialisation order.
    static constinit CObjAnchor<CLibManager> list;
    return list;
}

CLibManager* CLibManager::Find(int libraryId) noexcept
{
    // Walks the whole list but keeps the first match, so with duplicate ids the
    // earliest-constructed manager wins.
    CLibManager* found = nullptr;
    List().ForEach([&](CLibManager& m) {
        if (found == nullptr && m.m_id == libraryId) {
            found = &m;
        }
    });
    return found;
}

CLibManager::CLibManager(CLibData& data, CLibPreviewRecord* preview, std::uint8_t libraryId)
    : m_data(data), m_preview(preview), m_id(libraryId)
{
    // Every manager joins the global list, so ClosePreviews and Find reach it until destruction.
    List().Append(this);
}

CLibManager::~CLibManager()
{
    // Restores the target from any open preview before the manager leaves the list.
    ClosePreview(nullptr, true);
    (void)List().Remove(this);
}

bool CLibManager::ApplyEntry(std::span<const std::uint8_t> record, int kind, int index,
                             const CLibRecallFilter* filter)
{
    // Default recall target; overrides can redirect how a decoded record reaches the target.
    return m_data.Apply(record, kind, index, filter);
}

void CLibManager::OnCommandDone(int command, int entry, int result, std::uint16_t origin)
{
    // A top nibble of 0xF (kOriginLocal, 0xF000) echoes to the console. Otherwise the remote hook
    // runs only when bits 8 to 11 are zero: MakeOrigin(2) = 0x2000 reaches it, but 0x2100 reaches
    // neither.
    if ((origin >> 12) == 0xF) {
        SendEditToConsole(command, entry, result, origin);
    } else if ((origin & 0x0F00) == 0) {
        OnRemoteCommandDone(command, entry, result, origin);
    }
}

void CLibManager::SendEditToConsole(int command, int entry, int result, std::uint16_t /*origin*/)
{
    const int operation = lib::LibEditOperation(command);
    // Only successful commands that have an operation code are sent, and only while a sender is
    // set.
    if (result != lib::kResultOK || operation < 0 || g_editSender == nullptr) {
        return;
    }
    g_editSender->SendLibEditPUT1(m_id, entry, operation);
}

int CLibManager::PostCommand(int command, int entry, std::unique_ptr<SLibCommandData> data, std::uint16_t origin)
{
    // The hook sees the data before it runs; the data is released before the result is delivered,
    // so the hooks called afterwards never see it.
    OnCommandQueued(command, entry, data.get(), origin);
    // The command task is emulated on this thread: the command runs now and
    // its result reaches the HMI side before this returns.
    const int result = ExecuteCommand(command, entry, data.get()) ? lib::kResultOK : lib::kResultWriteError;
    data.reset();
    DeliverResult(command, entry, result, origin);
    return result;
}

void CLibManager::DeliverResult(int command, int entry, int result, std::uint16_t origin)
{
    OnCommandDone(command, entry, result, origin);
    // Failures notify no listener.
    if (result == lib::kResultOK) {
        // A clear-all carries its locked flag where others carry the entry: every entry changed.
        OnEntryChanged(command == lib::kCmdClearAll ? kAllEntries : entry);
    }
}

bool CLibManager::ExecuteCommand(int command, int entry, SLibCommandData* data)
{
    // Commands that carry data fail on null data. A clear-all's entry is its with-locked flag, and
    // unlisted commands go to the overridable ExecuteOtherCommand, which defaults to failure.
    switch (command) {
    case lib::kCmdStore:
        return data != nullptr && ExecuteStore(entry, *data);
    case lib::kCmdClear:
        return m_data.DeleteEntry(entry);
    case lib::kCmdDelete:
        return m_data.DeleteAndClose(entry);
    case lib::kCmdRename:
        return data != nullptr && m_data.Rename(entry, reinterpret_cast<const char*>(data->bytes.data()));
    case lib::kCmdLock:
        return data != nullptr && m_data.SetLock(entry, data->value != 0);
    case lib::kCmdSetRaw:
    case lib::kCmdSetRawAsStore:
        return data != nullptr && m_data.WriteRaw(entry, data->bytes.data(), data->bytes.size());
    case lib::kCmdInsert:
        return data != nullptr && m_data.InsertRaw(entry, data->bytes.data(), data->bytes.size());
    case lib::kCmdClearAll:
        return ClearAllNow(entry != 0);
    default:
        return ExecuteOtherCommand(command, entry, data);
    }
}

const std::uint8_t* CLibManager::InfoPart(const std::uint8_t* block) const noexcept
{
    // Gives the block itself only when the padded extra size differs from the name length.
    // ExtraSize 16 with NameLength 16 pads to 16, so null; ExtraSize 18 with NameLength 16 pads to
    // 20, so the block.
    return PaddedExtraSize() != m_data.NameLength() ? block : nullptr;
}

bool CLibManager::ExecuteStore(int entry, const SLibCommandData& data)
{
    // A store's bytes are the extra block padded to four bytes, then the record; anything shorter
    // than the padding fails.
    const auto extra = static_cast<std::size_t>(PaddedExtraSize());
    if (data.bytes.size() < extra) {
        return false;
    }
    const std::span<const std::uint8_t> record(data.bytes.data() + extra, data.bytes.size() - extra);
    return m_data.Encode(entry, record, reinterpret_cast<const char*>(data.bytes.data()), InfoPart(data.bytes.data()),
                         nullptr);
}

int CLibManager::Check(int n, unsigned checks, std::uint16_t origin) const
{
    // Checks run as preset, range, existence, lock, last free, then system lock. Range and system
    // lock always apply, and the first failure answers.
    if ((checks & kCheckPreset) != 0 && m_data.IsPreset()) {
        return lib::kResultPreset;
    }
    if (!IsValidEntry(n)) {
        return lib::kResultRangeOver;
    }
    if ((checks & kCheckExists) != 0 && !m_data.Exists(n)) {
        return lib::kResultNotExist;
    }
    // Locks refuse local edits only when asked; the console's own edits and
    // the synchronisation may clear or overwrite a locked entry.
    const bool lockApplies = (checks & kCheckLocked) != 0 || ((checks & kCheckLockedLocal) != 0 && origin > lib::kOriginRemoteLast);
    if (lockApplies && m_data.IsLocked(n)) {
        return lib::kResultLocked;
    }
    // kCheckLastFree fails when the last entry, Count() - 1, is occupied.
    if ((checks & kCheckLastFree) != 0 && m_data.Exists(m_data.Count() - 1)) {
        return lib::kResultNoMoreNumber;
    }
    if (IsLibSystemLocked()) {
        return lib::kResultSystemLocked;
    }
    return 0;
}

int CLibManager::DecodeResult(int decoded) noexcept
{
    // The decoder's 1 is success and its -1 becomes the version error -14; any other value becomes
    // a read error.
    if (decoded == 1) {
        return lib::kResultOK;
    }
    return decoded == -1 ? lib::kResultVersionError : lib::kResultReadError;
}

int CLibManager::Store(int n, int kind, int index, const char* name, std::uint16_t origin)
{
    // An existing entry is not required, since a store may fill an empty number.
    if (const int refused = Check(n, kCheckPreset | kCheckLocked, origin); refused != 0) {
        return refused;
    }
    ClosePreviews(kind, index, nullptr);
    auto data = std::make_unique<SLibCommandData>();
    const auto extra = static_cast<std::size_t>(PaddedExtraSize());
    data->bytes.assign(extra + static_cast<std::size_t>(m_data.RecordSize()), 0);
    if (name != nullptr) {
        // A kind with more than a name (scenes: name and info) takes the
        // caller's whole block; a plain name ends at its terminator.
        const auto nameLength = static_cast<std::size_t>(m_data.NameLength());
        const auto extraSize = static_cast<std::size_t>(m_data.ExtraSize());
        // When the extra data is longer than the name, ExtraSize bytes are copied from name, so
        // the caller must supply the whole block. Otherwise at most NameLength bytes are copied,
        // stopping at the terminator, and the zero fill pads the rest.
        std::memcpy(data->bytes.data(), name, extraSize > nameLength ? extraSize : ::strnlen(name, nameLength));
    }
    const std::span<std::uint8_t> record(data->bytes.data() + extra, data->bytes.size() - extra);
    // A capture failure answers -13 before any command is posted, so nothing is stored or
    // delivered.
    if (!m_data.Capture(record, kind, index)) {
        return lib::kResultError;
    }
    return PostCommand(lib::kCmdStore, n, std::move(data), origin);
}

int CLibManager::Recall(int n, int kind, int index, const CLibRecallFilter* filter, std::uint16_t origin)
{
    if (const int refused = Check(n, kCheckExists, origin); refused != 0) {
        return refused;
    }
    ClosePreviews(kind, index, filter);
    // Decoded over the live values, so what the entry lacks keeps them.
    std::vector<std::uint8_t> record(static_cast<std::size_t>(m_data.RecordSize()), 0);
    if (!m_data.Capture(record, kind, index)) {
        return lib::kResultError;
    }
    int result = DecodeResult(m_data.Decode(n, record));
    if (result == lib::kResultOK && !ApplyEntry(record, kind, index, filter)) {
        result = lib::kResultError;
    }
    // Bypasses PostCommand, so OnCommandQueued is not called. Success and failure are still
    // delivered, which echoes a local recall as operation 6 and reports a successful one as a
    // changed entry.
    DeliverResult(lib::kCmdRecall, n, result, origin);
    return result;
}

int CLibManager::Preview(int n, int kind, int index, const CLibRecallFilter* filter)
{
    // Check is not used, so preset, locks and the system lock do not refuse a preview.
    if (!IsValidEntry(n)) {
        return lib::kResultRangeOver;
    }
    if (!m_data.Exists(n)) {
        return lib::kResultNotExist;
    }
    if (HasPreview()) {
        return lib::kResultAlreadyPreview;
    }
    std::vector<std::uint8_t> record(static_cast<std::size_t>(m_data.RecordSize()), 0);
    // Decoded over zeros, unlike Recall, since the live values are captured separately as the
    // restore copy.
    if (const int decoded = DecodeResult(m_data.Decode(n, record)); decoded != lib::kResultOK) {
        return decoded;
    }
    if (m_preview == nullptr) {
        // Without a preview record the decode is all that happens: nothing is applied, yet the
        // answer is success.
        return lib::kResultOK;
    }
    m_preview->saved.assign(record.size(), 0);
    m_preview->entry = n;
    m_preview->targetKind = kind;
    m_preview->targetIndex = index;
    // The filter is copied because the caller's filter need not outlive the preview.
    m_preview->filter = filter != nullptr ? std::make_unique<CLibRecallFilter>(*filter) : nullptr;
    if (!m_data.Capture(m_preview->saved, kind, index)) {
        m_preview->Empty();
        return lib::kResultError;
    }
    if (!ApplyEntry(record, kind, index, filter)) {
        // Put back what was captured so a failed preview leaves the target
        // as it was, and leave no preview open.
        (void)m_data.Apply(m_preview->saved, kind, index, nullptr);
        m_preview->Empty();
        return lib::kResultError;
    }
    // Only listeners are told; no result is delivered, so nothing is echoed.
    OnEntryRecalled(n);
    return lib::kResultOK;
}

void CLibManager::ClosePreview(const CLibRecallFilter* filter, bool restore)
{
    if (!HasPreview()) {
        return;
    }
    CLibPreviewRecord& record = *m_preview;
    if (restore) {
        std::unique_ptr<CLibRecallFilter> restoreFilter;
        if (filter != nullptr) {
            // Restores the sections the incoming filter recalls. When the preview's own filter has
            // its mode set, the sections it marked are added, up to the shorter bit count.
            restoreFilter = std::make_unique<CLibPreviewFilter>(*filter);
            if (record.filter != nullptr && record.filter->GetMode()) {
                for (std::int32_t i = 0; i < record.filter->GetBitCount() && i < restoreFilter->GetBitCount(); ++i) {
                    if (record.filter->Test(i)) {
                        (void)restoreFilter->Set(i);
                    }
                }
            }
        }
        // Without an incoming filter the preview's own filter decides, and a null filter passes
        // null to Apply.
        const CLibRecallFilter* used = filter != nullptr ? restoreFilter.get() : record.filter.get();
        (void)m_data.Apply(record.saved, record.targetKind, record.targetIndex, used);
        // Kept before Empty resets entry to -1, so listeners learn which entry was previewed.
        const int entry = record.entry;
        record.Empty();
        OnEntryRecalled(entry);
        return;
    }
    // Closing without restore leaves the previewed values on the target and tells no listener.
    record.Empty();
}

void CLibManager::ClosePreviews(int kind, int index, const CLibRecallFilter* filter)
{
    // Its own preview is restored only when it targets this kind and index, using the caller's
    // filter.
    if (m_preview != nullptr && m_preview->IsOf(kind, index)) {
        ClosePreview(filter, true);
    }
    // Every other manager is restored with its own filter and told of a recall of -1, even when it
    // had no open preview.
    List().ForEach([this](CLibManager& other) {
        if (&other != this) {
            other.ClosePreview(nullptr, true);
            other.OnEntryRecalled(-1);
        }
    });
}

int CLibManager::Lock(int n, bool on, std::uint16_t origin)
{
    // The system lock is held back so that asking for the current lock state answers -6 first: an
    // already-locked entry answers -6 even under the system lock.
    if (const int refused = Check(n, kCheckPreset | kCheckExists, origin); refused != 0 && refused != lib::kResultSystemLocked) {
        return refused;
    }
    if (m_data.IsLocked(n) == on) {
        return lib::kResultLocked;
    }
    if (IsLibSystemLocked()) {
        return lib::kResultSystemLocked;
    }
    auto data = std::make_unique<SLibCommandData>();
    data->value = on ? 1 : 0;
    return PostCommand(lib::kCmdLock, n, std::move(data), origin);
}

int CLibManager::Rename(int n, const char* name, std::uint16_t origin)
{
    if (const int refused = Check(n, kCheckPreset | kCheckExists | kCheckLocked, origin); refused != 0) {
        return refused;
    }
    auto data = std::make_unique<SLibCommandData>();
    const auto length = static_cast<std::size_t>(m_data.NameLength());
    // One extra zero keeps the name terminated even at full length.
    data->bytes.assign(length + 1, 0);
    if (name != nullptr) {
        std::memcpy(data->bytes.data(), name, ::strnlen(name, length));
    }
    return PostCommand(lib::kCmdRename, n, std::move(data), origin);
}

int CLibManager::Delete(int n, std::uint16_t origin)
{
    // Existence is not checked, so an empty entry still reaches DeleteAndClose.
    if (const int refused = Check(n, kCheckPreset | kCheckLocked, origin); refused != 0) {
        return refused;
    }
    return PostCommand(lib::kCmdDelete, n, nullptr, origin);
}

int CLibManager::Clear(int n, std::uint16_t origin)
{
    // Local origins are refused on a locked entry; console and synchronisation origins may clear
    // it.
    if (const int refused = Check(n, kCheckPreset | kCheckExists | kCheckLockedLocal, origin); refused != 0) {
        return refused;
    }
    return PostCommand(lib::kCmdClear, n, nullptr, origin);
}

int CLibManager::CheckRawForm(int n, const void* form, std::size_t size, std::uint16_t origin)
{
    if (const int refused = Check(n, kCheckPreset | kCheckLockedLocal, origin); refused != 0) {
        return refused;
    }
    // A form shorter than its header has no body: refused before anything changes.
    return form == nullptr || size < lib::kHeaderSize ? lib::kResultError : 0;
}

int CLibManager::PostRawForm(int command, int n, const void* form, std::size_t size, std::uint16_t origin)
{
    auto data = std::make_unique<SLibCommandData>();
    const auto* bytes = static_cast<const std::uint8_t*>(form);
    // Callers have already refused a null form, so size bytes can be copied.
    data->bytes.assign(bytes, bytes + size);
    return PostCommand(command, n, std::move(data), origin);
}

int CLibManager::SetRaw(int n, const void* form, std::size_t size, std::uint16_t origin)
{
    if (const int refused = CheckRawForm(n, form, size, origin); refused != 0) {
        return refused;
    }
    return PostRawForm(lib::kCmdSetRaw, n, form, size, origin);
}

int CLibManager::SetRawAsStore(int n, const void* form, std::size_t size, std::uint16_t origin)
{
    if (const int refused = CheckRawForm(n, form, size, origin); refused != 0) {
        return refused;
    }
    return PostRawForm(lib::kCmdSetRawAsStore, n, form, size, origin);
}

int CLibManager::Insert(int n, const void* form, std::size_t size, std::uint16_t origin)
{
    // Needs the last entry free, but checks no lock, so insertion may happen next to locked
    // entries.
    if (const int refused = Check(n, kCheckPreset | kCheckLastFree, origin); refused != 0) {
        return refused;
    }
    if (form == nullptr || size < lib::kHeaderSize) {
        return lib::kResultError;
    }
    return PostRawForm(lib::kCmdInsert, n, form, size, origin);
}

int CLibManager::ClearAllEntries(bool withLocked)
{
    // No checks run. The flag travels as the entry, and clear-all's operation of -1 keeps it from
    // being echoed.
    return PostCommand(lib::kCmdClearAll, withLocked ? 1 : 0, nullptr, lib::kOriginLocal);
}

bool CLibManager::ClearAllNow(bool withLocked)
{
    // Flushes even after a failed clear; both must succeed.
    const bool cleared = m_data.ClearAll(withLocked);
    return m_data.Flush() && cleared;
}

int CLibManager::NotifyRecalled(int n, std::uint16_t origin)
{
    if (const int refused = Check(n, kCheckExists, origin); refused != 0) {
        return refused;
    }
    // Reports a recall done elsewhere as success, which echoes operation 6 for local origins and
    // notifies listeners of a changed entry.
    DeliverResult(lib::kCmdRecalled, n, lib::kResultOK, origin);
    return lib::kResultOK;
}

int CLibManager::GetRawEntry(int n, std::vector<std::uint8_t>& buffer)
{
    // Cleared first, so every failure leaves the buffer empty.
    buffer.clear();
    if (!IsValidEntry(n)) {
        return lib::kResultRangeOver;
    }
    std::size_t size = 0;
    // A null raw pointer means the entry is empty.
    const std::uint8_t* raw = m_data.GetRaw(n, &size);
    if (raw == nullptr) {
        return lib::kResultNotExist;
    }
    buffer.assign(raw, raw + size);
    return lib::kResultOK;
}

int CLibManager::ReadEntry(int n, std::span<std::uint8_t> record) { return DecodeResult(m_data.Decode(n, record)); }

bool CLibManager::ReadEntryFrom(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    // Only the reader's 1 counts as success.
    return m_data.ReadBodyFrom(stream, record) == 1;
}

bool CLibManager::WriteEntryAs(int n, std::span<const std::uint8_t> record, const CLibStat* header,
                               const std::uint8_t* extra)
{
    // The name is the start of the extra block; the info part is found by InfoPart.
    const char* name = extra != nullptr ? reinterpret_cast<const char*>(extra) : nullptr;
    return m_data.EncodeAsGiven(n, record, name, extra != nullptr ? InfoPart(extra) : nullptr, header);
}

bool CLibManager::EncodeEntryAs(std::span<const std::uint8_t> record, const std::uint8_t* extra,
                                std::vector<std::uint8_t>& body)
{
    const char* name = extra != nullptr ? reinterpret_cast<const char*>(extra) : nullptr;
    return m_data.EncodeBodyTo(record, name, extra != nullptr ? InfoPart(extra) : nullptr, body);
}

bool CLibManager::WriteBodyAs(int n, std::span<const std::uint8_t> body, const CLibStat* header)
{
    // Writes through the index directly: range-checked, otherwise unchecked and unnotified.
    return IsValidEntry(n) && m_data.GetIndex().WriteEntry(n, body.data(), body.size(), header);
}

bool CLibManager::HoldsBody(int n, std::span<const std::uint8_t> body, const CLibStat& header)
{
    return IsValidEntry(n) && m_data.GetIndex().Holds(n, body.data(), body.size(), header);
}

bool CLibManager::WriteCurrentTo(CDataStreamRW& stream, int kind, int index, const std::uint8_t* extra)
{
    // Unlike CaptureTarget, previews are not closed first, so an open preview on the target is
    // what gets written.
    std::vector<std::uint8_t> record(static_cast<std::size_t>(m_data.RecordSize()), 0);
    if (!m_data.Capture(record, kind, index)) {
        return false;
    }
    const char* name = extra != nullptr ? reinterpret_cast<const char*>(extra) : nullptr;
    return m_data.WriteBodyTo(stream, record, name, extra != nullptr ? InfoPart(extra) : nullptr);
}

bool CLibManager::CaptureTarget(std::span<std::uint8_t> record, int kind, int index)
{
    // Restores previews first so the captured values are the target's own.
    ClosePreviews(kind, index, nullptr);
    return m_data.Capture(record, kind, index);
}

bool CLibManager::RecallFromData(std::span<const std::uint8_t> record, int kind, int index,
                                 const CLibRecallFilter* filter)
{
    ClosePreviews(kind, index, filter);
    return ApplyEntry(record, kind, index, filter);
}

bool CLibManager::HasLockedEntry()
{
    for (int n = 0; n < m_data.Count(); ++n) {
        if (m_data.IsLocked(n)) {
            return true;
        }
    }
    return false;
}

int CLibManager::GetEntryInfo(int n)
{
    std::array<std::uint8_t, 18> info{};
    // Failure, including an empty entry, answers -1; otherwise the first two of the 18 info bytes
    // are read in host order.
    if (!m_data.GetInfo(n, info)) {
        return -1;
    }
    std::uint16_t value = 0;
    std::memcpy(&value, info.data(), sizeof value);
    return value;
}

// ---- servers and listeners ------------------------------------------------

void CLibManagerServer::OnEntryChanged(int entry)
{
    // Each listener currently linked to this server receives the entry, with -1 meaning all.
    m_listeners.ForEach([entry](CLibManagerListener& l) { l.OnLibChanged(entry); });
}

void CLibManagerServer::OnEntryRecalled(int entry)
{
    m_listeners.ForEach([entry](CLibManagerListener& l) { l.OnLibRecalled(entry); });
}

CLibManagerListener::CLibManagerListener(CLibManagerServer& server) : m_server(server)
{
    // Holds the server by reference and unlinks in its destructor, so the server must outlive
    // every listener.
    server.Listeners().Append(this);
}

CLibManagerListener::~CLibManagerListener() { (void)m_server.Listeners().Remove(this); }
