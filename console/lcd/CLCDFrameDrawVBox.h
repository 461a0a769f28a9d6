#pragma once

// The frame drawers of the value boxes and send bars: the DSH boxes (a
// four-part frame and a 6 x 22 mark at (0, 4)), the DSSH boxes (the upper
// half of one two-part picture at the left edge, its lower half at the
// right edge), and the send bar's segment drawer with three modes.

#include "console/lcd/CLCDFrameDraw.h"

class CLCDFrameDrawVBoxMarked : public CLCDFrameDraw4p {
public:
    CLCDFrameDrawVBoxMarked(const SLCDFrameDrawDesc& desc, std::span<const std::uint8_t> mark);
    // The parts, then the mark.
    void Draw(CHMIGraphPort& port, const SRect16& rect) const override;

private:
    std::span<const std::uint8_t> m_mark;
};

class CLCDFrameDrawVBoxDSH : public CLCDFrameDrawVBoxMarked {
public:
    CLCDFrameDrawVBoxDSH();
};

class CLCDFrameDrawVBoxDSHD : public CLCDFrameDrawVBoxMarked {
public:
    CLCDFrameDrawVBoxDSHD();
};

class CLCDFrameDrawVBoxEdges : public CLCDFrameDraw {
public:
    using CLCDFrameDraw::CLCDFrameDraw;
    // The picture's upper half at the left edge, its lower half at the right
    // edge, both at the top.
    void Draw(CHMIGraphPort& port, const SRect16& rect) const override;
};

class CLCDFrameDrawVBoxDSSH : public CLCDFrameDrawVBoxEdges {
public:
    CLCDFrameDrawVBoxDSSH();
};

class CLCDFrameDrawVBoxDSSHD : public CLCDFrameDrawVBoxEdges {
public:
    CLCDFrameDrawVBoxDSSHD();
};

// The send bar's segments; the index is the bar's mode.
class CLCDFrmDrawVBarSendH : public CLCDIndexFrmDraw3p {
public:
    CLCDFrmDrawVBarSendH();
};

// The value-box drawers shared by every box.
struct SLCDValueBoxDrawers {
    CLCDFrameDrawVBoxDSH dsh;
    CLCDFrameDrawVBoxDSHD dshd;
    CLCDFrameDrawVBoxDSSH dssh;
    CLCDFrameDrawVBoxDSSHD dsshd;
};

// Built on first use and kept for the whole run.
[[nodiscard]] const SLCDValueBoxDrawers& LCDValueBoxDrawers();
