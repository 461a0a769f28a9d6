#pragma once

// The parameter stores over KP-9 unit images: a view of one image, the
// store over every unit's image, the store that applies values from the
// console (it sends nothing back) and the current store that forwards every
// change to the unit. The two global stores share one image array, one
// selected-unit mirror and one notifier.

#include "console/params/CPrmRW.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPrmNotifier;
class CTargetZKT09;

// A view over any one 2,042-byte image; port and unit bits are ignored.
class CZKT09PrmRW : public CPrmRecordRW {
public:
    explicit CZKT09PrmRW(std::uint8_t* image) noexcept : m_image(image) {}
    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override;
    virtual void OnImageChanged() {}

private:
    std::uint8_t* m_image;
};

// The images of every port and unit, slot unit + port * units. A slot's
// image is made, as the default image, when it is first asked for: most of
// the 256 units never exist, and all their images are half a megabyte.
class CZKT09UnitImages {
public:
    explicit CZKT09UnitImages(int slots) : m_slots(static_cast<std::size_t>(slots)) {}
    // The slot's image (made now if need be); null for a slot out of range.
    [[nodiscard]] std::uint8_t* Get(int slot);
    [[nodiscard]] bool IsMade(int slot) const noexcept;

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> m_slots;
};

class CEveryZKT09PrmRW : public CPrmRecordRW {
public:
    CEveryZKT09PrmRW(CZKT09UnitImages& images, int ports, int units) noexcept
        : m_images(images), m_ports(ports), m_units(units)
    {
    }

    // The unit's slot; the port from bit 19, the unit from bits 20-26.
    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override;
    void OnChanged(const SPrmResolved& resolved, std::int32_t value) override;

    virtual void OnImageChanged(int port, int unit) { SendImage(port, unit); }
    virtual void OnMixPartChanged(int port, int unit) { SendMixPart(port, unit); }
    virtual void OnSystemPartChanged(int port, int unit) { SendSystemPart(port, unit); }
    virtual void SendValue(prm::Address /*address*/, std::int32_t /*value*/) {}
    virtual void SendImage(int /*port*/, int /*unit*/) {}
    virtual void SendMixPart(int /*port*/, int /*unit*/) {}
    virtual void SendSystemPart(int /*port*/, int /*unit*/) {}

    [[nodiscard]] bool IsUnit(int port, int unit) const noexcept
    {
        return port >= 0 && port < m_ports && unit >= 0 && unit < m_units;
    }
    // Null for a port or unit out of range.
    [[nodiscard]] std::uint8_t* GetUnitImage(int port, int unit) const noexcept;
    // Whole images and parts: false, nothing done, for a port or unit out of range.
    bool CopyUnitImage(int port, int unit, std::uint8_t* out) const;
    bool CopyMixPart(int port, int unit, std::uint8_t* out) const;
    bool CopySystemPart(int port, int unit, std::uint8_t* out) const;
    bool SetUnitImage(int port, int unit, const std::uint8_t* in);
    bool SetMixPart(int port, int unit, const std::uint8_t* in);
    bool SetSystemPart(int port, int unit, const std::uint8_t* in);
    // The monitor copy list from one unit's image to another's, then the destination's image changed.
    bool CopyMirrorList(int dstPort, int dstUnit, int srcPort, int srcUnit);

private:
    CZKT09UnitImages& m_images;
    int m_ports;
    int m_units;
};

class CRemoteZKT09PrmRW : public CEveryZKT09PrmRW {
public:
    // mirror: the selected unit's image in the project record; selection: whose unit it mirrors.
    CRemoteZKT09PrmRW(CZKT09UnitImages& images, int ports, int units, std::uint8_t* mirror, CPrmNotifier* notifier,
                      const CTargetZKT09* selection) noexcept
        : CEveryZKT09PrmRW(images, ports, units), m_mirror(mirror), m_notifier(notifier), m_selection(selection)
    {
    }

    void OnChanged(const SPrmResolved& resolved, std::int32_t value) override;
    void OnImageChanged(int port, int unit) override;
    void OnMixPartChanged(int port, int unit) override;
    void OnSystemPartChanged(int port, int unit) override;

    // The mirror takes the whole image of a unit when it is the selected one;
    // a negative port or unit rebuilds it as a default image.
    void RefreshMirror(int port, int unit);

private:
    [[nodiscard]] bool IsSelected(int port, int unit) const noexcept;
    void MarkAll();

    std::uint8_t* m_mirror;
    CPrmNotifier* m_notifier;
    const CTargetZKT09* m_selection;
};

class CCurZKT09PrmRW : public CRemoteZKT09PrmRW {
public:
    using CRemoteZKT09PrmRW::CRemoteZKT09PrmRW;

    void SendValue(prm::Address address, std::int32_t value) override;
    void SendImage(int port, int unit) override;
    void SendMixPart(int port, int unit) override;
    void SendSystemPart(int port, int unit) override;

private:
    // Data made by this program.
    std::int32_t m_device = -1;
};
