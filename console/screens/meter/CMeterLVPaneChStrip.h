#pragma once

// The strips of the METER LAYER VIEW: each the focusable small vertical
// fader stretched over the whole strip, with blocks for the preamp, the
// gain-reduction meters, the EQ, solo and mute, the level meter and the
// pan or balance dial, or, for a DCA, its assignment map. Everything binds
// to the strip target of the build context; a target change rebinds in
// place, and only a block (or the strip) whose mode changes rebuilds.

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CLCDSubDispPrmDraw.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/params/CTargetChServer.h"
#include "console/screens/meter/CMeterDeferredDraw.h"
#include "console/surface/CLCDPaneEQGraphTargetCh.h"

#include <array>
#include <cstdint>

class CUICtrlLockTargetCh;

namespace meter_lv {
// Kind-flag bits.
inline constexpr std::uint32_t kFlagMeter = 0x2;
inline constexpr std::uint32_t kFlagInputBoard = 0x4;
inline constexpr std::uint32_t kFlagGate = 0x20;
inline constexpr std::uint32_t kFlagComp = 0x40;
inline constexpr std::uint32_t kFlagEq = 0x100;
inline constexpr std::uint32_t kFlagLimiter = 0x200;
inline constexpr std::uint32_t kFlagPan = 0x800;
inline constexpr std::uint32_t kFlagBalance = 0x1000;
inline constexpr std::uint8_t kNoGroup = 255;
} // namespace meter_lv

// The button faces (20 x 22, off above on): solo, mute, phase, +48V, PAD.
namespace meter_lv_art {
[[nodiscard]] const SHMIPackedImage& SoloFace();
[[nodiscard]] const SHMIPackedImage& MuteFace();
[[nodiscard]] const SHMIPackedImage& PhaseFace();
[[nodiscard]] const SHMIPackedImage& PhantomFace();
[[nodiscard]] const SHMIPackedImage& PadFace();
} // namespace meter_lv_art

// The strip: mode 0 without a target, 2 for a DCA, else 1; each mode has its
// content stream. Record: position, the fader control, the content streams
// of modes 1 and 2.
class CMeterLVPaneChStrip : public CLCDCrsFader<CLCDPaneFaderVS>,
                            public CTargetChListener,
                            public CLCDSubDispPrmDraw {
public:
    CMeterLVPaneChStrip(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPaneChStrip>(stream, parent);
    }
    // The control's record follows; then WriteContents.
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, CHMIControl::Factory factory);
    static void WriteContents(CHMILayoutBuilder& builder, const CHMILayout* channel, const CHMILayout* dca);

    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] int GetBackColor() const override { return kLCDColorStripBack; }
    void DrawBackground(CHMIGraphPort& port) override;
    void DrawKnob(CHMIGraphPort& port) override;
    bool HitTest(SPoint16 point) override;
    void OnTargetChanged() override { UpdateMode(); }
    void OnTargetKindChanged() override { UpdateMode(); }
    void DrawName(CHMIGraphPort& port) override;
    // The fader's part of the strip only, on the next tick: the blocks above
    // it redraw themselves.
    void Redraw() override { m_faderDraw.Request(); }
    void RedrawFader();

    // A new mode rebuilds the strip.
    void UpdateMode();
    [[nodiscard]] int GetMode() const noexcept { return m_mode; }
    [[nodiscard]] int GetPosition() const noexcept { return CHMIPane::GetId() - 1000; }

protected:
    [[nodiscard]] int ModeOfTarget() const;
    void RebuildStrip();
    // The fader's background picture.
    void DrawFaderArea(CHMIGraphPort& port);

private:
    const CHMILayout* m_contents[2] = {nullptr, nullptr};
    int m_mode = -1;
    CMeterDeferredDraw m_faderDraw{this, [this] { RedrawFader(); }};
};

// The KQ-52 strip: 37 wide, the fader further right.
class CMeterLVPaneChStripKQ52 : public CMeterLVPaneChStrip {
public:
    CMeterLVPaneChStripKQ52(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPaneChStripKQ52>(stream, parent);
    }
};

// ---- blocks ------------------------------------------------------------------------------

