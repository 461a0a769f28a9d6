#pragma once

// The value boxes of the effect pages. Each takes its caption and its text
// from the record of one algorithm parameter of the selected effect unit,
// through a formatter of its own bound to that record, and remembers the
// unit's effect type from when it was built: once the type changed, its page
// is about to be replaced and the box draws nothing.

#include "console/fx/CUIValueFormatterFxPrmInfo.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/screens/fxedit/FxEditPages.h"

#include <cstdint>

class CHMILayoutBuilder;

// The effect part shared by the boxes: Box is the toolkit's value box the
// effect box is made of.
template <class Box>
class CLCDPaneVBoxFxOf : public Box {
public:
    CLCDPaneVBoxFxOf(CDataStream& stream, CHMIPane* parent);

    // The record of parameter n of unit u: its name becomes the caption and
    // the box formats through it. Without a record the box keeps its caption
    // and shows the text it showed before.
    virtual void SetPrmInfo(int unit, int n);
    // Nothing once the unit's type differs from the one the box was built for.
    void DrawSelf(CHMIGraphPort& port) override;

    [[nodiscard]] const CUIValueFormatterFxPrmInfo& GetFxFormatter() const noexcept { return m_fxFormatter; }
    [[nodiscard]] int GetBuiltType() const noexcept { return m_type; }

private:
    CUIValueFormatterFxPrmInfo m_fxFormatter;
    int m_type;
};

// The base box with the effect formatter (56 x 30; the caption stands above,
// over the dial that edits the same parameter).
class CLCDPaneVBoxEditFx : public CLCDPaneVBoxFxOf<CLCDPaneValueBoxDSV> {
public:
    static constexpr std::int16_t kWidth = 56;
    static constexpr std::int16_t kHeight = 30;

    CLCDPaneVBoxEditFx(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneVBoxEditFx>(stream, parent);
    }
};

// The box of parameter n (a 16-bit field after the value box's record).
class CLCDPaneVBoxEditFxWS : public CLCDPaneVBoxEditFx {
public:
    CLCDPaneVBoxEditFxWS(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneVBoxEditFxWS>(stream, parent);
    }
    // The field after the value box's record (position, control, caption, formatter).
    static void WriteIndex(CHMILayoutBuilder& builder, std::uint16_t n);

    // The record of the selected unit's parameter n first, then the layout.
    void ReadProperties(CHMIPaneStream& stream) override;

    [[nodiscard]] int GetIndex() const noexcept { return m_index; }

private:
    std::uint16_t m_index;
};

// The wide kind (80 x 30): the framed box of the wide pages, its value area
// narrowed to the widest text and centred.
class CLCDPaneVBoxEditFxWideWS : public CLCDPaneVBoxEditFxWS {
public:
    static constexpr std::int16_t kWideWidth = 80;

    CLCDPaneVBoxEditFxWideWS(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneVBoxEditFxWideWS>(stream, parent);
    }
    // The wide frame (its one-context form inside a one-context owner).
    [[nodiscard]] const CLCDFrameDraw* GetFrameDrawer() override;
    void LayoutFields() override;
    // Framed like the plain value box, not on the base's picture.
    void DrawSelf(CHMIGraphPort& port) override;

protected:
    void LayoutOnRead() override;
};

// The attack time: the record's table entry of the value, in tenths of a
// millisecond, through the shared millisecond formatter (one decimal below
// 100 ms, whole milliseconds from there).
class CLCDPaneVBoxEditFxAtkTime : public CLCDPaneVBoxEditFxWS {
public:
    using CLCDPaneVBoxEditFxWS::CLCDPaneVBoxEditFxWS;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneVBoxEditFxAtkTime>(stream, parent);
    }
    void SetPrmInfo(int unit, int n) override;
    [[nodiscard]] std::int32_t GetShownValue() override;
};

// The generic page's box (78 x 30): its cell gives it the parameter in code,
// after it is built (see WriteFxWideBoxPrm).
class CLCDPaneVBoxEditFxWide : public CLCDPaneVBoxFxOf<CLCDPaneValueBox> {
public:
    static constexpr std::int16_t kWidth = 78;
    static constexpr std::int16_t kHeight = 30;

    CLCDPaneVBoxEditFxWide(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneVBoxEditFxWide>(stream, parent);
    }
};

// Stream routine: reads a 16-bit parameter index and gives the wide box built
// last the selected unit's record of it; the writer writes the call.
void ApplyFxWideBoxPrm(CHMIPaneStream& stream, CHMIPane* parent);
void WriteFxWideBoxPrm(CHMILayoutBuilder& builder, std::uint16_t n);

// The focusable square box of parameter n (a 16-bit field after the square
// box's record): the record's text only.
class CLCDCrsVBoxSqrEditFx : public CLCDPaneVBoxFxOf<CLCDCrsValueBoxSqr> {
public:
    CLCDCrsVBoxSqrEditFx(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsVBoxSqrEditFx>(stream, parent);
    }
    static void WriteIndex(CHMILayoutBuilder& builder, std::uint16_t n);

    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] int GetIndex() const noexcept { return m_index; }

private:
    std::uint16_t m_index;
};
