#pragma once

// The NB-70M merge units' parameter images and the stores over them. The
// unit on ZIRA port A is unit 0, the unit on port B unit 1; an address is
// unit << 31 | block << 24 | index << 16 | sub-index << 8 | parameter (the
// block numbers are this store's own). Every member is one signed byte.
// The images live on the console side only: nothing is sent anywhere, so
// the Send steps are empty. They are not part of the project file.

#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CPrmRW.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CPeriodicalService;
class CPrmNotifier;
class CZiraModelInfo;

namespace zkt70 {

inline constexpr int kUnitCount = 2;
inline constexpr std::size_t kImageSize = 636;
inline constexpr int kMergedChannels = 40;
inline constexpr int kDevicePorts = 4;
inline constexpr int kPortChannels = 40;
inline constexpr int kPortRecords = 5;
inline constexpr std::int32_t kUnassigned = 40;

// Image offsets.
inline constexpr std::size_t kUnitFlagAt = 0;
inline constexpr std::size_t kTitleAt = 1;
inline constexpr std::size_t kMergePatchAt = 17;
inline constexpr std::size_t kOutputPatchAt = 97;
inline constexpr std::size_t kPortInfoAt = 257;
inline constexpr std::size_t kPortInfoSize = 43;
inline constexpr std::size_t kChannelFlagsAt = 472;
inline constexpr std::size_t kSelfInfoAt = 552;
inline constexpr std::size_t kLevelsAt = 580;
inline constexpr std::size_t kLevelBytes = 14;
// The bytes the configuration file exchanges: 1 to 579.
inline constexpr std::size_t kConfigFirst = 1;
inline constexpr std::size_t kConfigSize = 579;
inline constexpr char kTitle[] = "PATCH MEMORY    ";

// Blocks.
inline constexpr int kBlockMergePatch = 2;
inline constexpr int kBlockChannelFlags = 3;
inline constexpr int kBlockOutputPatch = 4;
inline constexpr int kBlockPortInfo = 5;
inline constexpr int kBlockSelfInfo = 6;
inline constexpr int kBlockUnitFlag = 7;
inline constexpr int kBlockLevels = 8;

// Parameters of a port device record (block 5).
enum EPortInfoPrm : int {
    kPortIdent = 0,
    kPortInputs = 1,
    kPortOutputs = 2,
    kPortModel = 4,
    kPortNamed = 5,
    kPortName = 6,
    kPortFirmware = 7,
    kPortZira = 8,
    kPortOutputCover = 9,
};
// Parameters of the unit record (block 6).
enum ESelfInfoPrm : int {
    kSelfName = 0,
    kSelfVersion = 1,
    kSelfSplitMerged = 2,
};

inline constexpr prm::Address kUnitBit = 0x80000000u;

[[nodiscard]] constexpr prm::Address Address(int unit, int block, int index, int sub, int param) noexcept
{
    return (unit & 1) != 0 ? kUnitBit | prm::MakeAddress(block, index, sub, param)
                           : prm::MakeAddress(block, index, sub, param);
}
[[nodiscard]] constexpr int UnitOf(prm::Address address) noexcept { return static_cast<int>(address >> 31); }
// The 2-bit signal level of a channel from a port's 14 level bytes.
[[nodiscard]] constexpr int ChannelLevel(const std::uint8_t* levels, int channel) noexcept
{
    return levels[channel / 3] >> (4 - 2 * (channel % 3)) & 3;
}

} // namespace zkt70

using SZKT70Image = std::array<std::uint8_t, zkt70::kImageSize>;

// The member and descriptor of an address in one image (the unit bit is
// ignored); false, nothing touched, when the address names nothing.
[[nodiscard]] bool ResolveZKT70Member(SZKT70Image& image, prm::Address address, SPrmResolved& resolved) noexcept;
// The default image: descriptor defaults, the title, the straight patches.
void DefaultZKT70Image(SZKT70Image& image) noexcept;

// A view over one image.
class CZKT70PrmRW : public CPrmRecordRW {
public:
    explicit CZKT70PrmRW(SZKT70Image* image) noexcept : m_image(image) {}
    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override;

private:
    SZKT70Image* m_image;
};

