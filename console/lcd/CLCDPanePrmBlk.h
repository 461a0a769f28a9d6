#pragma once

// Parameter blocks: rect panes whose children follow a condition (the kind
// of a target channel, the centre-bus setting, a control's value). A block
// holds the layouts its modes select and a draw script; whenever the mode
// changes it deletes its children and builds those of the new mode, so
// nothing outside a block may keep a reference into it.

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMIPane.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CTargetChServer.h"
#include "console/params/CUICenterBus.h"

#include <cstdint>

class CLCDFrameDraw;

class CLCDPanePrmBlk : public CHMIPaneRect {
public:
    // What the second reference of a record names.
    enum class ESecond { kDrawScript, kLayout };

    // Record: position, size, first layout, draw script.
    CLCDPanePrmBlk(CDataStream& stream, CHMIPane* parent) : CLCDPanePrmBlk(stream, parent, ESecond::kDrawScript) {}
    ~CLCDPanePrmBlk() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlk>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const CHMILayout* layout, const SHMIDrawScript* script);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const CHMILayout* first, const CHMILayout* second);

    // The mode from the condition, and the children it selects.
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    void DrawSelf(CHMIGraphPort& port) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    [[nodiscard]] virtual std::int32_t GetMode() { return 0; }
    [[nodiscard]] virtual const SHMIDrawScript* GetDrawScript() const;
    // Rebuilds when the condition gives another mode.
    virtual void Refresh();

    [[nodiscard]] std::int32_t GetStoredMode() const noexcept { return m_mode; }
    [[nodiscard]] const CHMILayout* GetFirstLayout() const noexcept { return m_first; }
    [[nodiscard]] const CHMILayout* GetSecondLayout() const noexcept { return m_secondLayout; }

protected:
    CLCDPanePrmBlk(CDataStream& stream, CHMIPane* parent, ESecond second);
    // Mode 1 the first layout, mode 2 the second, else none.
    [[nodiscard]] const CHMILayout* LayoutOfTwoModes() const;

private:
    // Builds the children of the stored mode; the build context of an
    // enclosing stream build is kept whole around it.
    void RebuildChildren();

    std::int32_t m_mode = 0;
    const CHMILayout* m_first;
    const SHMIDrawScript* m_script = nullptr;
    const CHMILayout* m_secondLayout = nullptr;
};

// Built once: its mode is always 1.
class CLCDPanePrmBlkCenterBus : public CLCDPanePrmBlk, public CUICenterBusListener {
public:
    using CLCDPanePrmBlk::CLCDPanePrmBlk;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkCenterBus>(stream, parent);
    }

    [[nodiscard]] std::int32_t GetMode() override { return 1; }
};

// Mode 1 while the kind flags of the server's channel share a bit with the
// block's mask, else 0.
class CLCDPanePrmBlkChPrm : public CLCDPanePrmBlk, public CTargetChListener {
public:
    // Record: position, size, layout, draw script, kind mask. Follows the
    // target-channel server of the screens.
    CLCDPanePrmBlkChPrm(CDataStream& stream, CHMIPane* parent);
    CLCDPanePrmBlkChPrm(CDataStream& stream, CHMIPane* parent, CTargetChServer* server);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkChPrm>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const CHMILayout* layout, const SHMIDrawScript* script,
                            std::uint32_t kindMask);

    [[nodiscard]] std::int32_t GetMode() override;
    void OnTargetChanged() override { Refresh(); }
    void OnTargetLinkChanged() override { Refresh(); }

    [[nodiscard]] std::uint32_t GetKindMask() const noexcept { return m_mask; }

private:
    std::uint32_t m_mask;
};

// The same over the selected channel.
class CLCDPanePrmBlkSelCh : public CLCDPanePrmBlkChPrm {
public:
    CLCDPanePrmBlkSelCh(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkSelCh>(stream, parent);
    }
};

// The selected-channel block inside the shared blue frame.
class CLCDPanePrmBlkSelChF : public CLCDPanePrmBlkSelCh {
public:
    CLCDPanePrmBlkSelChF(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkSelChF>(stream, parent);
    }

    void DrawSelf(CHMIGraphPort& port) override;
    void EraseBeforeRebuild() override;

protected:
    // Framed by another shared drawer (null: none).
    CLCDPanePrmBlkSelChF(CDataStream& stream, CHMIPane* parent, const CLCDFrameDraw* frame);

private:
    void DrawFrame(CHMIGraphPort& port);

    const CLCDFrameDraw* m_frame;
};

// The first layout while the console uses its centre bus, the second otherwise.
class CLCDPanePrmBlkUseCenterBus : public CLCDPanePrmBlk, public CPrmListenerSys {
public:
    static constexpr prm::Address kCenterBusUse = 0x17000049;

    // Record: position, size, first layout, second layout.
    CLCDPanePrmBlkUseCenterBus(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkUseCenterBus>(stream, parent);
    }

    [[nodiscard]] std::int32_t GetMode() override { return GetCache() != 0 ? 1 : 0; }
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    void OnValueChanged() override;
};

// The first layout while its control is at the low end of its range, the
// second at the high end, none between.
class CLCDPaneToggleCtrlPrmBlk : public CLCDPanePrmBlk, public CHMICtrlHolder {
public:
    // Record: position, size, first layout, second layout, the holder's control.
    CLCDPaneToggleCtrlPrmBlk(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneToggleCtrlPrmBlk>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const CHMILayout* first, const CHMILayout* second,
                            CHMIControl::Factory factory);

    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    // A change of the control, or of its source, re-evaluates the mode.
    void OnChanged(std::int32_t index) override;
    void Refresh() override { CLCDPanePrmBlk::Refresh(); }
};
