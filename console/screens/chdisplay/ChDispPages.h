#pragma once

// The centre pages of CHANNEL DISPLAY: for an input channel its attenuator,
// HPF and 4-band EQ with graph and band columns, its AUX and MTX sends by bus
// pair and its direct-out point. Built once at start-up into the centre-page
// table of the screen.
#include "console/lcd/CLCDColors.h"

#include "common/CurrentInstance.h"
#include "console/lcd/CLCDPaneEQGraph.h"
#include "console/screens/channel/ChEditSends.h"
#include "console/screens/chdisplay/ChDisplay.h"
#include "console/surface/CLCDPaneEQGraphTargetCh.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class CLCDDrawObjects;
struct SLCDFrameDrawers;

namespace ch_disp {
inline constexpr std::uint32_t kMaskHpf = 0x10;
inline constexpr std::uint32_t kMaskEq4 = 0x100;
inline constexpr int kAuxToMain = 75;
inline constexpr int kAuxToLr = 95;
inline constexpr int kAuxToC = 96;
inline constexpr std::int16_t kFirstSendId = 3000;
inline constexpr std::int16_t kHolderWidth = 78;
inline constexpr std::int16_t kHolderHeight = 83;
inline constexpr std::int16_t kHalfHeight = 41;
inline constexpr std::int16_t kLowerHalfY = 42;
} // namespace ch_disp

// The rect of the pair holder whose first bus is `bus` in a frame of `perColumn`
// buses per column.
[[nodiscard]] SRect16 ChDispHolderRect(int bus, int perColumn) noexcept;

// The 4-band EQ block: rebuilding erases its inside, 2 pixels in.
class CChDispPanePrmBlkEq4g : public CLCDPanePrmBlkSelCh {
public:
    using CLCDPanePrmBlkSelCh::CLCDPanePrmBlkSelCh;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPanePrmBlkEq4g>(stream, parent);
    }
    void EraseBeforeRebuild() override;
};

// The block's 121 x 41 response graph over the page's own axis, with its
// decade grid (no handles, no mouse).
class CChDispPaneEqGraph4 : public CLCDPaneEQGraphSelCh {
public:
    static constexpr int kGridLines = 5;
    static constexpr int kGridMargin = 2;

    CChDispPaneEqGraph4(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneEqGraph4>(stream, parent);
    }
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawOverlay(CHMIGraphPort& port) override;
    [[nodiscard]] const CLCDGraphScaleDraw& GetScale() const noexcept { return m_scale; }

private:
    CLCDGraphScaleDraw5 m_scale;
};

// The output page's 241 x 161 8-band graph over the page's own axis: band
// handles the mouse drags, a grid at 20 Hz .. 20 kHz and every 5 dB.
class CChDispPaneEQGraph8 : public CLCDPaneEQGraph8SelCh {
public:
    static constexpr std::array<std::uint16_t, 10> kGridFreqs = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};

    CChDispPaneEQGraph8(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneEQGraph8>(stream, parent);
    }
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawOverlay(CHMIGraphPort& port) override;
    [[nodiscard]] std::span<const int, kGridFreqs.size()> GetGridColumns() const noexcept { return m_gridX; }

private:
    std::array<int, kGridFreqs.size()> m_gridX{};
};

// An AUX bus's MAIN assignment: the MAIN switch while its LCR is on, the
// L/R and C switches while it is off.
class CChDispPanePrmBlkOutLCR : public CChDispPanePrmBlkMainLCR {
public:
    using CChDispPanePrmBlkMainLCR::CChDispPanePrmBlkMainLCR;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPanePrmBlkOutLCR>(stream, parent);
    }
};

// The half layouts of a pair holder: send level, and the pan of a linked pair.
struct SChDispHalfLayouts {
    const CHMILayout* send = nullptr;
    const CHMILayout* pan = nullptr;
};

