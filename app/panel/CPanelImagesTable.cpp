/*
 * Holds the fixed table that pairs each panel image's bank number with its resource file name,
 * handing it out as a read-only span over static storage.
 */
#include "app/panel/CPanelImages.h"

#include <array>

namespace {

// Entries run in ascending number order; skipped numbers such as 132 have no image.
constexpr std::array<SPanelImageFile, 31> kPanelImageFiles{{
    {130, "ChStrip.png"},
    {131, "FaderKnob.png"},
    {133, "SinkFrame.png"},
    {134, "BtnPanelLayer.png"},
    {135, "BtnScreen.png"},
    {136, "BtnPUWindow.png"},
    {140, "BtnLedCyan16x18.png"},
    {150, "ZiraUnitNB26.png"},
    {151, "ZiraUnitNB62.png"},
    {152, "ZiraUnitNB70.png"},
    {155, "BtnOnline.png"},
    {156, "BtnChMute.png"},
    {157, "BtnChSelect.png"},
    {158, "BtnChSolo.png"},
    {159, "BtnScenePrevNext.png"},
    {160, "BtnSceneRecallStore.png"},
    {164, "BackgroundT.png"},
    {165, "BackgroundB.png"},
    {166, "BackgroundC.png"},
    {167, "BackgroundL.png"},
    {168, "BackgroundR.png"},
    {170, "BackgroundRN.png"},
    {172, "BackgroundRS.png"},
    {180, "BtnHelp.png"},
    {181, "BtnScene.png"},
    {182, "BtnSOF.png"},
    {183, "ZiraUnitNB22.png"},
    {184, "ZiraUnitNB70M.png"},
    {187, "ZiraUnitNB77D.png"},
    {188, "ZiraUnitHR90.png"},
    {189, "ZiraUnitKQ46e.png"},
}};
static_assert(kPanelImageFiles.size() == 31, "31 panel images");

} // namespace

// The span views the static array, so it stays valid for the whole program.
std::span<const SPanelImageFile> PanelImageFiles() { return kPanelImageFiles; }
