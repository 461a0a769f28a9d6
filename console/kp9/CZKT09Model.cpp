#include "console/kp9/CZKT09Model.h"

#include "console/kp9/ZKT09Image.h"

#include <cstring>

using namespace zkt09;

namespace {

std::unique_ptr<CZKT09Model> g_model;

// Every slot holds the default image (no unit name) until a unit's own arrives.
std::unique_ptr<std::uint8_t[]> MakeDefaultImages()
{
    auto images = std::make_unique<std::uint8_t[]>(CZKT09Model::kImageArraySize);
    (void)InitZKT09UnitImage(images.get(), kModeDefault, nullptr);
    for (int slot = 1; slot < kPortCount * kUnitCount; ++slot) {
        std::memcpy(images.get() + static_cast<std::ptrdiff_t>(slot) * kImageSize, images.get(), kImageSize);
    }
    return images;
}

// The mirror follows the selection: a newly selected unit's image is copied in.
class CMirrorFollower : public CTargetZKT09Listener {
public:
    CMirrorFollower(CTargetZKT09Server& server, CRemoteZKT09PrmRW& store) noexcept
        : CTargetZKT09Listener(&server), m_store(store)
    {
    }
    void OnTargetChanged() override { m_store.RefreshMirror(GetServer()->GetPort(), GetServer()->GetUnit()); }

private:
    CRemoteZKT09PrmRW& m_store;
};

} // namespace

CZKT09Model::CZKT09Model(CPeriodicalService* service, std::uint8_t* mirror)
    : m_notifier(service),
      m_images(MakeDefaultImages()),
      m_remote(m_images.get(), kPortCount, kUnitCount, mirror, &m_notifier, &m_server),
      m_current(m_images.get(), kPortCount, kUnitCount, mirror, &m_notifier, &m_server)
{
    if (mirror != nullptr) (void)InitZKT09UnitImage(mirror, kModeDefault, nullptr);
    m_mirrorFollower = std::make_unique<CMirrorFollower>(m_server, m_remote);
}

CZKT09Model::~CZKT09Model() = default;

void StartZKT09Model(CPeriodicalService* service, std::uint8_t* mirror)
{
    g_model.reset();
    g_model = std::make_unique<CZKT09Model>(service, mirror);
}

void StopZKT09Model() noexcept { g_model.reset(); }

CZKT09Model* GetZKT09Model() noexcept { return g_model.get(); }

CPrmRW& GetCurZKT09PrmRW() noexcept { return g_model ? static_cast<CPrmRW&>(g_model->Current()) : GetNullPrmRW(); }

CPrmRW& GetRemoteZKT09PrmRW() noexcept { return g_model ? static_cast<CPrmRW&>(g_model->Remote()) : GetNullPrmRW(); }

CTargetZKT09Server* GetTargetZKT09Server() noexcept { return g_model ? &g_model->Server() : nullptr; }

CPrmNotifier* GetZKT09PrmNotifier() noexcept { return g_model ? &g_model->Notifier() : nullptr; }
