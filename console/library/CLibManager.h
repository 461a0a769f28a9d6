#pragma once

// A library as its users see it: numbered operations with fixed checks and
// result codes over one library data object, commands that run on the
// (emulated) command task and whose result comes back before PostCommand
// returns, listeners told of changed and recalled entries, a preview that
// tries an entry on its target and can be undone, the system-wide lock, and
// the echo of local edits to a connected console.
//
// Every manager links itself into one global list on construction; previews
// of one library are closed by any store or recall on any other.

#include "console/library/CLibData.h"
#include "console/library/CLibRecallFilter.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace lib {

enum ELibResult : int {
    kResultOK = 1,
    kResultUnknownVersion = -1,
    kResultRangeOver = -2,
    kResultNotExist = -3,
    kResultReadError = -4,
    kResultWriteError = -5,
    kResultLocked = -6,
    kResultAlreadyPreview = -7,
    kResultNoPreview = -8,
    kResultPreset = -9,
    kResultNoMoreNumber = -10,
    kResultBusy = -11,
    kResultSystemLocked = -12,
    kResultError = -13,
    kResultVersionError = -14,
};

enum ELibCommand : int {
    kCmdRecall = 0,
    kCmdStore = 1,
    kCmdClear = 2,
    kCmdDelete = 3,
    kCmdRename = 4,
    kCmdLock = 5,
    kCmdSetRaw = 6,
    kCmdInsert = 7,
    kCmdClearAll = 8,
    kCmdRecalled = 9,
    kCmdSetRawAsStore = 10,
};

// The application's own commands.
inline constexpr std::uint16_t kOriginLocal = 0xF000;
// Origins up to this one came from the console (edit messages, synchronisation).
inline constexpr std::uint16_t kOriginRemoteLast = 0xEFFF;

[[nodiscard]] constexpr std::uint16_t MakeOrigin(int party) noexcept
{
    return party < 0 ? kOriginLocal : static_cast<std::uint16_t>((party & 0xF) << 12);
}
[[nodiscard]] constexpr int OriginTarget(std::uint16_t origin) noexcept
{
    return origin == kOriginLocal ? -1 : origin >> 12;
}

// The caution text of a result code; null for -1 and for success.
[[nodiscard]] const char* LibResultText(int code) noexcept;
// The console's operation code of a command's edit message; -1 for none.
[[nodiscard]] int LibEditOperation(int command) noexcept;

} // namespace lib

// A library edit leaving for the console: the link decides by its online and
// synchronisation state whether the message leaves.
class CLibEditSender {
public:
    virtual ~CLibEditSender() = default;
    virtual void SendLibEditPUT1(int libraryId, int entry, int operation) = 0;
    // The library control message (a whole-scene recall: kind 64, -1, -1, -1).
    virtual void SendLibControl(int /*kind*/, int /*a*/, int /*b*/, int /*c*/) {}
    // The console's current scene number (-1 none).
    virtual void SendCurrentSceneNumber(int /*number*/) {}
    // The stored info of a scene entry after the info changed.
    virtual void SendSceneInfo(int /*entry*/) {}
};
// The link's sender (null: edits stay local).
void SetLibEditSender(CLibEditSender* sender) noexcept;
[[nodiscard]] CLibEditSender* GetLibEditSender() noexcept;

// The system lock (program update, project load from USB): while set, the
// operations that check it answer -12.
void SetLibSystemLock(bool on) noexcept;
[[nodiscard]] bool IsLibSystemLocked() noexcept;

// A filter that restores what another filter did not recall: bit i set for
// every section the other selects for recall, the other's mode.
class CLibPreviewFilter : public CLibRecallFilter {
public:
    explicit CLibPreviewFilter(const CLibRecallFilter& recall);
};

// The open preview of one library kind, shared by its managers.
class CLibPreviewRecord {
public:
    [[nodiscard]] bool IsOpen() const noexcept { return !saved.empty(); }
    [[nodiscard]] bool IsOf(int kind, int index) const noexcept { return IsOpen() && targetKind == kind && targetIndex == index; }
    void Empty() noexcept;

    std::vector<std::uint8_t> saved;
    int entry = -1;
    int targetIndex = -1;
    int targetKind = -1;
    std::unique_ptr<CLibRecallFilter> filter;
};

// What a command carries: a store's name block and record, a stored form,
// a new name, or a flag (lock state, clear-all's "with locked").
struct SLibCommandData {
    std::vector<std::uint8_t> bytes;
    int value = 0;
};

