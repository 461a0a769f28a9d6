/*
 * Builds parameter blocks from their records. Each block reads a first layout and then either a
 * draw script or a second layout. ReadProperties stores the mode its subclass's GetMode reports
 * and rebuilds the children. Refresh recomputes the mode and rebuilds only when it differs, so the
 * target-channel, centre-bus and control listeners can call it on every notification. The layout
 * and script getters read the stored mode, not the live condition. The WriteRecord overloads write
 * fields in the order the constructors read them.
 */
#include "console/lcd/CLCDPanePrmBlk.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFrameDraw.h"
#include "console/lcd/CLCDPaneWinClose.h"

// ---- CLCDPanePrmBlk -----------------------------------------------------------------

CLCDPanePrmBlk::CLCDPanePrmBlk(CDataStream& stream, CHMIPane* parent, ESecond second)
    : CHMIPaneRect(stream, parent), m_first(HMIReadRef<const CHMILayout>(stream))
{
    // Only one of the two fields is filled; the other stays null, so a block with a draw script
    // has no second layout, and the reverse.
    if (second == ESecond::kDrawScript) {
        m_script = HMIReadRef<const SHMIDrawScript>(stream);
    } else {
        m_secondLayout = HMIReadRef<const CHMILayout>(stream);
    }
}

void CLCDPanePrmBlk::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                 std::int16_t height, const CHMILayout* layout, const SHMIDrawScript* script)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    // The constructor reads in this order: the rect record, the first layout reference, then the
    // script reference.
    builder.Ref(layout).Ref(script);
}

void CLCDPanePrmBlk::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                 std::int16_t height, const CHMILayout* first, const CHMILayout* second)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    // The second layout goes in the slot a draw script takes in the other overload, so the block
    // that reads it must be built with ESecond::kLayout.
    builder.Ref(first).Ref(second);
}

void CLCDPanePrmBlk::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneRect::ReadProperties(stream);
    // The mode is stored before the rebuild so the getters that read m_mode already answer for the
    // new mode.
    m_mode = GetMode();
    RebuildChildren();
}

void CLCDPanePrmBlk::RebuildChildren()
{
    // Every entry, the F-key commander and handler included: what the
    // children build must not become the enclosing stream's current object.
    const CHMIBuildContextScope nested;
    Rebuild();
}

const CHMILayout* CLCDPanePrmBlk::GetLayoutScript() const
{
    // Any nonzero mode selects the first layout; mode 0 selects no layout.
    return m_mode != 0 ? m_first : nullptr;
}

const CHMILayout* CLCDPanePrmBlk::LayoutOfTwoModes() const
{
    switch (m_mode) {
    case 1:
        return m_first;
    case 2:
        return m_secondLayout;
    // For example, a toggle control between the ends of its range gives mode 0 and so no children.
    default:
        return nullptr;
    }
}

const SHMIDrawScript* CLCDPanePrmBlk::GetDrawScript() const
{
    // In mode 0 there is no script, so DrawSelf draws nothing.
    return m_mode != 0 ? m_script : nullptr;
}

void CLCDPanePrmBlk::DrawSelf(CHMIGraphPort& port)
{
    if (const SHMIDrawScript* script = GetDrawScript(); script != nullptr) {
        RunHMIDrawScript(*script, port);
    }
}

void CLCDPanePrmBlk::Refresh()
{
    const std::int32_t mode = GetMode();
    // An unchanged mode keeps the existing children, so repeated notifications cost nothing and
    // lose no child state.
    if (mode == m_mode) {
        return;
    }
    // Stored before the rebuild, as in ReadProperties.
    m_mode = mode;
    RebuildChildren();
}

// ---- channel blocks -------------------------------------------------------------------

CLCDPanePrmBlkChPrm::CLCDPanePrmBlkChPrm(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlkChPrm(stream, parent, GetHMITargetChServer())
{
}

// The base reads the rect and both references first. The kind mask follows them in the record,
// matching WriteRecord.
CLCDPanePrmBlkChPrm::CLCDPanePrmBlkChPrm(CDataStream& stream, CHMIPane* parent, CTargetChServer* server)
    : CLCDPanePrmBlk(stream, parent), CTargetChListener(server), m_mask(HMIReadU32(stream))
{
}

void CLCDPanePrmBlkChPrm::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                      std::int16_t height, const CHMILayout* layout, const SHMIDrawScript* script,
                                      std::uint32_t kindMask)
{
    CLCDPanePrmBlk::WriteRecord(builder, x, y, width, height, layout, script);
    builder.U32(kindMask);
}

