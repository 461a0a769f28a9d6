/*
 * Creates the library progress popup and the layout that registers it for the library commands.
 * The window swallows keys of the blocked group and hands every other key to the popup base.
 * CLibProgressLayout builds the layout once and registers it, and its destructor clears the
 * registration.
 */
#include "console/screens/library/CLCDWinPopupLibProgress.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/library/CCmdLibHandler.h"

#include <memory>

CHMIPane* CLCDWinPopupLibProgress::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupLibProgress>(stream);
    window->Build();
    return window.release();
}

bool CLCDWinPopupLibProgress::OnKeyDown(std::int32_t key)
{
    // The key group is bits 7 to 11 of the key code: key 1664 (13 << 7) gives group 13 and is
    // swallowed by returning true.
    if (((key >> 7) & 31) == kBlockedKeyGroup) {
        return true;
    }
    return CLCDWindowPopup::OnKeyDown(key);
}

CLibProgressLayout::CLibProgressLayout(const CCmdProgressLayouts& progress)
{
    CHMILayoutBuilder b;
    // x, y and width of -1 and height 183, no title, the progress frame script, then the progress
    // content.
    b.Add<CLCDWinPopupLibProgress>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, std::int16_t{183},
                                   static_cast<const char*>(nullptr), progress.GetScript())
        .Include(&progress.GetContent())
        .End();
    b.BuildInto(m_layout);
    lib::SetLibProgressLayout(&m_layout);
}

CLibProgressLayout::~CLibProgressLayout() { lib::SetLibProgressLayout(nullptr); }
