#include "app/panel/CPanelImages.h"
#include "framework/LCGImage.h"
#include "framework/LDrawServices.h"
#include "platform/BitmapContext.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Writes the panel images as PNG files into the folder given as the only
// argument; the build runs it so that the application finds its images.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    LDrawServices services(folder.string());
    int failures = 0;
    for (const SPanelImageFile& file : PanelImageFiles()) {
        LCGImageARGB image;
        platform::ImageSurface* surface = nullptr;
        if (DrawPanelImage(file.number, image)) surface = image.GetPlatformImage();
        const std::string path = (folder / file.fileName).string();
        if (!surface || !surface->SavePng(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