std::int32_t CLCDPanePrmBlkChPrm::GetMode()
{
    const CTargetChServer* server = GetServer();
    // With no server the mode is 0. Example: kind flags 0x06 and mask 0x04 share a bit and give
    // mode 1; mask 0x01 gives 0.
    return server != nullptr && (server->GetKindFlags() & m_mask) != 0 ? 1 : 0;
}

CLCDPanePrmBlkSelCh::CLCDPanePrmBlkSelCh(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlkChPrm(stream, parent, GetHMISelectedChServer())
{
}

namespace {

const CLCDFrameDraw* SharedBlueB()
{
    // When the shared draw objects are absent this returns null, and the block then draws no
    // frame.
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    return objects != nullptr ? &objects->frameDrawers.blueB : nullptr;
}

} // namespace

CLCDPanePrmBlkSelChF::CLCDPanePrmBlkSelChF(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlkSelChF(stream, parent, SharedBlueB())
{
}

CLCDPanePrmBlkSelChF::CLCDPanePrmBlkSelChF(CDataStream& stream, CHMIPane* parent, const CLCDFrameDraw* frame)
    : CLCDPanePrmBlkSelCh(stream, parent), m_frame(frame)
{
}

void CLCDPanePrmBlkSelChF::DrawFrame(CHMIGraphPort& port)
{
    if (m_frame != nullptr) {
        m_frame->Draw(port, GetSizeRect());
    }
}

void CLCDPanePrmBlkSelChF::DrawSelf(CHMIGraphPort& port)
{
    DrawFrame(port);
    // The frame is drawn first, so the draw script paints over it.
    CLCDPanePrmBlkSelCh::DrawSelf(port);
}

void CLCDPanePrmBlkSelChF::EraseBeforeRebuild()
{
    CHMIGraphPort* port = GetGraphPort();
    if (port == nullptr) {
        return;
    }
    // Fills the whole pane in its back colour and redraws the frame, so only the frame remains.
    // Without a port nothing is erased.
    port->SetPenColor(GetBackColor());
    port->FillRect(GetSizeRect());
    DrawFrame(*port);
}

// ---- CLCDPanePrmBlkUseCenterBus -----------------------------------------------------

CLCDPanePrmBlkUseCenterBus::CLCDPanePrmBlkUseCenterBus(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent, ESecond::kLayout)
{
    (void)BindAddress(kCenterBusUse);
}

const CHMILayout* CLCDPanePrmBlkUseCenterBus::GetLayoutScript() const
{
    // Mode 1 selects the first layout; any other stored mode, including 0 when the setting is off,
    // selects the second.
    return GetStoredMode() == 1 ? GetFirstLayout() : GetSecondLayout();
}

void CLCDPanePrmBlkUseCenterBus::OnValueChanged()
{
    // The base handler runs before Refresh, and Refresh reads GetCache through GetMode.
    CPrmListenerSys::OnValueChanged();
    Refresh();
}

// ---- CLCDPaneToggleCtrlPrmBlk -------------------------------------------------------

CLCDPaneToggleCtrlPrmBlk::CLCDPaneToggleCtrlPrmBlk(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent, ESecond::kLayout), CHMICtrlHolder(stream)
{
    HMIBuildContext().pane = this;
}

void CLCDPaneToggleCtrlPrmBlk::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                           std::int16_t width, std::int16_t height, const CHMILayout* first,
                                           const CHMILayout* second, CHMIControl::Factory factory)
{
    CLCDPanePrmBlk::WriteRecord(builder, x, y, width, height, first, second);
    // The holder's control record follows the rect and the two layout references.
    CHMICtrlHolder::WriteHolderRecord(builder, factory);
}

std::int32_t CLCDPaneToggleCtrlPrmBlk::GetMode()
{
    CHMIControl* control = GetControl();
    if (control == nullptr) {
        return 0;
    }
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    control->GetStepRange(lo, hi);
    const std::int32_t v = GetValueIndex();
    // If lo equals hi, the low end wins. Example: with a range of 0 to 3, value 0 gives mode 1,
    // value 3 gives mode 2, and 1 or 2 give mode 0.
    if (v == lo) {
        return 1;
    }
    return v == hi ? 2 : 0;
}

const CHMILayout* CLCDPaneToggleCtrlPrmBlk::GetLayoutScript() const { return LayoutOfTwoModes(); }

void CLCDPaneToggleCtrlPrmBlk::OnChanged(std::int32_t index)
{
    // The holder handles the change first; then the mode is recomputed from the control's current
    // value index.
    CHMICtrlHolder::OnChanged(index);
    CLCDPanePrmBlk::Refresh();
}
