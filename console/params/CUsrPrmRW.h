#pragma once

// Store of the logged-in user's settings (block 0x18) over a 272-byte user
// image. A value outside its range is refused whatever the flags; the two
// user checkers hear of a flagged write after it was stored.

#include "console/params/CPrmChecker.h"
#include "console/params/CPrmPlaceCache.h"
#include "console/params/CPrmRW.h"

#include <array>
#include <cstdint>
#include <memory>

class CPrmNotifier;

class CUsrPrmRW : public CPrmFlagRW {
public:
    static constexpr std::uint32_t kStoreFlags = 5;  // ask the checkers, forward
    static constexpr int kImageSize = 272;

    explicit CUsrPrmRW(std::uint8_t* image);
    ~CUsrPrmRW() override;

    bool SetClamped(prm::Address address, std::int32_t value) override;
    bool ResetToDefault(prm::Address address) override;
    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override;
    // The descriptor of a user parameter and the offset of its value in the
    // record, searched in the tables (Resolve keeps what it found).
    [[nodiscard]] static CPrmPlaceCache::SPlace FindPlace(prm::Address address) noexcept;
    void OnChanged(const SPrmResolved& resolved, std::int32_t value) override;
    // With flag 1 both checkers are told, then the notifier is marked.
    void OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t flags) override;
    [[nodiscard]] virtual CPrmNotifier* GetNotifier();
    virtual void NotifyAll();

    // Refuses a value outside [min, max] even with flag 8; asks no checker before.
    bool SetIfInRange(prm::Address address, std::int32_t value, std::uint32_t flags);
    bool ResetWithFlags(prm::Address address, std::uint32_t flags);

    void LoadImage(const std::uint8_t* image);
    void Bind(std::uint8_t* image) noexcept { m_image = image; }
    [[nodiscard]] std::uint8_t* GetImage() const noexcept { return m_image; }
    [[nodiscard]] CUsrPrmChecker& GetChecker(int n) const noexcept { return *m_checkers[static_cast<std::size_t>(n)]; }

private:
    std::uint8_t* m_image;
    // The store is the checkers' only owner.
    std::array<std::unique_ptr<CUsrPrmChecker>, 2> m_checkers;
};

// A user store over a temporary user image kept beside it, with its own
// notifier: the preference editing works on this copy.
class CTmpUsrPrmRW : public CUsrPrmRW {
public:
    CTmpUsrPrmRW();

    [[nodiscard]] CPrmNotifier* GetNotifier() override;
    [[nodiscard]] std::array<std::uint8_t, kImageSize>& GetTmpImage() noexcept { return m_tmpImage; }

private:
    std::array<std::uint8_t, kImageSize> m_tmpImage{};
};
