#pragma once

// What every screen that shows the sends of the selected channel shares: the
// holder that builds the block(s) of one bus pair (two blocks while the pair
// is unlinked, one while it is stereo-linked) and binds them to the selected
// channel's sends, the background of a bus block, the send controls whose
// sub-index is the bus being built, the send-pan controls that follow the
// channel pan, and the sub-display drawers of sends.

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CTargetChServer.h"
#include "console/params/CUICenterBus.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CLCDSubDispDrawSelCh.h"
#include "console/surface/CUICtrlPrmSelCh.h"
#include "console/surface/CUISelectedAux.h"

#include <cstdint>
#include <string>

namespace ch_sends {
inline constexpr int kAuxCount = 8;
inline constexpr int kMtxCount = 4;
inline constexpr std::int32_t kUnity = 0;
inline constexpr std::int32_t kPrePoint = 1;
inline constexpr std::int32_t kPostPoint = 3;
} // namespace ch_sends

// The bus being built and the second bus: written by a holder just before it
// builds each block, read only by the constructors and bind operations of
// the objects built inside it.
[[nodiscard]] std::int8_t& SendCurrentBus() noexcept;
[[nodiscard]] std::int8_t& SendSecondBus() noexcept;
inline void SetSendBuildBuses(int current, int second) noexcept
{
    SendCurrentBus() = static_cast<std::int8_t>(current);
    SendSecondBus() = static_cast<std::int8_t>(second);
}

class CLCDCrsVBarSendH;
// The first send bar below a pane (the pane itself included), or null.
[[nodiscard]] CLCDCrsVBarSendH* FindSendBar(CHMIPane& pane);

// The stereo link of the pair an AUX (or MTX) belongs to: parameter 3 of the even bus.
[[nodiscard]] prm::Address AuxPairLinkAddress(int bus) noexcept;
[[nodiscard]] prm::Address MtxPairLinkAddress(int bus) noexcept;
// The even bus of a linked pair, else the bus (current store).
[[nodiscard]] int SendLeadBus(int kind, int bus);

