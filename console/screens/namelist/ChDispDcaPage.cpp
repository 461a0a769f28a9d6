/*
 * Builds CH DISPLAY's DCA page and installs its layout as the page that CH DISPLAY shows for a
 * DCA. The constructor builds the grid background script, then the framing script that embeds it,
 * then a layout stream of panes. That stream holds the DCA fader, the level box, SOLO, MUTE and
 * the name box, all acting on the selected channel, plus a grid of NAME LIST holders. The holders'
 * cells are replaced by membership cells. Each one binds to the selected DCA's membership flag for
 * its strip and binds again when the selection, its strip or its pair's link changes.
 */
#include "console/screens/namelist/ChDispDcaPage.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/chdisplay/ChDisplay.h"
#include "console/screens/groups/GroupScreens.h"
#include "console/surface/CUICtrlPrmSelCh.h"
#include "console/surface/CUISelectedCh.h"

#include <algorithm>
#include <string>

namespace {

using namespace dca_page;
using S = std::int16_t;


// A control record for the selected channel's parameter `param`, used by the SOLO and MUTE buttons
// so they write to whatever channel is selected.
SHMICtrlRecord SelCh(int param)
{
    return {&CUICtrlPrmSelCh::Create, [param](CHMILayoutBuilder& b) { CUICtrlPrmSelCh::WriteRecord(b, param); }};
}

// The grid's coordinates are relative to its own origin; the page script places it at (33, 7) with
// `SubAt`.
void WriteGridScript(CHMIDrawScriptData& script)
{
    CHMIDrawScriptBuilder b;
    b.FillIn(kLCDColorListBack, {2, 2, 576, 365});
    WriteNameListBars(b,
                      {{3, 3, 145, 19},     {3, 19, 5, 181},      {147, 3, 287, 19},    {145, 19, 147, 181},
                       {147, 101, 287, 119}, {3, 181, 289, 183},   {289, 3, 573, 183},   {3, 185, 573, 201},
                       {3, 201, 5, 363},    {145, 201, 147, 363}, {287, 201, 289, 363}, {429, 201, 431, 363},
                       {571, 201, 573, 363}, {3, 363, 573, 365}},
                      {{54, 6, "AUX"}, {81, 6, "1-8"}, {195, 6, "MTX"}, {222, 6, "1-4"}, {202, 105, "MAIN"},
                       {363, 68, "ASSIGNED CHANNELS"}, {321, 148, "Press [ENTER] to ASSIGN/CLEAR."},
                       {266, 188, "CH"}, {285, 188, "1-32"}});
    b.End();
    b.BuildInto(script);
}

// `grid` points into the page's own `m_grid`, so the embedded grid lives as long as this script.
void WritePageScript(CHMIDrawScriptData& script, const CLCDDrawObjects& objects, const SHMIDrawScript* grid)
{
    const SLCDFrameDrawers& frames = objects.frameDrawers;
    CHMIDrawScriptBuilder b;
    b.Pen(kLCDColorLine);
    b.FrameDraw(&frames.blueB, SRect16{609, 9, 686, 372});
    b.FrameDraw(&frames.blueS2, SRect16{33, 7, 688, 374});
    b.SubAt(33, 7, grid);
    b.End();
    b.BuildInto(script);
}

// One holder record: position, strip kind and cell count; the first index is always 0 here.
struct SHolderRow {
    S x;
    S y;
    int kind;
    int count;
};

} // namespace

// ---- membership cells -------------------------------------------------------------------------

CChDispCrsDcaGrpAsgnChName::CChDispCrsDcaGrpAsgnChName(CHMIPane* parent, int kind, int index)
    : CNameListCrsChName(parent), CTargetChListener(GetSelectedCh()), m_member(*this, kind, index)
{
    // Runs once at construction so the link listener, name and flag are bound before any change
    // notice arrives.
    OnMemberChanged();
}

CChDispCrsDcaGrpAsgnChName::~CChDispCrsDcaGrpAsgnChName() = default;

void CChDispCrsDcaGrpAsgnChName::OnMemberChanged()
{
    const int kind = m_member.GetKind();
    const int index = m_member.GetIndex();
    (void)m_link.BindAddress(m_member.MakePrmAddress(index & ~1, prm::kStripLink, 0));
    ShowStrip(kind, index);
    // `Rebind` follows `ShowStrip` so the flag matches the strip just set.
    Rebind();
}