// A store over several images; unit = bit 31.
class CEveryZKT70PrmRW : public CPrmRecordRW {
public:
    // Writes the default image into every image.
    CEveryZKT70PrmRW(SZKT70Image* images, int count) noexcept;

    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override;
    void OnChanged(const SPrmResolved& resolved, std::int32_t value) override;
    virtual void OnAllChanged();
    // Merge-unit changes go nowhere.
    virtual void SendValue(prm::Address /*address*/) {}
    virtual void SendAll() {}

    // Null outside 0 .. count - 1.
    [[nodiscard]] SZKT70Image* GetUnitImage(int unit) noexcept;
    [[nodiscard]] int GetUnitCount() const noexcept { return m_count; }
    // The default image into the unit, then every listener re-reads.
    void ResetUnit(int unit);

private:
    SZKT70Image* m_images;
    int m_count;
};

// Every change marks the merge-unit notifier.
class CRemoteZKT70PrmRW : public CEveryZKT70PrmRW {
public:
    using CEveryZKT70PrmRW::CEveryZKT70PrmRW;
    void OnChanged(const SPrmResolved& resolved, std::int32_t value) override;
    void OnAllChanged() override;
};

// The one store every merge-unit screen, listener and command uses.
class CCurZKT70PrmRW : public CRemoteZKT70PrmRW {
public:
    using CRemoteZKT70PrmRW::CRemoteZKT70PrmRW;
};

// The global store over the two units' images, built before the start-up.
[[nodiscard]] CCurZKT70PrmRW& GetCurZKT70PrmRW() noexcept;
// The merge-unit notifier: null until StartZKT70Notifier.
[[nodiscard]] CPrmNotifier* GetZKT70PrmNotifier() noexcept;
// Builds the notifier on the periodical service (the current HMI service
// for null); its tick flushes it like the other notifiers, and so does a
// ZIRA refresh.
void StartZKT70Notifier(CPeriodicalService* service);
void StopZKT70Notifier() noexcept;

// A parameter listener on the merge-unit store and notifier.
class CPrmListenerZKT70 : public CPrmListener {
public:
    explicit CPrmListenerZKT70(CHMIPane* pane = nullptr) noexcept;
    explicit CPrmListenerZKT70(CPrmListener* handler) noexcept;
    [[nodiscard]] CPrmRW& GetStore() override;
};

// A 16-character name, one character per sub-index.
class CPrmListenerZKT70NameBase : public CPrmListenerName {
public:
    static constexpr int kLength = 16;
    static constexpr prm::Address kStep = 0x100;

    explicit CPrmListenerZKT70NameBase(CHMIPane* pane = nullptr) noexcept;
    [[nodiscard]] CPrmRW& GetStore() override;
    // Refreshes the name and copies n characters of it (all for n < 0 or
    // beyond the name); no terminator. Answers the count copied.
    int CopyName(char* buffer, int n);
};

// Follows the device on one port of a merge unit: its name, model and the
// name flag; a change of any of them is its own change.
class CPrmListenerZKT70PortDev : public CPrmListenerZKT70NameBase {
public:
    explicit CPrmListenerZKT70PortDev(CHMIPane* pane = nullptr) noexcept;
    // Binds model and flag beside the bound name, then refreshes the name.
    bool RefreshCache() override;
    // A model or flag change redraws like a name change.
    void Notify(CPrmListener& from) override;

    [[nodiscard]] CPrmListenerZKT70& GetModelListener() noexcept { return m_model; }
    [[nodiscard]] CPrmListenerZKT70& GetNamedListener() noexcept { return m_named; }

private:
    CPrmListenerZKT70 m_model;
    CPrmListenerZKT70 m_named;
};

// Binds the listener to the device record `port` (0-4) of the unit.
void BindPortDevice(CPrmListenerZKT70PortDev& listener, int unit, int port);
// Model, name flag and name into the model info; false without one.
bool FillModelInfo(CPrmListenerZKT70PortDev& listener, CZiraModelInfo* info);
