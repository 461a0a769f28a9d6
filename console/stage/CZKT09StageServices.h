#pragma once

// What the stage network needs of the personal-mixer model: building a
// fresh KP-9 unit image and handing an image to the synchroniser of a unit.
// The base answers that no synchroniser exists; the personal-mixer model
// binds its own.

#include <cstddef>
#include <cstdint>
#include <span>

class CZiraSplitUnitInfo;

inline constexpr std::size_t kZKT09UnitImageSize = 2042;

// The synchroniser of one KP-9 unit, as far as the stage network uses it.
class CZKT09UnitImageReceiver {
public:
    virtual ~CZKT09UnitImageReceiver() = default;
    virtual void ReceiveUnitImage(std::int32_t origin, std::span<const std::uint8_t> image) = 0;
};

class CZKT09StageServices {
public:
    virtual ~CZKT09StageServices() = default;
    // Clears the image; the personal-mixer model fills its defaults and the name.
    virtual void InitZKT09UnitImage(std::span<std::uint8_t, kZKT09UnitImageSize> image, std::int32_t mode,
                                    const char* name);
    // The synchroniser of a unit id in a port's personal-mixer list; none here.
    [[nodiscard]] virtual CZKT09UnitImageReceiver* FindZKT09Synchronizer(CZiraSplitUnitInfo& list, std::int32_t id);
};

// The bound services (the base until the personal-mixer model binds its own; null restores it).
[[nodiscard]] CZKT09StageServices& GetZKT09StageServices() noexcept;
void BindZKT09StageServices(CZKT09StageServices* services) noexcept;
