#pragma once

// The information of the console's two ZIRA ports: which stage unit sits on
// each (its model and, for an NB-70S, its ten slot modules) and the channel
// counts that follow from it. The console sends a port's record; offline
// the ZIRA configuration dialog sets it; a loaded project leaves it pending
// until the console image takes it over.

#include "console/runtime/CObjList.h"

#include <array>
#include <cstdint>
#include <span>

// The 40-byte port information: word 0 the model code, bytes 4-13 the slot
// module codes (slot 1 first), word 4 the input and word 5 the output
// channel count; the rest belongs to the unit.
struct SZiraPortInfo {
    std::array<std::int32_t, 10> words{};
};
static_assert(sizeof(SZiraPortInfo) == 40, "the port information is 40 bytes");

// NB-70S slot module codes.
enum ENB70SlotCode : std::uint8_t {
    kSlotAnalogOut = 1,
    kSlotAnalogIn = 2,
    kSlotBlank = 3,
    kSlotDigitalIn = 4,
    kSlotDigitalOut = 5,
};
inline constexpr int kNB70SlotCount = 10;

// Model codes of the stage units (-1 no device).
enum EZiraModelCode : std::int32_t {
    kZiraNoDevice = -1,
    kZiraNB70S = 0,
    kZiraNB62 = 2,
    kZiraNB26 = 3,
    kZiraFohSplit = 4,
    kZiraNB22 = 6,
    kZiraNB70M = 7,
    kZiraNB77D = 10,
    kZiraHR90 = 11,
    kZiraKQ46e = 13,
};

// Reading and writing the model fields of a port record.
class CZiraModelInfo {
public:
    [[nodiscard]] static std::int32_t GetModelIndex(const SZiraPortInfo& info) noexcept { return info.words[0]; }
    static void SetModelIndex(SZiraPortInfo& info, std::int32_t code) noexcept { info.words[0] = code; }
    [[nodiscard]] static std::span<std::uint8_t, kNB70SlotCount> SlotCodes(SZiraPortInfo& info) noexcept;
    [[nodiscard]] static std::span<const std::uint8_t, kNB70SlotCount> SlotCodes(const SZiraPortInfo& info) noexcept;
    [[nodiscard]] static std::int32_t InputCount(const SZiraPortInfo& info) noexcept { return info.words[4]; }
    [[nodiscard]] static std::int32_t OutputCount(const SZiraPortInfo& info) noexcept { return info.words[5]; }
    // The input and output channel counts of the model (for an NB-70S, four
    // per input or output module).
    static void RecomputeChannels(SZiraPortInfo& info) noexcept;
    // Model code 2 with the default slot modules, counts computed.
    [[nodiscard]] static SZiraPortInfo Default() noexcept;
};

// Told when a port's record changed.
class CZiraInfoListener : public CObjLinker<CZiraInfoListener> {
public:
    CZiraInfoListener() = default;
    CZiraInfoListener(const CZiraInfoListener&) = delete;
    CZiraInfoListener& operator=(const CZiraInfoListener&) = delete;
    virtual ~CZiraInfoListener();
    virtual void OnZiraInfoChanged(std::int32_t /*port*/) {}

private:
    friend class CZiraInfoPrms;
    class CZiraInfoPrms* m_prms = nullptr;
};

class CZiraInfoPrms {
public:
    static constexpr std::int32_t kPortA = 0;
    static constexpr std::int32_t kPortB = 1;

    explicit CZiraInfoPrms(std::int32_t port) noexcept;
    ~CZiraInfoPrms();
    CZiraInfoPrms(const CZiraInfoPrms&) = delete;
    CZiraInfoPrms& operator=(const CZiraInfoPrms&) = delete;

    [[nodiscard]] std::int32_t GetPort() const noexcept { return m_port; }
    [[nodiscard]] const SZiraPortInfo& GetInfo() const noexcept { return m_info; }
    void SetInfo(const SZiraPortInfo& info) noexcept { m_info = info; }
    [[nodiscard]] bool IsPending() const noexcept { return m_pending != 0; }
    [[nodiscard]] const SZiraPortInfo& GetPendingInfo() const noexcept { return m_pendingInfo; }
    void SetPending(const SZiraPortInfo& info) noexcept;
    void SetProjectProvided() noexcept { m_projectProvided = true; }

    // The channel counts follow the model (the patch screens re-read them).
    void Refresh() noexcept;
    void NotifyListeners();
    // Takes the pending block over when one is pending: refreshes and notifies.
    bool TakePending();
    // After a project load: the loaded block when the project held one.
    bool ApplyLoaded();
    // The default record (model code 2), refreshed and announced.
    void ResetToDefault();

    void AddListener(CZiraInfoListener& listener);
    void RemoveListener(CZiraInfoListener& listener) noexcept;

private:
    std::int32_t m_port;
    SZiraPortInfo m_info;
    std::uint8_t m_pending = 0;
    SZiraPortInfo m_pendingInfo;
    bool m_projectProvided = false;
    CObjAnchor<CZiraInfoListener> m_listeners;
};

// Port B's record for 1, port A's for any other value.
[[nodiscard]] CZiraInfoPrms& GetZiraInfoPrms(std::int32_t port);
void SetZiraPortInfo(CZiraInfoPrms& record, const SZiraPortInfo& info);
// Port 0 or 1: the block becomes that port's pending information; other ports are ignored.
void SetPendingZiraPortInfo(std::int32_t port, const SZiraPortInfo& info);
