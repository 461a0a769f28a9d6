#pragma once

// The console image holder: the 15,868-byte image framed by "PROJ" (mix
// image, scene extras, system record, network block, current-scene
// information) and the records that travel beside it. The parameter stores
// are bound to the image it designates.

#include "console/params/PrmImageDefaults.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CProjPrm {
public:
    static constexpr int kPmUnitImageSize = 2042;

    // Builds the default image storage and defaults the records kept beside it.
    CProjPrm();

    // An image owned elsewhere, or the own default image for null.
    void SetConsoleImage(std::uint8_t* image);
    // An image this object owns from now on.
    void SetConsoleImage(std::unique_ptr<std::uint8_t[]> image);

    [[nodiscard]] std::uint8_t* GetConsoleImage() const noexcept { return m_current; }
    [[nodiscard]] std::uint8_t* GetDefaultImage() const noexcept { return m_default.get(); }
    [[nodiscard]] bool IsDefaultImage() const noexcept { return m_current == m_default.get(); }
    [[nodiscard]] std::uint8_t* GetMixImage() const noexcept { return m_current + prm::kImageMixOffset; }
    [[nodiscard]] std::uint8_t* GetMonitorRecord() const noexcept { return m_current + prm::kImageMonitorOffset; }
    [[nodiscard]] std::uint8_t* GetSysRecord() const noexcept { return m_current + prm::kImageSysOffset; }
    [[nodiscard]] std::uint8_t* GetNetRecord() const noexcept { return m_current + prm::kImageNetOffset; }
    [[nodiscard]] std::uint8_t* GetSceneInfo() const noexcept { return m_current + prm::kImageSceneInfoOffset; }
    [[nodiscard]] std::uint8_t* GetSysRecord2() noexcept { return m_sys2.data(); }
    [[nodiscard]] std::uint8_t* GetPmUnitImage() noexcept { return m_pmUnit.data(); }
    [[nodiscard]] std::uint8_t* GetNetStatusRecord() noexcept { return m_netStatus.data(); }

    // The network component binds its stores through this (to the network block).
    void SetNetworkBinder(std::function<void(std::uint8_t*)> binder) { m_bindNetwork = std::move(binder); }

private:
    void BindStores();

    std::unique_ptr<std::uint8_t[]> m_default;
    std::unique_ptr<std::uint8_t[]> m_owned;  // a current image this object frees
    std::uint8_t* m_current;
    std::array<std::uint8_t, prm::kSys2RecordBytes> m_sys2{};
    std::array<std::uint8_t, kPmUnitImageSize> m_pmUnit{};
    std::array<std::uint8_t, prm::kNetStatusRecordBytes> m_netStatus{};
    std::function<void(std::uint8_t*)> m_bindNetwork;
};
