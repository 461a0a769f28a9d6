#pragma once

// What each kind of live-mix store sends to the console. The stores differ
// only in this row (and a remote store in its target): the plain live-mix
// store applies received data and sends nothing, the current and RS-232C
// stores send everything to all targets, a remote store sends for its own
// target, and target 1 (the synchronisation's store) never sends a whole
// scene or a rack.

#include <span>

enum class ESceneStoreKind {
    kLiveMix,
    kCurrent,
    kRemote,
    kRs232c,
};

struct SSceneForwarding {
    ESceneStoreKind kind;
    bool values;            // a data-set message per forwarded write
    bool valueIfForwarding; // SendValueIfForwarding reaches SendValue
    bool commands;          // data-set messages without value bytes (DSP refresh)
    bool wholeScene;        // library kind 64 after a whole image
    bool racks;             // library kinds 66 and 68 after a rack refresh
    bool ownTarget;         // sends for its own target, else for all (-1)
};

namespace prm {

inline constexpr int kAllTargets = -1;
// The remote target that serves the synchronisation with the console.
inline constexpr int kSyncTarget = 1;

[[nodiscard]] std::span<const SSceneForwarding> SceneForwardingTable() noexcept;
// The row of a store kind, with the target-1 rule applied.
[[nodiscard]] SSceneForwarding SceneForwardingOf(ESceneStoreKind kind, int target) noexcept;

} // namespace prm
