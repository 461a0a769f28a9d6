#pragma once

// What the KP-9 code sends to the units through the console link. The link
// installs its implementation at start-up; until then (and while none is
// installed) nothing is sent. Keeping this an interface lets the personal
// mixer code stay apart from the link.

#include "console/params/SPrmDesc.h"

#include <cstdint>

class CZKT09LinkSends {
public:
    // Bulk kinds.
    enum EBulkKind : int {
        kBulkMixPart = 0,
        kBulkSystemPart = 2,
        kBulkMemoryName = 3,
        kBulkImage = 4,
        kBulkMemory = 5,
    };

    virtual ~CZKT09LinkSends() = default;
    // One KP-9 value (port and unit from the address), unit commands included.
    virtual void SendValue(prm::Address address, std::int32_t value) = 0;
    // A bulk transfer of kind 0, 2, 4 or 5 built from the unit's image; nothing for device 1.
    virtual void SendBulk(int port, int unit, int kind, int entry, int device) = 0;
    // A memory name (kind 3): entry 0 the name in the mix part, 1-16 memory n; 16 characters.
    virtual void SendMemoryName(int port, int unit, int entry, const char* name16, int device) = 0;
    // Asks a unit for a bulk kind.
    virtual void RequestBulk(int port, int unit, int kind, int entry) = 0;
    // The port's KP-9 unit order to the console.
    virtual void SendUnitList(int port) = 0;
    // Tells a unit that a transfer to it has ended.
    virtual void SendTransferEnd(int port, int unit) = 0;
};

void SetZKT09LinkSends(CZKT09LinkSends* sends) noexcept;
[[nodiscard]] CZKT09LinkSends* GetZKT09LinkSends() noexcept;
