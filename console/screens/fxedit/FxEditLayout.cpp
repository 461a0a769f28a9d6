// FX EDIT's streams: the window with its soft keys, the header (the rack
// strip of the selected unit over the page area) and the generic pages of
// twelve dial cells per type.

#include "console/screens/fxedit/FxEditScreens.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/params/FxTypeTable.h"
#include "console/screens/fxedit/FxEdit.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/screens/rack/CUICtrlPrmRack.h"
#include "console/screens/rack/RackScreens.h"
#include "console/surface/CUIActionKeyHandler.h"
#include "console/surface/CUIUserBtnServices.h"

#include <algorithm>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// The width of the window body, header rule, page area and page background.
constexpr S kWidth = 702;
// The page area is placed at y 91, so its 236 rows end at 327, the body's bottom.
constexpr S kPageHeight = 236;
constexpr S kHeaderLine = 90;
// Group 2 holds the effect's parameters; cells bind index i within it.
constexpr int kParamGroup = 2;

// A control of the selected unit on (group, index) with the unit's lock.
void SelFxControl(CHMILayoutBuilder& b, int index)
{
    // Writes a group-2 control record, then binds it to parameter `index` of the selected unit.
    CUICtrlPrmS::WriteRecord(b, kParamGroup);
    WriteBindFxPrmIndex(b, static_cast<S>(index));
}

} // namespace

// The scripts are written first, because the generic pages and the header embed m_pageBack and
// m_headerBack. The layouts follow, then the 388..391 key handler, and finally the opener and page
// server are installed for the user keys.
CFxEditScreens::CFxEditScreens() : CurrentInstance(this)
{
    WriteScripts();
    for (int type = 0; type < fx_edit::kTypes; ++type) {
        WriteGenericPage(m_generic[static_cast<std::size_t>(type)], type);
    }
    // Type -1 gives zero cells, so the empty page holds only the background.
    WriteGenericPage(m_empty, -1);
    WriteHeader();
    WriteWindow();
    m_keys = std::make_unique<CUIActionRangeKeyHandler>(fx_edit::kFirstKey, fx_edit::kLastKey, &FxEditKey);
    UserBtnServices().fxEdit = &m_opener;
    UserBtnServices().fxEditPage = &GetEditFxPageServer();
}

CFxEditScreens::~CFxEditScreens()
{
    // Each service entry is cleared only if it still points at this instance's objects.
    if (UserBtnServices().fxEdit == &m_opener) UserBtnServices().fxEdit = nullptr;
    if (UserBtnServices().fxEditPage == &GetEditFxPageServer()) UserBtnServices().fxEditPage = nullptr;
}

const CHMILayout* CFxEditScreens::GetGenericPage(int type) const noexcept
{
    // A type outside 0..18 gets the background-only page.
    return type >= 0 && type < fx_edit::kTypes ? &m_generic[static_cast<std::size_t>(type)] : &m_empty;
}

void CFxEditScreens::WriteScripts()
{
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    {
        CHMIDrawScriptBuilder d;
        // The fill is inset by one pixel so the frame drawn over the full rectangle keeps its
        // border.
        d.FillIn(U8{kLCDColorEditBack}, SRect16{1, 1, kWidth - 1, kPageHeight - 1});
        if (objects != nullptr) d.FrameDraw(&objects->frameDrawers.blueB, SRect16{0, 0, kWidth, kPageHeight});
        d.End();
        d.BuildInto(m_pageBack);
    }
    {
        CHMIDrawScriptBuilder d;
        d.HLineIn(kLCDColorLine, 0, kHeaderLine, kWidth).End();
        d.BuildInto(m_headerBack);
    }
}

void CFxEditScreens::WriteWindow()
{
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupEditFx>(S{-1}, S{-1}, S{-1}, S{381}, "FX EDIT", static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    b.Add<CUIWindowStateHolder>(&m_state);
    // The body pane gets no fixed layout; its GetLayoutScript supplies the header at run time.
    b.Add<CLCDPanePrmBlkEditFx>(S{0}, S{0}, kWidth, S{327}, static_cast<const CHMILayout*>(nullptr),
                                static_cast<const SHMIDrawScript*>(nullptr));
    // Keys 0..6 get FX EDIT commanders with empty labels, which makes GetLabel compute each label.
    for (int k = 0; k <= fx_edit::kLibraryKey; ++k) {
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrEditFx>>(static_cast<U8>(k), "", &FxEditKeyAction, 0);
    }
    // Key 7 (F8) closes the window.
    b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    b.End().End();
    b.BuildInto(m_window);
}

void CFxEditScreens::WriteHeader()
{
    CHMILayoutBuilder b;
    // The header is a script pane holding the page area at y 91. The rack strip is included after
    // it only when rack screens exist.
    b.Add<CHMIPaneScript>(S{0}, S{0}, m_headerBack.Script()).Children();
    b.Add<CLCDPanePrmBlkEditFxPrms>(S{0}, S{91}, kWidth, kPageHeight, static_cast<const CHMILayout*>(nullptr),
                                    static_cast<const SHMIDrawScript*>(nullptr));
    b.End();
    if (const CRackScreens* rack = CRackScreens::Get(); rack != nullptr) {
        b.Include(rack->GetFxStripLayout());
    }
    b.End();
    b.BuildInto(m_header);
}

void CFxEditScreens::WriteGenericPage(CHMILayout& layout, int type)
{
    CHMILayoutBuilder b;
    b.Add<CHMIPaneScript>(S{0}, S{0}, m_pageBack.Script());
    // The cell count is min(12, the type's parameter count); a type with 8 parameters gets 8
    // cells.
    const int count = type >= 0 && type < fx_edit::kTypes ? std::min(kGenericCells, FxTypeParamCount(type)) : 0;
    for (int i = 0; i < count; ++i) {
        // Cells form a 4-wide grid with x = 50 + 155 * (i % 4) and y = 27 + 70 * (i / 4). Cell 11
        // sits at (515, 167) and ends at row 209, inside the 236-row page.
        b.Add<CLCDPaneRackEditFx>(static_cast<S>(50 + 155 * (i % 4)), static_cast<S>(27 + 70 * (i / 4)),
                                  static_cast<std::uint16_t>(i))
            .Children();
        // Each cell holds a dial at (5, 6) with control id i and a wide value box at (35, 6). Both
        // are bound to parameter i under the effect source lock.
        b.Element(&CLCDCrsDialSP::Create);
        CHMIPaneCtrlHolder::WriteRecord(b, S{5}, S{6}, &CUICtrlPrmSelFx::Create);
        SelFxControl(b, i);
        b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&FxSourceLock()));
        b.Add<LayoutCmdCursorMarginPreset>(lcd_cursor::kDialMarginPreset);
        b.Add<SetCtrlIdCmd>(static_cast<S>(i));
        b.Element(&CLCDPaneVBoxEditFxWide::Create);
        CLCDPaneValueBox::WriteRecord(b, S{35}, S{6}, &CUICtrlPrmSelFx::Create);
        CUICtrlPrmS::WriteRecord(b, kParamGroup);
        CLCDPaneValueBox::WriteLabels(b, nullptr, nullptr);
        WriteFxWideBoxPrm(b, static_cast<std::uint16_t>(i));
        WriteBindFxPrmIndex(b, static_cast<S>(i));
        b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&FxSourceLock()));
        b.End();
    }
    b.End();
    b.BuildInto(layout);
}
