#pragma once

// The common base of SOURCE LEV/PAN's two tab windows: a full-width popup
// that follows the console model, whose name labels the console-layout tab
// and whose plan decides the strips of a layer.

#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUIModelInfo.h"

#include <memory>

class CLCDWinPopupZKT09ChFader : public CLCDWindowPopupX, public CUIModelInfoListener {
public:
    explicit CLCDWinPopupZKT09ChFader(CDataStream& stream) : CLCDWindowPopupX(stream) {}
    // Another console model: the whole window is drawn again under its name.
    void OnModelChanged() override { RequestRedraw(); }

protected:
    // Builds a tab's window and remembers the tab as the one shown last.
    template <class Window>
    static CHMIPane* CreateTab(CHMIPaneStream& stream, int tab)
    {
        auto window = std::make_unique<Window>(stream);
        window->Build();
        RememberTab(tab);
        return window.release();
    }

private:
    static void RememberTab(int tab) noexcept;
};
