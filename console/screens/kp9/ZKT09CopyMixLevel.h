#pragma once

// COPY MIX LEVEL, opened over SOURCE LEV/PAN: the console bus whose mix the
// selected unit's sources take (AUX 1-8, MTX 1-4 or MAIN, linked pairs as
// one button) and whether the pans go with the levels; OK asks, then copies.

#include "console/hmi/CHMIPane.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerVar.h"

#include <array>
#include <memory>

class CHMILayout;

// Invisible: keeps the choice off the second bus of a linked AUX pair,
// whenever the choice or a pair's link changes.
class CLCDPaneZKT09CopyMixLevel : public CHMIPane, public CPrmListenerVar<char> {
public:
    static constexpr int kAuxPairs = 4;

    CLCDPaneZKT09CopyMixLevel(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09CopyMixLevel>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& /*port*/) override {}
    void OnValueChanged() override { Snap(); }
    void Notify(CPrmListener& /*from*/) override { Snap(); }

private:
    void Snap();

    std::array<std::unique_ptr<CPrmListener>, kAuxPairs> m_links;
};

// The popup's streams, kept while SOURCE LEV/PAN's are.
class CZKT09CopyMixLevelScreens {
public:
    CZKT09CopyMixLevelScreens();
    ~CZKT09CopyMixLevelScreens();
    CZKT09CopyMixLevelScreens(const CZKT09CopyMixLevelScreens&) = delete;
    CZKT09CopyMixLevelScreens& operator=(const CZKT09CopyMixLevelScreens&) = delete;

    [[nodiscard]] const CHMILayout& GetLayout() const noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};