// One bus pair, 78 x 83: the upper half at y 0, the lower at y 42; a line
// at y 41 parts the two buses of an unlinked pair. AUX send levels carry
// the ids 3000 + first bus + position.
template <class Base>
class CChDispPaneSendHolder : public Base {
public:
    CHMIPane* BuildBusBlock(int bus, int position) override;
    void PreparePairBlock(int bus) override;
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return kLCDColorStripBack; }
    // The colour of the line at y 41 (the back colour while linked).
    [[nodiscard]] int GetSeparatorColor();

protected:
    CChDispPaneSendHolder(CDataStream& stream, CHMIPane* parent, const SChDispHalfLayouts& halves, bool ids)
        : Base(stream, parent), m_halves(halves), m_ids(ids)
    {
    }

private:
    const SChDispHalfLayouts& m_halves;
    bool m_ids;
};

class CChDispPaneAuxSendHolder : public CChDispPaneSendHolder<CChEditPaneAuxSendHolder> {
public:
    CChDispPaneAuxSendHolder(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneAuxSendHolder>(stream, parent);
    }
};

class CChDispPaneMtxSendHolder : public CChDispPaneSendHolder<CChEditPaneMtxSendHolder> {
public:
    CChDispPaneMtxSendHolder(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneMtxSendHolder>(stream, parent);
    }
};

// A titled frame that creates its pair holders when it reads its
// properties and draws the cell grid. Record: the titled frame's.
class CChDispPaneBusSendsFrm : public CChDispPaneSendsFrm {
public:
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return kLCDColorTitleBack; }

protected:
    // `holders`: the stream of the frame's holders; `gridBottom`: the
    // grid's height below the title's top.
    CChDispPaneBusSendsFrm(CDataStream& stream, CHMIPane* parent, const CHMILayout* holders, int gridBottom);

private:
    const CHMILayout* m_holders;
    int m_gridBottom;
};

class CChDispPaneAuxSendsFrm : public CChDispPaneBusSendsFrm {
public:
    CChDispPaneAuxSendsFrm(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneAuxSendsFrm>(stream, parent);
    }
};

class CChDispPaneMtxSendsFrm : public CChDispPaneBusSendsFrm {
public:
    CChDispPaneMtxSendsFrm(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneMtxSendsFrm>(stream, parent);
    }
};

// One 41-pixel bus row: the bus number, then the name in a box.
template <class Base>
class CChDispPaneSendsBG : public Base {
public:
    CChDispPaneSendsBG(CDataStream& stream, CHMIPane* parent) : Base(stream, parent) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneSendsBG>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
};
using CChDispPaneAuxSendsBG = CChDispPaneSendsBG<CChEditPaneAuxSendsBG>;
using CChDispPaneMtxSendsBG = CChDispPaneSendsBG<CChEditPaneMtxSendsBG>;

// The pages' streams and scripts; installs them in the centre-page table
// and takes them out again.
class CChDispPages : public common::CurrentInstance<CChDispPages> {
public:
    explicit CChDispPages(const CLCDDrawObjects& objects);
    ~CChDispPages();
    CChDispPages(const CChDispPages&) = delete;
    CChDispPages& operator=(const CChDispPages&) = delete;

    [[nodiscard]] const SChDispHalfLayouts& AuxHalves() const noexcept;
    [[nodiscard]] const SChDispHalfLayouts& MtxHalves() const noexcept;
    [[nodiscard]] const CHMILayout* AuxHolders() const noexcept;
    [[nodiscard]] const CHMILayout* MtxHolders() const noexcept;
    // The rows of the FROM AUX and FROM MAIN holders.
    [[nodiscard]] const CHMILayout* FromAuxLayout() const noexcept;
    [[nodiscard]] const CHMILayout* FromMainLayout() const noexcept;

private:
    void BuildOutputPages(const SLCDFrameDrawers& frames);

    struct SData;
    std::unique_ptr<SData> m_data;
};
