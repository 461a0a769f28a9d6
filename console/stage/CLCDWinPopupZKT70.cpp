/*
 * Builds the merge-unit popup base. It records the target port once, at construction. After a ZIRA
 * refresh, or after a change of that same port, it asks to close when the unit model is not
 * kMergeUnitIndex.
 */
#include "console/stage/CLCDWinPopupZKT70.h"

#include "console/stage/CZiraInfoPrms.h"

#include <memory>

CLCDWinPopupZKT70::CLCDWinPopupZKT70(CDataStream& stream)
    : CLCDWindowPopupX(stream), CTargetZiraListener(&GetTargetZiraServer()), CUIZIRAStatusListener(nullptr),
      m_port(static_cast<std::int8_t>(GetTargetPort()))
{
}

CHMIPane* CLCDWinPopupZKT70::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupZKT70>(stream);
    // The unique_ptr keeps owning the window while Build runs; the caller receives it only after
    // Build returns.
    window->Build();
    return window.release();
}

void CLCDWinPopupZKT70::CheckUnit()
{
    CZiraModelInfo info(GetZiraInfo(m_port));
    if (info.GetModelIndex() != kMergeUnitIndex) {
        (void)RequestClose();
    }
}

void CLCDWinPopupZKT70::OnPortChanged(std::int32_t port)
{
    if (port == m_port) {
        CheckUnit();
    }
}
