#include "console/surface/CModelConfig.h"

#include <array>

// The panel LED ids of the layer-key LED indexes of each plan (-1 none).
namespace {

constexpr std::array<int, 7> kZkt52Leds{-1, 23, 24, 25, 26, 27, -1};
constexpr std::array<int, 4> kZkt64Leds{26, 23, 24, 25};
constexpr std::array<int, 7> kZkt58Leds{26, 23, 24, 25, 27, 28, 29};

} // namespace

std::span<const int> CModelConfigZKT52::GetLayerLedIds() const { return kZkt52Leds; }
std::span<const int> CModelConfigZKT64::GetLayerLedIds() const { return kZkt64Leds; }
std::span<const int> CModelConfigZKT58::GetLayerLedIds() const { return kZkt58Leds; }
