#pragma once

#include "framework/LGeometry.h"

#include <cstdint>
#include <span>

class LCGImageARGB;
class LImageBank;

// One image of the on-screen panel: its bank number and the resource file it
// is read from.
struct SPanelImageFile {
    int32_t number;
    const char* fileName;
};

// The panel images in number order (130 to 189).
[[nodiscard]] std::span<const SPanelImageFile> PanelImageFiles();

// Enters every panel image into the bank; each is read when first drawn.
void RegisterPanelImages(LImageBank& bank);

// The pixel size of a panel image, or 0 x 0 for a number that is not one.
[[nodiscard]] LSize PanelImageSize(int32_t number);

// Draws the panel image of that number into a new bitmap of its size; false
// for an unknown number or when the bitmap cannot be made. Needs the drawing
// services (for the label font).
[[nodiscard]] bool DrawPanelImage(int32_t number, LCGImageARGB& image);
