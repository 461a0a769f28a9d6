#pragma once

// What a channel button shows in place of a text caption: the channel's kind
// and number, its number or its display text in a small box, and its name
// in a 61 x 18 box beside it. One drawer object per kind lives for the whole
// run; a channel button starts with the group-and-name drawer.

#include "console/hmi/CHMIGeometry.h"

#include <cstdint>

class CHMIGraphPort;
class CHMIPane;
class CPrmListenerChName;

class CLCDDrawForChBtn {
public:
    CLCDDrawForChBtn() = default;
    CLCDDrawForChBtn(const CLCDDrawForChBtn&) = delete;
    CLCDDrawForChBtn& operator=(const CLCDDrawForChBtn&) = delete;
    virtual ~CLCDDrawForChBtn() = default;

    // ---- virtual operations, in their fixed order ----------------------------------
    // The button's caption at the pen, or a 45 x 10 box with the kind and
    // number ("----" without a channel).
    virtual void Draw(CHMIGraphPort& port, CHMIPane& button, const CPrmListenerChName& name) const;
    // Where the name box goes: x in the low, y in the high 16 bits.
    [[nodiscard]] virtual std::uint32_t GetNamePos() const { return PackPoint16(65, -1); }

protected:
    // A box at the origin filled with the button's background, the port's
    // text state kept around it.
    static void FillBox(CHMIGraphPort& port, CHMIPane& button, SPoint16 origin, SPoint16 size);
    // The name box: filled for no channel, else the name centred in it.
    void DrawNameBox(CHMIGraphPort& port, CHMIPane& button, const CPrmListenerChName& name) const;
    [[nodiscard]] SPoint16 NamePos() const { return UnpackPoint16(GetNamePos()); }
};

class CLCDDrawForChBtnGrpChName : public CLCDDrawForChBtn {
public:
    void Draw(CHMIGraphPort& port, CHMIPane& button, const CPrmListenerChName& name) const override;
};

// The kind's display text (caption aside) and the fitted name.
class CLCDDrawForChBtnTypGrpChName : public CLCDDrawForChBtn {
public:
    void Draw(CHMIGraphPort& port, CHMIPane& button, const CPrmListenerChName& name) const override;
};

// The kind and number without a box, then the name whatever the channel state.
class CLCDDrawForChBtnGrpChNameA : public CLCDDrawForChBtn {
public:
    void Draw(CHMIGraphPort& port, CHMIPane& button, const CPrmListenerChName& name) const override;
};

// The number in a 19 x 10 box, the name box at (39, -1).
class CLCDDrawForChBtnNumName : public CLCDDrawForChBtn {
public:
    void Draw(CHMIGraphPort& port, CHMIPane& button, const CPrmListenerChName& name) const override;
    [[nodiscard]] std::uint32_t GetNamePos() const override { return PackPoint16(39, -1); }
};

// The five drawers of the run.
struct SLCDChBtnDrawers {
    CLCDDrawForChBtn plain;
    CLCDDrawForChBtnGrpChName grpChName;
    CLCDDrawForChBtnTypGrpChName typGrpChName;
    CLCDDrawForChBtnGrpChNameA grpChNameA;
    CLCDDrawForChBtnNumName numName;
};
[[nodiscard]] const SLCDChBtnDrawers& LCDChBtnDrawers() noexcept;
