#pragma once

// The window base of the merge-unit screens: a popup over one ZIRA port's
// NB-70M, taken from the merge-unit target when it is built, that closes
// itself as soon as that port no longer carries an NB-70M.

#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUIZIRAStatusListener.h"
#include "console/stage/CTargetZira.h"

#include <cstdint>

class CLCDWinPopupZKT70 : public CLCDWindowPopupX, public CTargetZiraListener, public CUIZIRAStatusListener {
public:
    static constexpr std::int32_t kMergeUnitIndex = 7;

    explicit CLCDWinPopupZKT70(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    // Asks to close when the port's unit is not an NB-70M.
    virtual void CheckUnit();
    // Only its own port's change is checked.
    virtual void OnPortChanged(std::int32_t port);

    void OnZiraRefresh() override { CheckUnit(); }
    void OnZiraPortChanged(std::int32_t port) override { OnPortChanged(port); }

    [[nodiscard]] std::int32_t GetUnitPort() const noexcept { return m_port; }

private:
    std::int8_t m_port;
};