// A send parameter of the selected channel whose sub-index is the bus being built.
class CUICtrlPrmSelChAux : public CUICtrlPrmSelCh {
public:
    CUICtrlPrmSelChAux(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// The send pan of the bus being built. While the selected channel is an input
// channel whose pan-follow parameter reads on, it edits the channel's own pan
// instead. Record: the pan parameter number.
class CUICtrlPrmSelChSendPan : public CUICtrlPrmSelCh, public CTargetChListener {
public:
    void BindPrm(std::int32_t number, std::int32_t sub) override;
    void OnTargetChanged() override { Rebind(); }
    void OnTargetKindChanged() override { Rebind(); }

    [[nodiscard]] int GetBus() const noexcept { return m_bus; }
    [[nodiscard]] bool FollowsChannelPan() const;

protected:
    CUICtrlPrmSelChSendPan(CDataStream& stream, CHMICtrlHolder* holder, int followPrm);

private:
    class CFollow : public CPrmListener {
    public:
        explicit CFollow(CUICtrlPrmSelChSendPan& owner) noexcept : m_owner(owner) {}
        void OnValueChanged() override { m_owner.Rebind(); }

    private:
        CUICtrlPrmSelChSendPan& m_owner;
    };

    int m_bus;
    int m_pan;
    CFollow m_follow{*this};
};

class CUICtrlPrmSelChAuxPan : public CUICtrlPrmSelChSendPan {
public:
    CUICtrlPrmSelChAuxPan(CDataStream& stream, CHMICtrlHolder* holder)
        : CUICtrlPrmSelChSendPan(stream, holder, prm::kAuxSendPanLink)
    {
    }
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

class CUICtrlPrmSelChMtxPan : public CUICtrlPrmSelChSendPan {
public:
    CUICtrlPrmSelChMtxPan(CDataStream& stream, CHMICtrlHolder* holder)
        : CUICtrlPrmSelChSendPan(stream, holder, prm::kMtxSendPanLink)
    {
    }
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// The block(s) of one bus pair. Record: the selected-channel block's
// (position, size, no layout, no script, kind mask), then the pair's even
// bus (u8, 0-based). State 1: a block per bus; state 2: the pair block.
class CChEditPaneBusSendHolder : public CLCDPanePrmBlkSelCh, public CPrmListener {
public:
    enum EState : std::int32_t { kUnlinked = 1, kLinked = 2 };

    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t bus);

    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] std::int32_t GetMode() override { return GetState(); }
    // Rebuilds when the state changed, then binds the blocks again.
    void Refresh() override;
    bool BuildFromLayoutScript() override;
    void OnValueChanged() override { Refresh(); }

    // ---- virtual operations, in their fixed order ----------------------------------
    [[nodiscard]] virtual std::int32_t GetState() { return GetCache() != 0 ? kLinked : kUnlinked; }
    // Builds the block of a bus at position 0 (upper) or 1 (lower).
    virtual CHMIPane* BuildBusBlock(int bus, int position) = 0;
    // What a linked pair shows above its block.
    virtual void PreparePairBlock(int bus) = 0;
    // Binds each block's send bar to the on switch and send point of its bus.
    virtual void Rebind();

    [[nodiscard]] int GetBus() const noexcept { return m_bus; }
    [[nodiscard]] CHMIPane* GetBlock(int i) const noexcept { return i == 0 ? m_block1 : m_block2; }

protected:
    CChEditPaneBusSendHolder(CDataStream& stream, CHMIPane* parent, int onPrm, int pointPrm);
    // Builds a layout as children of the holder; the first pane it built.
    CHMIPane* BuildChildLayout(const CHMILayout* layout);

private:
    void BindBlock(CHMIPane* block, int bus);

    int m_bus;
    int m_onPrm;
    int m_pointPrm;
    CHMIPane* m_block1 = nullptr;
    CHMIPane* m_block2 = nullptr;
};

class CChEditPaneAuxSendHolder : public CChEditPaneBusSendHolder, public CUICenterBusListener {
public:
    void OnCenterBusChanged() override { Refresh(); }

protected:
    CChEditPaneAuxSendHolder(CDataStream& stream, CHMIPane* parent);
};

class CChEditPaneMtxSendHolder : public CChEditPaneBusSendHolder {
protected:
    CChEditPaneMtxSendHolder(CDataStream& stream, CHMIPane* parent);
};

// The background of one bus block: filled with its back colour; it follows
// the selected send bus through its colours. Record: the rect.
class CChEditPaneBusSendsBG : public CHMIPaneRect, public CUISelAuxListener {
public:
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return m_back; }
    void OnSelAuxChanged() override;

    // ---- virtual operations, in their fixed order ----------------------------------
    // Pen 34, back the target; true when the back colour changed.
    virtual bool UpdateColours();
    [[nodiscard]] virtual int SelectedBusIndex() const { return -1; }

    [[nodiscard]] int GetBus() const noexcept { return m_name.GetIndex(); }
    [[nodiscard]] const CPrmListenerChName& GetName() const noexcept { return m_name; }
    [[nodiscard]] std::uint8_t GetPen() const noexcept { return m_pen; }

protected:
    CChEditPaneBusSendsBG(CDataStream& stream, CHMIPane* parent, int kind);
    // Moves the name to bus + row (the label rows of a holder).
    void AddRow(int row);
    // Names another strip than the bus being built.
    void SetNameTarget(int kind, int index) { (void)m_name.SetTarget(kind, index); }
    void SetTargetBack(std::uint8_t back) noexcept { m_targetBack = back; }
    void SetColours(std::uint8_t pen, std::uint8_t back) noexcept
    {
        m_pen = pen;
        m_back = back;
    }

private:
    std::uint8_t m_pen = kLCDColorText;
    std::uint8_t m_back = kLCDColorStripBack;
    std::uint8_t m_targetBack = kLCDColorStripBack;
    CPrmListenerChName m_name{this};
};

class CChEditPaneAuxSendsBG : public CChEditPaneBusSendsBG {
public:
    [[nodiscard]] int SelectedBusIndex() const override;

protected:
    CChEditPaneAuxSendsBG(CDataStream& stream, CHMIPane* parent) : CChEditPaneBusSendsBG(stream, parent, CTargetCh::kAux)
    {
    }
};

class CChEditPaneMtxSendsBG : public CChEditPaneBusSendsBG {
public:
    [[nodiscard]] int SelectedBusIndex() const override;

protected:
    CChEditPaneMtxSendsBG(CDataStream& stream, CHMIPane* parent) : CChEditPaneBusSendsBG(stream, parent, CTargetCh::kMtx)
    {
    }
};

// Sub-display drawers of sends: the selected channel, the bus label and
// number, then the parameter's name as the caption.
class CChEditSubDispDrawBus : public CLCDSubDispDrawSelCh {
public:
    void DrawName(CHMIGraphPort& port) override;
    // "CH5 AUX3 LEVEL": what DrawName draws.
    [[nodiscard]] std::string GetNameText() const;

    [[nodiscard]] int GetBus() const noexcept { return m_bus; }
    // -1: the label without a number.
    void SetBus(int bus) noexcept { m_bus = static_cast<std::int8_t>(bus); }

protected:
    CChEditSubDispDrawBus(int bus, const char* label) noexcept : m_bus(static_cast<std::int8_t>(bus)), m_label(label) {}

private:
    std::int8_t m_bus;
    const char* m_label;
};

class CChEditSubDispDrawAux : public CChEditSubDispDrawBus {
public:
    CChEditSubDispDrawAux() noexcept : CChEditSubDispDrawBus(SendCurrentBus(), "AUX") {}
    static CLCDCursorAttachment* Make();
};

class CChEditSubDispDrawMtx : public CChEditSubDispDrawBus {
public:
    CChEditSubDispDrawMtx() noexcept : CChEditSubDispDrawBus(SendCurrentBus(), "MTX") {}
    static CLCDCursorAttachment* Make();
};

class CChEditSubDispDrawMtxFrom : public CChEditSubDispDrawBus {
public:
    CChEditSubDispDrawMtxFrom() noexcept : CChEditSubDispDrawBus(SendSecondBus(), "FROM") {}
    static CLCDCursorAttachment* Make();
};
