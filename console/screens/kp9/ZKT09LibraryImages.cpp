/*
 * Connects the KP-9 library's image interface to the personal-mixer model. Copies from and writes
 * to a unit go through the model's current store, while byte order and section copies go to the
 * image helpers. Each call first checks that its buffers hold a full unit image. The installer
 * hands these images to the library data when it is built and withdraws them when it is destroyed.
 */
#include "console/screens/kp9/ZKT09LibraryImages.h"

#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"

namespace {

constexpr std::size_t kImageBytes = static_cast<std::size_t>(CLibZKT09Images::kImageSize);

CCurZKT09PrmRW* CurrentStore()
{
    CZKT09Model* model = GetZKT09Model();
    return model != nullptr ? &model->Current() : nullptr;
}

CLibDataZKT09* LibraryData()
{
    CLibManager* manager = CLibManager::Find(lib::kLibZKT09);
    // Null when the manager is missing or when its data is not the KP-9 kind.
    return manager != nullptr ? dynamic_cast<CLibDataZKT09*>(&manager->GetData()) : nullptr;
}

} // namespace

bool CZKT09LibImages::CopyUnitImage(int port, int unit, std::span<std::uint8_t> image)
{
    CCurZKT09PrmRW* store = CurrentStore();
    // A missing model or a buffer shorter than one image fails without touching the store.
    return store != nullptr && image.size() >= kImageBytes && store->CopyUnitImage(port, unit, image.data());
}

bool CZKT09LibImages::SetUnitImage(int port, int unit, std::span<const std::uint8_t> image)
{
    CCurZKT09PrmRW* store = CurrentStore();
    return store != nullptr && image.size() >= kImageBytes && store->SetUnitImage(port, unit, image.data());
}

void CZKT09LibImages::ConvertByteOrder(std::span<std::uint8_t> image)
{
    // An image that is too short is left as it is. The helper's result is not used.
    if (image.size() >= kImageBytes) (void)InitZKT09UnitImage(image.data(), zkt09::kModeFromBE, nullptr);
}

void CZKT09LibImages::CopySection(int section, std::span<const std::uint8_t> source,
                                  std::span<std::uint8_t> destination)
{
    if (source.size() >= kImageBytes && destination.size() >= kImageBytes) {
        (void)CopyZKT09Section(destination.data(), source.data(), section);
    }
}

CZKT09LibImagesInstaller::CZKT09LibImagesInstaller() : m_data(LibraryData())
{
    // If the library data cannot be found at start-up, the images are never installed and the
    // destructor does nothing.
    if (m_data != nullptr) m_data->SetImages(&m_images);
}

CZKT09LibImagesInstaller::~CZKT09LibImagesInstaller()
{
    // The library may have gone first; only the data still found is reset.
    if (m_data != nullptr && LibraryData() == m_data) m_data->SetImages(nullptr);
}