class CLibManager : public CObjLinker<CLibManager> {
public:
    CLibManager(CLibData& data, CLibPreviewRecord* preview, std::uint8_t libraryId);
    virtual ~CLibManager();
    CLibManager(const CLibManager&) = delete;
    CLibManager& operator=(const CLibManager&) = delete;

    // The entry number that tells listeners the whole library changed.
    static constexpr int kAllEntries = -1;

    virtual int Reserved() { return 0; }
    virtual void OnEntryChanged(int /*entry*/) {}
    virtual void OnEntryRecalled(int /*entry*/) {}
    [[nodiscard]] virtual bool ApplyEntry(std::span<const std::uint8_t> record, int kind, int index,
                                          const CLibRecallFilter* filter);
    virtual void OnCommandQueued(int /*command*/, int /*entry*/, const SLibCommandData* /*data*/,
                                 std::uint16_t /*origin*/)
    {
    }
    [[nodiscard]] virtual bool ExecuteOtherCommand(int /*command*/, int /*entry*/, SLibCommandData* /*data*/)
    {
        return false;
    }
    virtual void OnCommandDone(int command, int entry, int result, std::uint16_t origin);
    virtual void SendEditToConsole(int command, int entry, int result, std::uint16_t origin);
    virtual void OnRemoteCommandDone(int /*command*/, int /*entry*/, int /*result*/, std::uint16_t /*origin*/) {}

    // name: up to NameLength characters or null (zeros); for a kind whose
    // extra data is more than its name (scenes), the whole extra block.
    [[nodiscard]] int Store(int n, int kind, int index, const char* name, std::uint16_t origin = lib::kOriginLocal);
    [[nodiscard]] int Recall(int n, int kind, int index, const CLibRecallFilter* filter,
                             std::uint16_t origin = lib::kOriginLocal);
    [[nodiscard]] int Preview(int n, int kind, int index, const CLibRecallFilter* filter);
    [[nodiscard]] int Lock(int n, bool on, std::uint16_t origin = lib::kOriginLocal);
    [[nodiscard]] int Rename(int n, const char* name, std::uint16_t origin = lib::kOriginLocal);
    [[nodiscard]] int Delete(int n, std::uint16_t origin = lib::kOriginLocal);
    [[nodiscard]] int Clear(int n, std::uint16_t origin = lib::kOriginLocal);
    [[nodiscard]] int SetRaw(int n, const void* form, std::size_t size, std::uint16_t origin = lib::kOriginLocal);
    [[nodiscard]] int SetRawAsStore(int n, const void* form, std::size_t size,
                                    std::uint16_t origin = lib::kOriginLocal);
    [[nodiscard]] int Insert(int n, const void* form, std::size_t size, std::uint16_t origin = lib::kOriginLocal);
    [[nodiscard]] int ClearAllEntries(bool withLocked);
    [[nodiscard]] bool ClearAllNow(bool withLocked);
    [[nodiscard]] int NotifyRecalled(int n, std::uint16_t origin);
    // The stored form copied into buffer (cleared first).
    [[nodiscard]] int GetRawEntry(int n, std::vector<std::uint8_t>& buffer);
    [[nodiscard]] int GetEntrySize(int n) { return m_data.RawSize(n); }
    [[nodiscard]] int ReadEntry(int n, std::span<std::uint8_t> record);
    [[nodiscard]] bool ReadEntryFrom(CDataStreamRW& stream, std::span<std::uint8_t> record);
    // Stores at once: no checks, no command, no notification. extra: the
    // name block followed by the kind's info part (scenes), or null.
    [[nodiscard]] bool WriteEntryAs(int n, std::span<const std::uint8_t> record, const CLibStat* header,
                                    const std::uint8_t* extra);
    // The stored body WriteEntryAs would store, without storing it; and
    // such a body stored as entry n with the header values.
    [[nodiscard]] bool EncodeEntryAs(std::span<const std::uint8_t> record, const std::uint8_t* extra,
                                     std::vector<std::uint8_t>& body);
    [[nodiscard]] bool WriteBodyAs(int n, std::span<const std::uint8_t> body, const CLibStat* header);
    // Whether entry n already holds what WriteBodyAs would store.
    [[nodiscard]] bool HoldsBody(int n, std::span<const std::uint8_t> body, const CLibStat& header);
    [[nodiscard]] bool WriteCurrentTo(CDataStreamRW& stream, int kind, int index, const std::uint8_t* extra);
    [[nodiscard]] bool CaptureTarget(std::span<std::uint8_t> record, int kind, int index);
    [[nodiscard]] bool RecallFromData(std::span<const std::uint8_t> record, int kind, int index,
                                      const CLibRecallFilter* filter);
    [[nodiscard]] bool Flush() { return m_data.Flush(); }
    [[nodiscard]] bool HasPreview() const noexcept { return m_preview != nullptr && m_preview->IsOpen(); }
    [[nodiscard]] bool HasLockedEntry();
    [[nodiscard]] bool IsValidEntry(int n) const { return n >= 0 && n < m_data.Count(); }
    [[nodiscard]] int GetEntryInfo(int n);
    void ClosePreview(const CLibRecallFilter* filter, bool restore);

