#pragma once

// The filtered recall of a scene image: the per-scene recall filter (active
// only with the scene's RECALL FILTER flag) and the global recall scope turn
// the recalled image into the image that is loaded, element by element and
// strip category by strip category; stereo pairs stay consistent, solo,
// output-port settings and the talkback switch are never recalled.

#include "console/params/SMixScenePrm.h"

#include <cstdint>
#include <span>

class CLibRecallFilter;

namespace lib {

// The strip kinds in the order of the recall.
enum class ESceneStrip : int { kCh, kMain, kMainC, kAux, kMtx };

// Copies the live parts that the filters keep into the recalled image.
// info: the scene's 18-byte info; filterObject: the caller's filter (null:
// none; mode off switches the per-scene filter off).
void FilterSceneImage(prm::MixSceneSpan recalled, prm::MixSceneSpan live, std::span<const std::uint8_t, 18> info,
                      const CLibRecallFilter* filterObject);

// One strip kind: solo kept, the category filter of the global scope, pairs
// from the last element down. elementBits: the kind's per-scene map (null
// or off: nothing kept by it).
void ApplySceneStrips(ESceneStrip kind, prm::MixSceneSpan recalled, prm::MixSceneSpan live,
                      const CLibRecallFilter* elementBits);

// The category bits that the global scope keeps for a strip kind (17 bits).
void CollectSceneCategories(ESceneStrip kind, CLibRecallFilter& categories);

// The odd element of a pair becomes the lead except for its own bytes.
void CopyPairShared(ESceneStrip kind, std::span<std::uint8_t> odd, std::span<const std::uint8_t> lead);

} // namespace lib