// A block of a strip: a channel block on the strip target with up to three
// content streams chosen by its mode (the first is the channel block's
// layout), its background script while the mode is not 0, and its
// kind-flag mask; it remembers the strip position of the build context.
// Record: the channel block's (position, size, first content, script,
// mask), then the second and third contents.
class CMeterLVPaneBlock : public CLCDPanePrmBlkChPrm {
public:
    CMeterLVPaneBlock(CDataStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::array<const CHMILayout*, 3> contents,
                            const SHMIDrawScript* script, std::uint32_t mask);

    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    // A new mode rebuilds the content in the context of the block's strip.
    void Refresh() override;
    void OnTargetPortChanged() override { Refresh(); }

protected:
    // The kind flags of the target (0 without one).
    [[nodiscard]] std::uint32_t KindFlags() const;

private:
    std::array<const CHMILayout*, 2> m_more{};
    std::int8_t m_position;
};

// Mode 1 while the target's kind flags meet the mask.
class CMeterLVPanePrmBlk : public CMeterLVPaneBlock {
public:
    using CMeterLVPaneBlock::CMeterLVPaneBlock;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPanePrmBlk>(stream, parent);
    }
};

// Mode by the input board type of the patched input: 1 -> 1, 3 -> 2, 5 -> 3.
class CMeterLVPanePrmBlkIB : public CMeterLVPaneBlock {
public:
    using CMeterLVPaneBlock::CMeterLVPaneBlock;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPanePrmBlkIB>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetMode() override;
    // Leaves the phase button between rows 25 and 40 alone.
    void EraseBeforeRebuild() override;
};

// Mode 1 (PAN) with the pan bit, 2 (BALANCE) with the balance bit.
class CMeterLVPanePrmBlkPan : public CMeterLVPaneBlock {
public:
    using CMeterLVPaneBlock::CMeterLVPaneBlock;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPanePrmBlkPan>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetMode() override;
};

// With the EQ bit: 1 (4-band) for an input channel, 2 (8-band) for the rest.
class CMeterLVPaneEqBlkKQ52 : public CMeterLVPaneBlock {
public:
    using CMeterLVPaneBlock::CMeterLVPaneBlock;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPaneEqBlkKQ52>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetMode() override;
};

// ---- controls ------------------------------------------------------------------------------

// Parameter n of the strip target, under the channel-rights lock. Record:
// parameter number (32 bits), channel group, output group.
class CUICtrlPrmMeterLV : public CHMICtrlPrm {
public:
    CUICtrlPrmMeterLV(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int32_t param, std::uint8_t channelGroup,
                            std::uint8_t busGroup);
    void Rebind() override;
    [[nodiscard]] CTargetChServer* GetTarget() const noexcept { return m_target; }
    [[nodiscard]] virtual std::int32_t GetBoundParam() const { return m_param; }

protected:
    // Record read by the caller; the lock installed by the kind.
    CUICtrlPrmMeterLV(CHMICtrlHolder* holder, CDataStream& stream, bool readGroups);
    [[nodiscard]] std::uint8_t ChannelGroup() const noexcept { return m_groups[0]; }
    [[nodiscard]] std::uint8_t BusGroup() const noexcept { return m_groups[1]; }
    void InstallLock(std::unique_ptr<CUICtrlLockTargetCh> lock);

private:
    CTargetChServer* m_target;
    std::int32_t m_param;
    std::array<std::uint8_t, 2> m_groups{};
};

// The same, with another parameter for DCAs. Record: as above, then the DCA
// parameter number (16 bits).
class CUICtrlPrmMeterLVX : public CUICtrlPrmMeterLV, public CTargetChListener {
public:
    CUICtrlPrmMeterLVX(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int32_t param, std::uint8_t channelGroup,
                            std::uint8_t busGroup, std::int16_t dcaParam);
    [[nodiscard]] std::int32_t GetBoundParam() const override;
    // Bound to the other parameter: the pane shows its value.
    void OnTargetKindChanged() override;

protected:
    enum class ELock { kChannel, kMute, kNone };
    CUICtrlPrmMeterLVX(CDataStream& stream, CHMICtrlHolder* holder, ELock lock);

private:
    std::int16_t m_dcaParam;
};

