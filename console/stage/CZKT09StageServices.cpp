/*
 * Holds the stage services for the whole process. A constinit base object answers until
 * BindZKT09StageServices installs another object. GetZKT09StageServices reads the bound pointer on
 * every call, so a new binding takes effect at once.
 */
#include "console/stage/CZKT09StageServices.h"

#include <algorithm>

namespace {

// Constant-initialised, so the base exists before any dynamic initialiser can reach it.
constinit CZKT09StageServices g_baseServices;
constinit CZKT09StageServices* g_services = nullptr;

} // namespace

void CZKT09StageServices::InitZKT09UnitImage(std::span<std::uint8_t, kZKT09UnitImageSize> image, std::int32_t /*mode*/,
                                             const char* /*name*/)
{
    std::fill(image.begin(), image.end(), std::uint8_t{0});
}

CZKT09UnitImageReceiver* CZKT09StageServices::FindZKT09Synchronizer(CZiraSplitUnitInfo& /*list*/, std::int32_t /*id*/)
{
    return nullptr;
}

CZKT09StageServices& GetZKT09StageServices() noexcept { return g_services != nullptr ? *g_services : g_baseServices; }

void BindZKT09StageServices(CZKT09StageServices* services) noexcept { g_services = services; }
