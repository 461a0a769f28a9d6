#pragma once

// Where KP-9 data from the console goes: images and parts (big-endian on
// the wire) to the unit's synchroniser in host order, memory names to the
// memory manager, rename acknowledgements to the memory manager, image
// acknowledgements to the copy transfer.

#include <cstdint>
#include <span>

// A complete KP-9 library message of a kind from unit (port, unit); device: who made it (-1 this program).
void ApplyZKT09Bulk(int port, int unit, int kind, int entry, std::span<const std::uint8_t> data, int device);
// A unit's acknowledgement of a transfer of a kind.
void ApplyZKT09BulkReply(int port, int unit, int kind, int entry, int result);