void CChDispCrsDcaGrpAsgnChName::Rebind()
{
    const CUISelectedCh* selected = GetSelectedCh();
    // Address 0 means no flag in these cases: nothing is selected, a non-DCA is selected, or
    // `DcaMemberAddress` left it unset.
    prm::Address address = 0;
    if (selected != nullptr && selected->GetKind() == CTargetCh::kDca) {
        (void)DcaMemberAddress(m_member, selected->GetIndex(), address);
    }
    if (address != 0) {
        BindAndNotify(address, nullptr);
    } else {
        Unbind();
    }
    // Redraws on every outcome because the number colour and name visibility depend on the
    // binding.
    RequestRedraw();
}

void CChDispCrsDcaGrpAsgnChName::DrawNumber(CHMIGraphPort& port)
{
    // The pen is set before the base draws; `DrawSelf` already set the normal text pen, so members
    // keep it.
    if (!IsMember()) {
        port.SetPenColor(kLCDColorUnavailableText);
    }
    CNameListCrsChName::DrawNumber(port);
}

void CChDispCrsDcaGrpAsgnChName::DrawName(CHMIGraphPort& port, SPoint16 point)
{
    // For non-members the name area stays as `DrawSelf` erased it.
    if (IsMember()) {
        CNameListCrsChName::DrawName(port, point);
    }
}

void CChDispCrsDcaGrpAsgnChName::OnEnter()
{
    CGroupScreens* groups = CGroupScreens::Get();
    // Nothing happens when the DCA assignment lock refuses, or when no flag is bound because no
    // DCA is selected. Otherwise the flag toggles: 0 for a member, 1 for a non-member.
    if ((groups != nullptr && groups->GetDcaAssignLock().CheckAndReport()) || GetAddress() == 0) {
        return;
    }
    (void)Write(IsMember() ? 0 : 1);
}

CChDispCrsDcaGrpAsgnChNameAux::CChDispCrsDcaGrpAsgnChNameAux(CHMIPane* parent, int index)
    : CChDispCrsDcaGrpAsgnChName(parent, CTargetCh::kAux, index), m_switcher(Member(), index, false)
{
}

// Replaces NAME LIST's cells with membership cells; the AUX kind gets the variant carrying the
// centre-bus switcher.
CNameListCrsChName* CChDispPaneChNameHolder::CreateNameCell(int kind, int index)
{
    // The tree owns the cells.
    if (kind == CTargetCh::kAux) {
        return std::make_unique<CChDispCrsDcaGrpAsgnChNameAux>(this, index).release();
    }
    return std::make_unique<CChDispCrsDcaGrpAsgnChName>(this, kind, index).release();
}

// ---- the DCA's own panes ----------------------------------------------------------------------

