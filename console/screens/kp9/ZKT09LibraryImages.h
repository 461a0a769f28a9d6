#pragma once

// What the KP-9 library reaches of the personal-mixer model: unit images
// copied from and written back through the current KP-9 store (so that a
// recalled image goes to the unit), their byte order turned by the
// library-image mode, and the four recall sections copied section by
// section. Installed into the KP-9 library's data at start-up.

#include "console/library/CLibDataZKT09.h"

class CZKT09LibImages : public CLibZKT09Images {
public:
    [[nodiscard]] bool CopyUnitImage(int port, int unit, std::span<std::uint8_t> image) override;
    [[nodiscard]] bool SetUnitImage(int port, int unit, std::span<const std::uint8_t> image) override;
    void ConvertByteOrder(std::span<std::uint8_t> image) override;
    void CopySection(int section, std::span<const std::uint8_t> source, std::span<std::uint8_t> destination) override;
};

// Installs the images into the KP-9 library's data while it lives, and
// takes them out again when it goes.
class CZKT09LibImagesInstaller {
public:
    CZKT09LibImagesInstaller();
    ~CZKT09LibImagesInstaller();
    CZKT09LibImagesInstaller(const CZKT09LibImagesInstaller&) = delete;
    CZKT09LibImagesInstaller& operator=(const CZKT09LibImagesInstaller&) = delete;

private:
    CZKT09LibImages m_images;
    CLibDataZKT09* m_data = nullptr;
};
