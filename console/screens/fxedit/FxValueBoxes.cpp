/*
 * Effect value boxes built from a layout stream. The template wraps a toolkit value box:
 * SetPrmInfo binds it to one parameter record of the selected unit through a formatter the box
 * owns, and drawing stops once the selected effect type differs from the type captured at
 * construction. The indexed kinds read a 16-bit index right after their base record, which the
 * matching WriteIndex writes. They apply that index in ReadProperties before the base reads its
 * properties, so the caption and formatter are set before layout. The generic wide box gets its
 * index later, from a stream call routine that finds it through the build context.
 */
#include "console/screens/fxedit/FxValueBoxes.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/params/FxTypeTable.h"

// ---- the effect part ---------------------------------------------------------------------------

template <class Box>
CLCDPaneVBoxFxOf<Box>::CLCDPaneVBoxFxOf(CDataStream& stream, CHMIPane* parent)
    : Box(stream, parent), m_type(SelectedFxType())
{}

template <class Box>
void CLCDPaneVBoxFxOf<Box>::SetPrmInfo(int unit, int n)
{
    // A null record leaves the caption, the formatter and the layout untouched.
    const SFxPrmInfo* record = FxUnitParamRecord(unit, n);
    if (record == nullptr) {
        return;
    }
    this->SetCaption(record->name);
    // The formatter is a member, so the pointer handed to SetFormatter stays valid for the box's
    // whole life.
    m_fxFormatter.SetPrmInfo(record);
    this->SetFormatter(&m_fxFormatter);
    this->LayoutOnRead(); // the value area fits the new texts
}

template <class Box>
void CLCDPaneVBoxFxOf<Box>::DrawSelf(CHMIGraphPort& port)
{
    // The type is compared on every draw, so a box whose effect changed stays blank until its page
    // is replaced.
    if (SelectedFxType() == m_type) {
        Box::DrawSelf(port);
    }
}

// Explicit instantiations for the three bases the header uses, since the template's definitions
// live only in this file.
template class CLCDPaneVBoxFxOf<CLCDPaneValueBoxDSV>;
template class CLCDPaneVBoxFxOf<CLCDPaneValueBox>;
template class CLCDPaneVBoxFxOf<CLCDCrsValueBoxSqr>;

// ---- the boxes of the pages --------------------------------------------------------------------

CLCDPaneVBoxEditFx::CLCDPaneVBoxEditFx(CDataStream& stream, CHMIPane* parent) : CLCDPaneVBoxFxOf(stream, parent)
{
    // Runs after the base has consumed its stream record, so this size replaces whatever that
    // record set.
    SetSize(kWidth, kHeight);
}

CLCDPaneVBoxEditFxWS::CLCDPaneVBoxEditFxWS(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneVBoxEditFx(stream, parent), m_index(static_cast<std::uint16_t>(HMIReadS16(stream)))
{
    HMIBuildContext().pane = this;
}

void CLCDPaneVBoxEditFxWS::WriteIndex(CHMILayoutBuilder& builder, std::uint16_t n)
{
    builder.S16(static_cast<std::int16_t>(n));
}

void CLCDPaneVBoxEditFxWS::ReadProperties(CHMIPaneStream& stream)
{
    // Runs before the base's ReadProperties, so the base lays out the new caption and texts.
    SetPrmInfo(SelectedFxUnit(), m_index);
    CLCDPaneVBoxEditFx::ReadProperties(stream);
}

CLCDPaneVBoxEditFxWideWS::CLCDPaneVBoxEditFxWideWS(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneVBoxEditFxWS(stream, parent)
{
    SetSize(kWideWidth, kHeight);
}

const CLCDFrameDraw* CLCDPaneVBoxEditFxWideWS::GetFrameDrawer() { return GetWideFrameDrawer(); }

void CLCDPaneVBoxEditFxWideWS::LayoutFields() { LayoutWideFields(); }

void CLCDPaneVBoxEditFxWideWS::LayoutOnRead() { LayoutWideOnRead(); }

void CLCDPaneVBoxEditFxWideWS::DrawSelf(CHMIGraphPort& port)
{
    // m_type is private to the template, so the captured type comes through GetBuiltType. The call
    // skips CLCDPaneValueBoxDSV's own DrawSelf.
    if (SelectedFxType() == GetBuiltType()) {
        CLCDPaneValueBox::DrawSelf(port);
    }
}

void CLCDPaneVBoxEditFxAtkTime::SetPrmInfo(int unit, int n)
{
    // The base call also binds the effect formatter to the record, which GetShownValue still reads
    // through GetFxFormatter after the swap below.
    CLCDPaneVBoxEditFxWS::SetPrmInfo(unit, n);
    SetFormatter(&UIValueFormatters().delayMs);
    // Lays out again because the millisecond formatter's texts differ in width.
    LayoutOnRead();
}

std::int32_t CLCDPaneVBoxEditFxAtkTime::GetShownValue()
{
    const std::int32_t v = CLCDPaneVBoxEditFxWS::GetShownValue();
    const SFxPrmInfo* record = GetFxFormatter().GetPrmInfo();
    // A missing record, a negative value or a value past the table returns the raw value. For
    // example, with a 10-entry table, 3 gives values[3] and 10 gives 10.
    if (record == nullptr || v < 0 || static_cast<std::size_t>(v) >= record->table.values.size()) {
        return v;
    }
    return record->table.values[static_cast<std::size_t>(v)];
}

CLCDPaneVBoxEditFxWide::CLCDPaneVBoxEditFxWide(CDataStream& stream, CHMIPane* parent) : CLCDPaneVBoxFxOf(stream, parent)
{
    SetSize(kWidth, kHeight);
}

void ApplyFxWideBoxPrm(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The index is read even when no box will take it, so the stream stays aligned for the next
    // command.
    const std::int16_t n = HMIReadS16(stream);
    if (auto* box = dynamic_cast<CLCDPaneVBoxEditFxWide*>(HMIBuildContext().pane);
        box != nullptr && !stream.IsFailure()) {
        box->SetPrmInfo(SelectedFxUnit(), n);
    }
}

void WriteFxWideBoxPrm(CHMILayoutBuilder& builder, std::uint16_t n)
{
    // The call command comes first, then its argument, in the order ApplyFxWideBoxPrm reads them.
    builder.Add<CallFunctionCmd>(&ApplyFxWideBoxPrm);
    builder.S16(static_cast<std::int16_t>(n));
}

CLCDCrsVBoxSqrEditFx::CLCDCrsVBoxSqrEditFx(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneVBoxFxOf(stream, parent), m_index(static_cast<std::uint16_t>(HMIReadS16(stream)))
{
    HMIBuildContext().pane = this;
}

void CLCDCrsVBoxSqrEditFx::WriteIndex(CHMILayoutBuilder& builder, std::uint16_t n)
{
    builder.S16(static_cast<std::int16_t>(n));
}

void CLCDCrsVBoxSqrEditFx::ReadProperties(CHMIPaneStream& stream)
{
    // Sets the record before the base reads its properties, as in the WS box.
    SetPrmInfo(SelectedFxUnit(), m_index);
    CLCDPaneVBoxFxOf::ReadProperties(stream);
}