CChDispPaneDcaGrpValueBox::CChDispPaneDcaGrpValueBox(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneValueBoxStd(stream, parent), CTargetChListener(GetSelectedCh())
{
    // Called here so the caption is correct from the first draw.
    FollowSelected();
}

void CChDispPaneDcaGrpValueBox::FollowSelected()
{
    const CUISelectedCh* selected = GetSelectedCh();
    // With no valid selection the listener targets `kNone`, so `GetCaptionText` returns empty.
    if (selected != nullptr && selected->IsValid()) {
        (void)m_name.SetTarget(selected->GetKind(), selected->GetIndex());
    } else {
        (void)m_name.SetTarget(CTargetCh::kNone, -1);
    }
    RequestRedraw();
}

std::string CChDispPaneDcaGrpValueBox::GetCaptionText() const
{
    if (!m_name.GetTarget().IsValid()) {
        return {};
    }
    std::string name = m_name.GetText();
    // The name is cut at its first NUL; with none, `find` gives npos and `min` clamps it to
    // `size()`, so `erase` does nothing. For example, "KICK  " with no NUL becomes "KICK" once the
    // trailing blanks go below.
    name.erase(std::min(name.find('\0'), name.size()));
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

void CChDispPaneDcaGrpValueBox::DrawCaption(CHMIGraphPort& port)
{
    const std::string name = GetCaptionText();
    // An empty caption draws nothing at all.
    if (name.empty()) {
        return;
    }
    const SPoint16 origin = GetCaptionOrigin();
    port.MoveTo(origin.x, origin.y);
    port.DrawStringCentered(name.c_str());
}

CChDispPaneSelChNameBox::CChDispPaneSelChNameBox(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneChName(stream, parent), CTargetChListener(GetSelectedCh())
{
}

// ---- the page ---------------------------------------------------------------------------------

CChDispDcaPage::CChDispDcaPage(const CLCDDrawObjects& objects)
{
    // The grid script is built before the page script, which embeds `m_grid`. Without group
    // screens, the constructor returns with an empty layout that is never installed.
    ResetCursorMemory(m_memory);
    WriteGridScript(m_grid);
    WritePageScript(m_draw, objects, m_grid.Script());
    CGroupScreens* groups = CGroupScreens::Get();
    if (groups == nullptr) {
        return;
    }
    const SUIValueFormatters& fmt = UIValueFormatters();
    SUIValueSteppers& steps = UIValueSteppers();
    CHMILayoutBuilder b;
    b.Add<SetWindowFocusMemoryCmd>(&m_memory);
    // The page script's pane encloses every control that follows. The fader is the selected
    // channel's DCA level, with its own id, the fine stepper, the DCA edit lock and the default
    // `kLevelDefault`.
    b.Add<CHMIPaneScript>(S{-7}, S{-7}, m_draw.Script()).Children();
    b.Add<CLCDCrsFaderVM>(S{631}, S{173}, &CUICtrlPrmSelCh::Create);
    CUICtrlPrmSelCh::WriteRecord(b, prm::kDcaLevel);
    b.Add<SetCtrlIdCmd>(ch_disp::kIdFader);
    b.Add<SetCtrlStepperCmd>(&steps.fineLevel);
    b.Add<SetCtrlLockCmd>(&groups->GetDcaEditLock());
    b.Add<SetCtrlDefaultCmd>(kLevelDefault);
    b.Add<CChDispPaneDcaGrpValueBox>(S{618}, S{336}, &CUICtrlPrmSelCh::Create);
    CUICtrlPrmSelCh::WriteRecord(b, prm::kDcaLevel);
    CLCDPaneValueBox::WriteLabels(b, nullptr, &fmt.level);
    b.Add<CLCDCrsColorBtnSwBF>(S{626}, S{105}, SelCh(prm::kDcaSolo), "SOLO", kColorBtnSolo);
    b.Add<CLCDCrsColorBtnSwBF>(S{626}, S{131}, SelCh(prm::kGroupOn), "MUTE", kColorBtnMute);
    b.Add<SetCtrlLockCmd>(&groups->GetDcaEditLock());
    // This pane sits at (33, 7), the same offset as the grid script, so the holders line up with
    // the grid's bars.
    b.Add<CHMIPane>(S{33}, S{7}).Children();
    // Each holder fills columns of eight. AUX 1-8 takes one column, and MTX, MAIN and MAIN C stack
    // in the second box at rows 19, 119 and 159.
    for (const SHolderRow& h : {SHolderRow{16, 19, CTargetCh::kAux, 8}, SHolderRow{158, 19, CTargetCh::kMtx, 4},
                                SHolderRow{158, 119, CTargetCh::kMain, 2}, SHolderRow{158, 159, CTargetCh::kMainC, 1}}) {
        b.Add<CChDispPaneChNameHolder>(h.x, h.y, static_cast<std::int8_t>(h.kind), std::int8_t{0},
                                       static_cast<std::int8_t>(h.count));
    }
    b.Add<CChDispPaneSelChNameBox>(S{364}, S{43}, &CUICtrlPrmSelCh::Create);
    CUICtrlPrmSelCh::WriteRecord(b, 0);
    // The 32 CH cells fill four columns of eight at pitch 142: x = 16, 158, 300 and 442, matching
    // the bars at 145, 287 and 429.
    b.Add<CChDispPaneChNameHolder>(S{16}, S{201}, std::int8_t{CTargetCh::kCh}, std::int8_t{0}, std::int8_t{32});
    // The three `End` calls close the grid pane's children, then the script pane's children, then
    // the layout.
    b.End();
    b.End();
    b.End();
    b.BuildInto(m_layout);
    SetChDispDcaPage(&m_layout);
}

CChDispDcaPage::~CChDispDcaPage()
{
    // The registration is cleared only while it is still this page's, so it never wipes another
    // page's.
    if (GetChDispDcaPage() == &m_layout) {
        SetChDispDcaPage(nullptr);
    }
}
