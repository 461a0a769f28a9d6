#pragma once

// The HR-90 recorders' parameter images and the stores over them. Each of
// the four units has one image of its own layout; an address is
// unit << 28 | block << 24 | item << 16 | element << 8 | parameter. The
// transports read and write their status, settings and stored position
// here, the transport keys write the track names. Nothing of a recorder is
// sent anywhere: the Send steps are empty.

#include "common/CurrentInstance.h"
#include "console/params/CPrmRW.h"

#include <array>
#include <cstdint>
#include <memory>

class CPeriodicalService;
class CPrmNotifier;
class CPrmNotifier32;

namespace zkt90 {

inline constexpr int kUnitCount = 4;
inline constexpr int kUnitShift = 28;
inline constexpr int kTrackCount = 48;
inline constexpr int kMarkerCount = 100;
// Bytes of one unit's image.
inline constexpr std::size_t kImageSize = 4705;

using Image = std::array<std::uint8_t, kImageSize>;

// Addresses without the unit bits.
inline constexpr prm::Address kUnitOnline = 0x0C000000;   // header parameter 0
inline constexpr prm::Address kSourceGroup = 0x0C000002;  // header parameter 2
inline constexpr prm::Address kRateKind = 0x02000004;     // setup A parameter 4
inline constexpr prm::Address kFrameSetting = 0x02000007; // setup A parameter 7
inline constexpr prm::Address kStoredPosition = 0x04000002;
inline constexpr prm::Address kSettingStep = 0x09000002;
inline constexpr prm::Address kTransportStatus = 0x09000016;
inline constexpr prm::Address kTrackName = 0x05000000;
inline constexpr prm::Address kTrackSource = 0x05000001;

[[nodiscard]] constexpr prm::Address UnitAddress(int unit, prm::Address address) noexcept
{
    return static_cast<prm::Address>(unit) << kUnitShift | address;
}

} // namespace zkt90

// The member and descriptor of an address in one unit image (the unit bits
// are ignored); false, nothing touched, when either does not exist.
[[nodiscard]] bool ResolveZKT90Address(zkt90::Image& image, prm::Address address, SPrmResolved& resolved) noexcept;

// Applies the value mode to every element of every resolvable parameter;
// mode 0 first zeroes the image so that what resolves nowhere stays 0.
bool InitZKT90Image(zkt90::Image& image, int mode) noexcept;

// A store over a single unit image.
class CZKT90PrmRW : public CPrmRecordRW {
public:
    explicit CZKT90PrmRW(zkt90::Image* image) noexcept : m_image(image) {}
    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override;

private:
    zkt90::Image* m_image;
};

// A store over the images of several units.
class CEveryZKT90PrmRW : public CPrmRecordRW {
public:
    CEveryZKT90PrmRW(zkt90::Image* images, int count) noexcept : m_images(images), m_count(count) {}

    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override;
    void OnChanged(const SPrmResolved& resolved, std::int32_t value) override;

    virtual void OnImageChanged(int unit);
    virtual void OnRangeChanged(prm::Address first, prm::Address step, int count);
    // Recorder changes go nowhere.
    virtual void SendValue(prm::Address /*address*/) {}
    virtual void SendImage(int /*unit*/) {}
    virtual void SendRange(prm::Address /*first*/, prm::Address /*step*/, int /*count*/) {}

    // Null outside 0 .. count - 1.
    [[nodiscard]] zkt90::Image* GetUnitImage(int unit) noexcept;
    // Copies a whole image into the unit and tells; nothing outside the units.
    void SetUnitImage(int unit, const zkt90::Image& image);

private:
    zkt90::Image* m_images;
    int m_count;
};

// The store of writes that come from outside: every change is told on the
// recorder notifier.
class CRemoteZKT90PrmRW : public CEveryZKT90PrmRW {
public:
    CRemoteZKT90PrmRW(zkt90::Image* images, int count, CPrmNotifier* notifier) noexcept
        : CEveryZKT90PrmRW(images, count), m_notifier(notifier)
    {
    }
    void OnChanged(const SPrmResolved& resolved, std::int32_t value) override;
    void OnImageChanged(int unit) override;
    void OnRangeChanged(prm::Address first, prm::Address step, int count) override;

private:
    CPrmNotifier* m_notifier;
};

// The current recorder store that the transports, keys and listeners use.
class CCurZKT90PrmRW : public CRemoteZKT90PrmRW {
public:
    using CRemoteZKT90PrmRW::CRemoteZKT90PrmRW;
};

// Writes the characters of text to first, first + step, ... (those that
// resolve), clamped into their range, each only when it differs; one range
// notice at the end when anything changed.
bool WritePrmString(CEveryZKT90PrmRW& store, prm::Address first, prm::Address step, const char* text, int length);

// The recorder images, their stores and notifier for the whole run: built at
// start in the order remote store, current store, notifier; installed for
// the HR-90 listeners and the on-line switch while they live.
class CZKT90PrmStore {
public:
    // service: where the notifier flushes (the current HMI service for null).
    explicit CZKT90PrmStore(CPeriodicalService* service = nullptr);
    ~CZKT90PrmStore();
    CZKT90PrmStore(const CZKT90PrmStore&) = delete;
    CZKT90PrmStore& operator=(const CZKT90PrmStore&) = delete;

    [[nodiscard]] CCurZKT90PrmRW& Store() noexcept { return m_current; }
    [[nodiscard]] CRemoteZKT90PrmRW& Remote() noexcept { return m_remote; }
    [[nodiscard]] CPrmNotifier32& Notifier() noexcept { return *m_notifier; }

    // A fresh default image into the unit, so that every listener refreshes.
    void ResetUnitImage(int unit);

private:
    std::array<zkt90::Image, zkt90::kUnitCount> m_images{};
    std::unique_ptr<CPrmNotifier32> m_notifier;
    CRemoteZKT90PrmRW m_remote;
    CCurZKT90PrmRW m_current;
    // Last: the offline handler resets this store only while the rest of it exists.
    common::CurrentInstance<CZKT90PrmStore> m_installed{this};
};