class CUICtrlPrmMeterLVXMute : public CUICtrlPrmMeterLVX {
public:
    CUICtrlPrmMeterLVXMute(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// Never locked (solo).
class CUICtrlPrmMeterLVXnL : public CUICtrlPrmMeterLVX {
public:
    CUICtrlPrmMeterLVXnL(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// Parameter n of the input board patched to the strip's channel.
class CUICtrlPrmMeterLVIB : public CUICtrlPrmMeterLV {
public:
    CUICtrlPrmMeterLVIB(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    void Rebind() override;

protected:
    CUICtrlPrmMeterLVIB(CDataStream& stream, CHMICtrlHolder* holder, bool gainLock);
};

class CUICtrlPrmMeterLVIBPhantom : public CUICtrlPrmMeterLVIB {
public:
    using CUICtrlPrmMeterLVIB::CUICtrlPrmMeterLVIB;
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// Under the preamp-gain lock.
class CUICtrlPrmMeterLVIBGain : public CUICtrlPrmMeterLVIB {
public:
    CUICtrlPrmMeterLVIBGain(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// ---- panes -----------------------------------------------------------------------------------

// The sub display of a strip's control: "<kind and number> <caption>" and the value.
class CMeterLVSubDispDraw : public CLCDSubDispPrmDraw {
public:
    explicit CMeterLVSubDispDraw(const char* caption = nullptr, const CUIValueFormatter* formatter = nullptr);
    // Attached by the layout stream; reads caption and formatter.
    static CLCDCursorAttachment* Make();
    void DrawName(CHMIGraphPort& port) override;

private:
    CTargetChServer* m_target;
};

// The gain-reduction meters of the strip's dynamics: gate and compressor
// of a channel, the limiter of a bus. Record: position, size.
class CMeterLVPaneMeterGCL : public CHMIPaneRect, public CTargetChListener, public CPrmListener {
public:
    CMeterLVPaneMeterGCL(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPaneMeterGCL>(stream, parent);
    }
    using CHMIPaneRect::WriteRecord;

    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override;
    void OnValueChanged() override { RequestRedraw(); }

    // The meters of the target (the panes are children).
    void BuildMeters();
    struct SMeter {
        std::int32_t slot;
        std::int16_t x;
    };
    [[nodiscard]] const std::vector<SMeter>& GetMeters() const noexcept { return m_meters; }
    [[nodiscard]] bool HasGate() const noexcept { return m_gate; }
    [[nodiscard]] bool HasComp() const noexcept { return m_comp; }
    [[nodiscard]] bool HasLimiter() const noexcept { return m_limiter; }
    // "C" or "L" under the limiter meter.
    [[nodiscard]] const char* LimiterLetter();

private:
    // The meters and letters of the target, without panes.
    void PlanMeters();
    // The panes of the planned meters, in their order.
    void BuildMeterPanes();

    std::vector<SMeter> m_meters;
    std::vector<CLCDPaneLvMeter*> m_panes;
    bool m_gate = false;
    bool m_comp = false;
    bool m_limiter = false;
};

// The strip's level meter. Record: position, slot (-1: the target's).
class CMeterLVPaneMeterVSF : public CLCDPaneLvMeterVSF, public CTargetChListener {
public:
    CMeterLVPaneMeterVSF(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPaneMeterVSF>(stream, parent);
    }
    void ReadProperties(CHMIPaneStream& stream) override;
    void OnTargetChanged() override;
};

// The EQ thumbnails of the strip target, framed in colour 0.
class CMeterLVPaneEQGraph : public CLCDPaneEQGraphTargetCh {
public:
    CMeterLVPaneEQGraph(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPaneEQGraph>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
};

class CMeterLVPaneEQGraph8 : public CLCDPaneEQGraph8TargetCh {
public:
    CMeterLVPaneEQGraph8(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPaneEQGraph8>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
};

// The preamp gain dial: "PREAMP SENS", its value further left while PAD is
// on. Record: the dial's, then the PAD parameter number (32 bits).
class CMeterLVCrsPreampGain : public CLCDCrsDialSSR, public CMeterLVSubDispDraw {
public:
    static constexpr int kPadShift = 20;

    CMeterLVCrsPreampGain(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVCrsPreampGain>(stream, parent);
    }
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawValue(CHMIGraphPort& port, std::int32_t value) override;

private:
    std::int32_t m_padParam = -1;
    CTargetChServer* m_target;
};
