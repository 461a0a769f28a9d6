#pragma once

// FX DESTINATION SELECT: which input channels take an output of an effect
// unit that is fed from an AUX bus. Its port is the input port of the
// selected unit's selected output (94 + 2 x unit + side); a channel radio
// or a channel's SEL key patches the port to the channel or, when the
// channel takes it already, unpatches it. Taking a channel from another
// input asks first while Confirm Patchbay is on (radios only).

#include "console/hmi/CHMIFKeyManager.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CPrmListenerVarBitMap.h"
#include "console/params/CTargetRack.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUIPanelChHandler.h"

#include <cstdint>

namespace fx_dst {
inline constexpr prm::Address kConfirmPatchbay = 0x18000213;
inline constexpr const char* kAssignedFormat = "%s is already assigned to %s.";
inline constexpr const char* kChangeQuestion = "Do you want to change the assignment?";
} // namespace fx_dst

// The lock of every SEL-key assignment of the popup: the input-patch right.
[[nodiscard]] CUICtrlLockUser& InputPatchbayLock() noexcept;

// A SEL handler that patches a port to the pressed strip's input channel:
// the SEL LED of every channel fed by the port blinks.
class CUIPanelChSelInPbAssigner : public CUIPanelChSelHandler {
public:
    CUIPanelChSelInPbAssigner();

    // Blinks when the strip is a CH whose input patch is the port, else off.
    void UpdateStrip(int strip) override;
    // The strip's channel, toggled; nothing for a strip without one.
    void OnKeyDown(int strip) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    // After the input-patch lock: a CH fed by the port loses it, any other CH takes it.
    virtual void ToggleStrip(const CTargetCh& target);

    void SetPort(std::int32_t port) noexcept { m_port = port; }
    [[nodiscard]] std::int32_t GetPort() const noexcept { return m_port; }
    [[nodiscard]] const CPrmListenerInPbChSrc& GetPatches() const noexcept { return m_patches; }

private:
    // Any of the 32 input patches changed: every SEL LED again.
    class CPatchListener : public CPrmListenerInPbChSrc {
    public:
        explicit CPatchListener(CUIPanelChSelInPbAssigner& owner) : m_owner(owner) {}
        void OnValueChanged() override { m_owner.Refresh(-1); }

    private:
        CUIPanelChSelInPbAssigner& m_owner;
    };

    CPatchListener m_patches{*this};
    std::int32_t m_port = -1;
};

// The popup. Its source listener watches the FX source of the shown output:
// once that is no AUX output, the popup asks to close.
class CLCDWindowPopupFxDst : public CLCDWindowPopup2,
                             public CTargetFxListener,
                             public CUIPanelChSelInPbAssigner,
                             public CPrmListener {
public:
    explicit CLCDWindowPopupFxDst(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    [[nodiscard]] CUIPanelChSelHandler* GetSelHandler() override { return this; }
    void OnValueChanged() override { CheckSource(); }
    void OnRackTargetChanged() override;
    // After the FX destination lock, the assigner's toggle.
    void ToggleStrip(const CTargetCh& target) override;

    // The port of the selected output; the source listener on its FX source.
    void BindToTarget();
    // Closes unless the source is an AUX output (42-49).
    void CheckSource();
};

// The destination box: the first channel fed by the port, with its name box.
class CLCDPaneSelDst : public CHMIPaneRect {
public:
    CLCDPaneSelDst(CDataStream& stream, CHMIPane* parent);
    using CHMIPaneRect::WriteRecord;

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    [[nodiscard]] virtual std::int32_t GetPort() = 0;
    // The name listener to the first fed channel, then a redraw.
    void Refresh();

    [[nodiscard]] const CPrmListenerChName& GetNameListener() const noexcept { return m_name; }

private:
    class CPatchListener : public CPrmListenerInPbChSrc {
    public:
        explicit CPatchListener(CLCDPaneSelDst& owner) : m_owner(owner) {}
        void OnValueChanged() override { m_owner.Refresh(); }

    private:
        CLCDPaneSelDst& m_owner;
    };

    void FollowFirstChannel();

    CPrmListenerChName m_name;
    CPatchListener m_patches{*this};
};

class CLCDPaneSelDstFx : public CLCDPaneSelDst, public CTargetFxListener {
public:
    using CLCDPaneSelDst::CLCDPaneSelDst;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelDstFx>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetPort() override;
    void OnRackTargetChanged() override { Refresh(); }
};

// The diagram: the unit, its chosen output and an arrow to the destination box.
class CLCDPaneSelDstInfo : public CHMIPaneRect, public CPrmListener {
public:
    static constexpr SRect16 kUnitBox{11, 0, 137, 40};

    CLCDPaneSelDstInfo(CDataStream& stream, CHMIPane* parent);
    using CHMIPaneRect::WriteRecord;

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void DrawSubLabel(CHMIGraphPort& /*port*/) {}
    virtual void DrawUnitLabel(CHMIGraphPort& /*port*/, const SRect16& /*box*/) {}
    [[nodiscard]] virtual bool IsSecondOutput() = 0;
    virtual void Bind() {}
};

class CLCDPaneSelDstInfoFx : public CLCDPaneSelDstInfo, public CTargetFxListener {
public:
    CLCDPaneSelDstInfoFx(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelDstInfoFx>(stream, parent);
    }
    void DrawSubLabel(CHMIGraphPort& port) override;
    void DrawUnitLabel(CHMIGraphPort& port, const SRect16& box) override;
    [[nodiscard]] bool IsSecondOutput() override;
    void Bind() override;
    void OnRackTargetChanged() override;

private:
    CPrmListenerName m_name;
};

// A channel radio of the popup: pressed, it asks its control's lock first.
class CLCDCrsRadioSelDst : public CLCDCrsRadioChNameBox {
public:
    using CLCDCrsRadioChNameBox::CLCDCrsRadioChNameBox;
    [[nodiscard]] bool Press() override;
};

// Its control mirrors the channel's input patch; the radio is lit while the
// channel takes the popup's port.
class CLCDCrsRadioSelDstWC : public CLCDCrsRadioSelDst, public CPrmListener {
public:
    // Record: the channel radio's, then the input patch address.
    CLCDCrsRadioSelDstWC(CDataStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            std::int8_t ownValue, std::int8_t kind, std::int8_t index, prm::Address patch);

    // Unpatches a fed channel, patches a free one, asks before taking another's.
    [[nodiscard]] bool Press() override;
    void OnValueChanged() override { OnPatchChanged(); }
    void OnPatchChanged();

private:
    // The control mirrors the channel's input patch.
    void TakePatch();
    void TakePort(std::int32_t port);
};

class CLCDCrsRadioSelDstFx : public CLCDCrsRadioSelDstWC, public CTargetFxListener {
public:
    CLCDCrsRadioSelDstFx(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsRadioSelDstFx>(stream, parent);
    }
    // The radio's value follows the selected output's port.
    void OnRackTargetChanged() override;
};

// ASSIGN of the confirmation: argument n << 16 | P; closes the confirmation,
// then writes P into CH n+1's input patch.
bool AssignPortAfterConfirm(std::intptr_t argument, CHMIFKeyCmdr* commander);
