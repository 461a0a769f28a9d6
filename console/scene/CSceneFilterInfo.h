#pragma once

// What the recall filters say about one parameter address: the global-scope
// switch of its element, the switch of its parameter category (both resolved
// once in the system store), the per-scene map bit that keeps it, and
// whether it is a level (faded in fader positions) or a pan-type parameter.
// A scene fade asks it whether the parameter must be left alone.

#include "console/params/CPrmRW.h"
#include "console/scene/SSceneInfo.h"

#include <cstdint>
#include <span>

class CSceneFilterInfo {
public:
    enum EFlag : int {
        kFlagLevel = 1,
        kFlagPan = 2,
    };

    // Builds the tests of an address; answers its flags. Addresses outside
    // blocks 3 to 19 get no tests.
    int Build(prm::Address address);

    // True when a fade must not move the parameter: the per-scene filter or
    // a global or category switch keeps it, or it is a pan while the scene's
    // pan fade is off.
    [[nodiscard]] bool IsExcludedFromFade(const SSceneInfo& scene) const;

    [[nodiscard]] bool HasGlobalSwitch() const noexcept { return m_hasGlobal; }
    [[nodiscard]] bool HasCategorySwitch() const noexcept { return m_hasCategory; }
    [[nodiscard]] prm::Address GetGlobalSwitch() const noexcept { return m_hasGlobal ? m_global.address : prm::kNoAddress; }
    [[nodiscard]] prm::Address GetCategorySwitch() const noexcept
    {
        return m_hasCategory ? m_category.address : prm::kNoAddress;
    }
    [[nodiscard]] int GetMap() const noexcept { return m_map; }
    [[nodiscard]] int GetBit() const noexcept { return m_bit; }
    [[nodiscard]] int GetElement() const noexcept { return m_element; }
    [[nodiscard]] int GetFlags() const noexcept { return m_flags; }

private:
    void SetTest(int map, int bit) noexcept
    {
        m_map = map;
        m_bit = bit;
    }
    void SetGlobal(int param, int element);
    void SetCategory(int param, int element);
    void SetStripCategory(int param, int parameter, bool channel);

    CPrmRW* m_sys = nullptr;
    SPrmResolved m_global;
    SPrmResolved m_category;
    bool m_hasGlobal = false;
    bool m_hasCategory = false;
    int m_map = -1;
    int m_bit = -1;
    int m_element = -1;
    int m_flags = 0;
};

namespace scene {

// One row of a category table: strip parameters first to last fall into a
// category element, with the filter flags of the row.
struct SFilterCategory {
    std::int16_t first;
    std::int16_t last;
    std::int8_t element;
    std::int8_t flags;
};
// Input channels (elements of system parameter 0x17) and MAIN, AUX, MTX
// and MAIN C (system parameter 0x18).
[[nodiscard]] std::span<const SFilterCategory> ChFilterCategories() noexcept;
[[nodiscard]] std::span<const SFilterCategory> BusFilterCategories() noexcept;

} // namespace scene
