#pragma once

// A matrix's output page shows what flows into it: one holder per AUX and
// MAIN bus, each with the send level of that bus into the selected matrix.
// The holders follow the selected matrix; their controls carry the source
// bus's own edit lock.

#include "console/lcd/CUICtrlPrmTargetCh.h"
#include "console/params/CTargetChServer.h"
#include "console/screens/channel/ChEditSends.h"
#include "console/screens/chdisplay/ChDisplay.h"

#include <cstdint>

class CLCDCrsVBarSendH;

namespace ch_disp {
inline constexpr std::int16_t kFromHolderId = 5002;
inline constexpr std::int16_t kFromHolderWidth = 78;
inline constexpr std::int16_t kFromRowHeight = 41;
inline constexpr std::int16_t kFromRowPitch = 42;
} // namespace ch_disp

// The matrix a source bus sends to: the selected matrix, its even partner
// while that pair is linked; 0 when no matrix is selected.
[[nodiscard]] int ChDispSelectedMatrix(bool lead);

// One source bus of the selected matrix, 78 x 41, pane id 5002.
// Record: position, source kind (u8), source index (u8).
class CChDispPaneMtxFromHolder : public CHMIPane, public CTargetChListener {
public:
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t kind,
                            std::uint8_t index);

    // Builds the layout with the source index as the second bus, then binds the send bar.
    void ReadProperties(CHMIPaneStream& stream) override;
    void OnTargetChanged() override { BindSendBar(); }
    void OnTargetKindChanged() override { BindSendBar(); }
    void OnTargetLinkChanged() override { BindSendBar(); }

    [[nodiscard]] CTargetChServer& GetSource() noexcept { return m_source; }
    [[nodiscard]] CLCDCrsVBarSendH* GetSendBar() const noexcept { return m_bar; }

protected:
    CChDispPaneMtxFromHolder(CDataStream& stream, CHMIPane* parent, const CHMILayout* layout);

private:
    // The bar's on and point listeners: parameters 84 and 85 of the source bus.
    void BindSendBar();

    const CHMILayout* m_layout;
    CTargetChServer m_source;
    CLCDCrsVBarSendH* m_bar = nullptr;
};

class CChDispPaneFromAuxHolder : public CChDispPaneMtxFromHolder {
public:
    CChDispPaneFromAuxHolder(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneFromAuxHolder>(stream, parent);
    }
};

// Its sub-display reads "MAIN L/R" or "MAIN C" and "FROM" without a number.
class CChDispPaneFromMainHolder : public CChDispPaneMtxFromHolder {
public:
    CChDispPaneFromMainHolder(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneFromMainHolder>(stream, parent);
    }
    void ReadProperties(CHMIPaneStream& stream) override;
};

// The send level of the enclosing holder's source bus into the selected
// matrix. Record: parameter (u8), sub-index (u8, replaced by the matrix).
class CChDispCtrlPrmMtxFrom : public CUICtrlPrmTargetCh, public CTargetChListener {
public:
    static constexpr std::uint8_t kChannelGroup = 10;
    static constexpr std::uint8_t kBusGroup = 8;

    CChDispCtrlPrmMtxFrom(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t param);

    void Rebind() override;
    void OnTargetChanged() override { Rebind(); }
    void OnTargetKindChanged() override { Rebind(); }
    void OnTargetLinkChanged() override { Rebind(); }

private:
    int m_matrix = -1;
};

// A FROM MAIN row: "L/R" or "C" where a bus row shows its number; never
// highlighted by the selected send bus. Record: the rect.
class CChDispPaneFromMainBG : public CChEditPaneMtxSendsBG {
public:
    CChDispPaneFromMainBG(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneFromMainBG>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    bool UpdateColours() override { return false; }
    [[nodiscard]] int SelectedBusIndex() const override { return -1; }
};

// The FROM AUX and FROM MAIN frames: children placed from (3, 17), a
// 42-pixel row grid split in two columns. Record: the titled frame's.
class CChDispPaneMtxFromFrm : public CChDispPaneSendsFrm {
public:
    using CChDispPaneSendsFrm::CChDispPaneSendsFrm;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneMtxFromFrm>(stream, parent);
    }
    // Children are placed from (3, 17), inside the borders below the title.
    [[nodiscard]] SRect16 GetClientRect() const override;
    void DrawSelf(CHMIGraphPort& port) override;
};