    [[nodiscard]] CLibData& GetData() const noexcept { return m_data; }
    [[nodiscard]] std::uint8_t GetLibraryId() const noexcept { return m_id; }
    [[nodiscard]] CLibPreviewRecord* GetPreviewRecord() const noexcept { return m_preview; }

    // Every manager, in construction order.
    [[nodiscard]] static CObjAnchor<CLibManager>& List() noexcept;
    // The manager of a library id, or null.
    [[nodiscard]] static CLibManager* Find(int libraryId) noexcept;

protected:
    // Runs a command at once and delivers its result; 1 or -5.
    int PostCommand(int command, int entry, std::unique_ptr<SLibCommandData> data, std::uint16_t origin);
    void DeliverResult(int command, int entry, int result, std::uint16_t origin);

private:
    [[nodiscard]] bool ExecuteCommand(int command, int entry, SLibCommandData* data);
    [[nodiscard]] bool ExecuteStore(int entry, const SLibCommandData& data);
    // The early checks in their fixed order (range and system lock always):
    // the first that fails answers its code; 0 when all pass.
    enum ECheck : unsigned {
        kCheckPreset = 1,      // -9
        kCheckExists = 2,      // -3
        kCheckLocked = 4,      // -6
        kCheckLockedLocal = 8, // -6 for the application's own origins only
        kCheckLastFree = 16,   // -10
    };
    [[nodiscard]] int Check(int n, unsigned checks, std::uint16_t origin) const;
    [[nodiscard]] int CheckRawForm(int n, const void* form, std::size_t size, std::uint16_t origin);
    [[nodiscard]] int PostRawForm(int command, int n, const void* form, std::size_t size, std::uint16_t origin);
    void ClosePreviews(int kind, int index, const CLibRecallFilter* filter);
    [[nodiscard]] int PaddedExtraSize() const noexcept { return (m_data.ExtraSize() + 3) & ~3; }
    [[nodiscard]] const std::uint8_t* InfoPart(const std::uint8_t* block) const noexcept;
    [[nodiscard]] static int DecodeResult(int decoded) noexcept;

    CLibData& m_data;
    CLibPreviewRecord* m_preview;
    std::uint8_t m_id;
};

class CLibManagerServer;

class CLibManagerListener : public CObjLinker<CLibManagerListener> {
public:
    explicit CLibManagerListener(CLibManagerServer& server);
    virtual ~CLibManagerListener();
    CLibManagerListener(const CLibManagerListener&) = delete;
    CLibManagerListener& operator=(const CLibManagerListener&) = delete;

    virtual void OnLibChanged(int /*entry*/) {}
    virtual void OnLibRecalled(int /*entry*/) {}

    [[nodiscard]] CLibManagerServer& GetServer() const noexcept { return m_server; }

private:
    CLibManagerServer& m_server;
};

// A manager with listeners and its factory preset manager as parent.
class CLibManagerServer : public CLibManager {
public:
    CLibManagerServer(CLibData& data, CLibPreviewRecord* preview, std::uint8_t libraryId,
                      CLibManagerServer* parent = nullptr)
        : CLibManager(data, preview, libraryId), m_parent(parent)
    {
    }

    void OnEntryChanged(int entry) override;
    void OnEntryRecalled(int entry) override;

    [[nodiscard]] CLibManagerServer* GetParent() const noexcept { return m_parent; }
    [[nodiscard]] CObjAnchor<CLibManagerListener>& Listeners() noexcept { return m_listeners; }

private:
    CObjAnchor<CLibManagerListener> m_listeners;
    CLibManagerServer* m_parent;
};
