/*
 * Builds the console-layout tab of SOURCE LEV/PAN. A holder pane makes one block per visible
 * console strip. Each block listens for changes of layer, unit and output patch, finds the source
 * its strip feeds, and rebuilds its children into itself while it is showing: the number box, plus
 * that source's element layout from the table the screens register. Number boxes, name cells and
 * the layer label redraw on the same notices. A checker restores the focus after a rebuild, and
 * focusing an element makes its source the unit server's selected source.
 */
#include "console/screens/kp9/ZKT09SourceLevPanLayer.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/library/CLibDataCh.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09SourceLevPan.h"
#include "console/screens/kp9/ZKT09SourceLevPanActions.h"
#include "console/screens/kp9/ZKT09SourceLevPanStrips.h"

#include "console/surface/CModelConfig.h"

#include <algorithm>
#include <cstdio>

namespace {

// Shared with the tab windows through CurrentTab(); RememberTab writes it on each tab build.
constinit int g_levPanTab = kp9_levpan::kTabSourceLayout;
// Indexed by source number; while null, a block shows only its number box.
constinit const std::array<const CHMILayout*, 40>* g_layerSources = nullptr;

// The block's painted cell, 37 of each 40-pixel column, matches the number box's width.
constexpr int kLayerCellWidth = 37;

// Builds a layout's panes into a pane that may be showing already: they
// draw on its port and their cursors join the window's order.
void LayerBuildInto(CHMIPane& pane, const CHMILayout& layout)
{
    CHMIPaneStream stream(&layout);
    (void)BuildPanesFromStream(stream, &pane, nullptr);
    // The cursors of freshly built panes are renumbered so they join the window's cursor order.
    if (CHMICrsGroup* group = pane.GetRoot()->GetCrsGroup(); group != nullptr) group->RenumberCursors();
    pane.SetGraphPort(pane.GetGraphPort());
}

// Returns -1 with no server or while the server has no unit; Rebind then unbinds every patch
// watch.
int LayerPort()
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    return server != nullptr && server->GetUnit() >= 0 ? server->GetPort() : -1;
}

} // namespace

int& kp9_levpan::CurrentTab() noexcept { return g_levPanTab; }

std::string kp9_levpan::ModelLayoutLabel()
{
    char label[48];
    // snprintf cuts a long model name so the label stays within 47 characters.
    std::snprintf(label, sizeof label, "%s\rLAYOUT", GetUIModelName());
    return label;
}

bool kp9_levpan::ShowsStripNumbers(int layer) { return !GetModelConfig().IsUserLayer(layer); }

// Layers 3 and 4 share the USER label; any other value, including the -1 drawn with no layer,
// gives "".
const char* kp9_levpan::LayerLabel(int layer) noexcept
{
    switch (layer) {
    case 0:
        return "CH1-16";
    case 1:
        return "CH17-32";
    case 2:
        return "AUX/MTX/DCA";
    case 3:
    case 4:
        return "USER";
    default:
        return "";
    }
}

void kp9_levpan::SetLayerSourceLayouts(const std::array<const CHMILayout*, 40>* layouts) noexcept
{
    g_layerSources = layouts;
}

CHMIPane* CLCDWinPopupZKT09ChLayerFader::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return CreateTab<CLCDWinPopupZKT09ChLayerFader>(stream, kp9_levpan::kTabConsoleLayout);
}

template <class Base>
void CLCDFKeyModelLayoutTab<Base>::OnModelChanged()
{
    // GetLabel builds the label on every call, so rebuilding the keys is enough to show the new
    // model name.
    RebuildZKT09FKeys(*this);
}
// OnModelChanged is defined in this file, so both key types used by the screens are instantiated
// here.
template class CLCDFKeyModelLayoutTab<CLCDFKeyTabCurrentG>;
template class CLCDFKeyModelLayoutTab<CLCDFKeyTabOthersG>;

// ---- the strips' sources -----------------------------------------------------------------

CUIZKT09LayerListener::CUIZKT09LayerListener() : CTargetZKT09Listener(GetTargetZKT09Server())
{
    // One watcher per source; they exist before Rebind(true) binds them to the unit's port.
    for (auto& patch : m_patch) patch = std::make_unique<CPatchWatch>(*this);
    (void)Rebind(true);
}

CUIZKT09LayerListener::~CUIZKT09LayerListener() = default;

void CUIZKT09LayerListener::OnLayerChanged()
{
    if (Rebind(false)) OnLayerViewChanged();
}

void CUIZKT09LayerListener::OnTargetChanged()
{
    (void)Rebind(true);
    OnLayerViewChanged();
}

// Returns true on any change of layer, even when the port (and so the binding) stays. The -2
// starting values differ from every real value, -1 included, so the first call always binds or
// unbinds.
bool CUIZKT09LayerListener::Rebind(bool force)
{
    const int layer = GetCurrentPanelLayer();
    if (!force && layer == m_layer) return false;
    m_layer = layer;
    const int port = LayerPort();
    if (port == m_port) return true;
    m_port = port;
    for (int s = 0; s < zkt09::kSourceCount; ++s) {
        CPrmListener& patch = *m_patch[static_cast<std::size_t>(s)];
        if (port < 0) {
            patch.Unbind();
        } else {
            (void)patch.BindAddress(kp9::kOutputPatch | static_cast<prm::Address>(zkt09::kSourceCount * port + s)
                                                            << 16);
        }
    }
    return true;
}

// Uses the remembered port, so a block shows no source while no unit is selected.
int CUIZKT09LayerListener::SourceOfStrip(int strip) const { return ZKT09SourceOfStrip(StripTarget(strip), m_port); }

CTargetCh CUIZKT09LayerListener::StripTarget(int strip)
{
    CUIPanelLayer* layer = GetPanelLayer();
    // Out-of-range strips or no panel layer give kind kNone and index -1.
    if (layer == nullptr || strip < 0 || strip >= CUIPanelLayer::kStripCount) return {CTargetCh::kNone, -1};
    const CUIPanelChStrip& s = layer->GetLayerStrip(strip);
    return {s.GetKind(), s.GetIndex()};
}

// ---- a strip's block ---------------------------------------------------------------------

CLCDPaneZKT09ChStripPrmBlk::CLCDPaneZKT09ChStripPrmBlk(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), m_strip(HMIReadU8(stream))
{
    // The number box's one-pane layout is made once and rebuilt into the block on each Update.
    CHMILayoutBuilder b;
    b.Add<CLCDPaneZKT09ChLayerNumber>(static_cast<std::uint8_t>(m_strip));
    b.End();
    b.BuildInto(m_number);
}

void CLCDPaneZKT09ChStripPrmBlk::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                              std::int16_t width, std::int16_t height, std::uint8_t strip)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.U8(strip);
}

// Unless forced, nothing happens while the strip still feeds the same source. Otherwise every
// child is dropped, the column is repainted, the number box is rebuilt, and the source's elements
// follow only when a layout is registered for that source.
void CLCDPaneZKT09ChStripPrmBlk::Update(bool force)
{
    const int source = SourceOfStrip(m_strip);
    if (!force && source == m_source) return;
    m_source = source;
    const CHMIBuildContextScope nested;
    DeleteChildren();
    // The column is repainted before its new elements draw over it.
    DrawOnOwnPort([this](CHMIGraphPort& port) { DrawSelf(port); });
    LayerBuildInto(*this, m_number);
    if (source >= 0 && g_layerSources != nullptr && (*g_layerSources)[static_cast<std::size_t>(source)] != nullptr) {
        LayerBuildInto(*this, *(*g_layerSources)[static_cast<std::size_t>(source)]);
        const int port = LayerPort();
        // Only meters of this type learn their slot: the unit's port and this source.
        GetChildren().ForEach([port, source](CHMIPane& child) {
            if (auto* meter = dynamic_cast<CLCDPaneLvMeterVSF*>(&child); meter != nullptr) {
                meter->SetSlot(kp9_levpan::MeterSlot(port, source));
            }
        });
    }
    RequestRedraw();
}

void CLCDPaneZKT09ChStripPrmBlk::DrawSelf(CHMIGraphPort& port)
{
    using namespace kp9_levpan;
    port.SetColors(kLCDColorLine, kLCDColorStripBack);
    // The background runs from the AUX row's top to the block's bottom; the strip-number row above
    // it is left alone.
    port.EraseRectXY(0, kStripRows[kRowAux].y, kLayerCellWidth, Height());
    port.SetColors(kLCDColorLine, kLCDColorLine);
    // A 2-pixel rule lies above each row: the group row at y 211 gets 209-211, and the
    // strip-number row at y 0 gets a rule at -2-0.
    for (const SStripRow& r : kStripRows) port.FillRectXY(0, r.y - 2, kLayerCellWidth, r.y);
}

// ---- the holder of the blocks -----------------------------------------------------------

int CLCDPaneZKT09ChLayerPrmBlk::GetBlockCount()
{
    // A model with more strips per layer still gets only the 16 columns the frame draws.
    return std::clamp(GetModelConfig().GetStripsPerLayer(), 0, kp9_levpan::kVisibleColumns);
}

void CLCDPaneZKT09ChLayerPrmBlk::OnBuilt()
{
    CHMIPaneRect::OnBuilt();
    BuildBlocks();
}

// Blocks are rebuilt only when the count changes; m_built starts at -1, so the first call always
// builds. Block i lies at x 40*i, so block 3 starts at x 120.
void CLCDPaneZKT09ChLayerPrmBlk::BuildBlocks()
{
    const int count = GetBlockCount();
    if (count == m_built) return;
    m_built = count;
    const CHMIBuildContextScope nested;
    DeleteChildren();
    CHMILayoutBuilder b;
    for (int i = 0; i < count; ++i) {
        b.Add<CLCDPaneZKT09ChStripPrmBlk>(static_cast<std::int16_t>(kp9_levpan::kColumnWidth * i), std::int16_t{0},
                                          std::int16_t{kp9_levpan::kColumnWidth}, std::int16_t{226},
                                          static_cast<std::uint8_t>(i));
    }
    b.End();
    b.BuildInto(m_blocks);
    // Building the blocks runs each block's OnBuilt, which fills it through Update(true).
    LayerBuildInto(*this, m_blocks);
    RequestRedraw();
}

// ---- the number boxes ---------------------------------------------------------------------

CLCDPaneZKT09ChLayerNumber::CLCDPaneZKT09ChLayerNumber(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_strip(HMIReadU8(stream))
{
    SetSize(kWidth, kHeight);
}

void CLCDPaneZKT09ChLayerNumber::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t strip)
{
    CHMIPane::WriteRecord(builder, 0, 0);
    builder.U8(strip);
}

std::string CLCDPaneZKT09ChLayerNumber::GetText() const
{
    const CTargetCh target = StripTarget(m_strip);
    // A strip without a channel, or a user layer, shows no number.
    if (target.GetKind() < 0 || !kp9_levpan::ShowsStripNumbers(GetCurrentPanelLayer())) return {};
    if (target.GetKind() == CTargetCh::kMainC) return "C";
    // Numbers count from 1: index 0 shows "1".
    return std::to_string(target.GetIndex() + 1);
}

void CLCDPaneZKT09ChLayerNumber::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    // The caption colour marks a strip that feeds a source.
    port.SetColors(kLCDColorText, SourceOfStrip(m_strip) >= 0 ? kLCDColorStripCaptionBack : kLCDColorStripBack);
    port.EraseRectXY(0, 0, kWidth, kHeight);
    if (const std::string text = GetText(); !text.empty()) {
        port.MoveTo(kWidth / 2, 3);
        port.DrawStringCentered(text.c_str());
    }
    port.SetColors(kLCDColorLine, kLCDColorLine);
    // The side bars reach 29 pixels down, past the box's 15-pixel height, and a one-pixel rule
    // closes the box's bottom.
    port.FillRectXY(-2, 0, 0, kBarBottom);
    port.FillRectXY(0, kHeight, kWidth, kHeight + 1);
    port.FillRectXY(kWidth, 0, kWidth + 1, kBarBottom);
}

// ---- the strips' names ----------------------------------------------------------------------

CLCDPaneZKT09ChLayerNames::CLCDPaneZKT09ChLayerNames(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneZKT09ChNames(stream, parent)
{
    BindNames();
}

void CLCDPaneZKT09ChLayerNames::BindNames()
{
    // Each cell is bound to whatever channel its strip holds now; a layer change calls this again.
    for (int i = 0; i < kCells; ++i) BindCellName(i, StripTarget(i));
}

void CLCDPaneZKT09ChLayerNames::OnLayerViewChanged()
{
    BindNames();
    RequestRedraw();
}

int CLCDPaneZKT09ChLayerNames::GetCellBack(int cell) const
{
    // A strip that feeds no source is drawn on the empty-strip colour, whatever its channel.
    return HasSignal(cell) ? StripTarget(cell).GetStripColor() : kLCDColorEmptyStripBack;
}

std::string CLCDPaneZKT09ChLayerNames::GetCellText(int cell) const
{
    const CTargetCh target = StripTarget(cell);
    char name[8] = {};
    // No channel, or a failed name read, gives an empty cell.
    if (target.GetKind() < 0 || !ReadTargetChName(target.GetKind(), target.GetIndex(), name)) return {};
    return name;
}

void CLCDPaneZKT09ChLayerNames::DrawSelf(CHMIGraphPort& port)
{
    // The counter is bumped on every draw, since each draw paints all the cells.
    ++m_draws;
    CLCDPaneZKT09ChNames::DrawSelf(port);
}

// ---- the focus ---------------------------------------------------------------------------

void CLCDPaneZKT09ChStripCrsChecker::Check()
{
    CHMICrsGroup* group = GetCrsGroup();
    // A window with no cursor group, or one that still has a focus, is left as it is.
    if (group == nullptr || group->GetFocused() != nullptr) return;
    for (CHMICursor* cursor = group->GetCursors().Head(); cursor != nullptr; cursor = cursor->GetNextLinked()) {
        if (cursor->CanFocus()) {
            group->SetFocus(cursor);
            return;
        }
    }
}

void SelectZKT09LayerSource(CHMIPane& element)
{
    // The search stops at the nearest block even when it shows no source; the server is told only
    // when the source differs.
    for (CHMIPane* pane = element.GetParent(); pane != nullptr; pane = pane->GetParent()) {
        if (auto* block = dynamic_cast<CLCDPaneZKT09ChStripPrmBlk*>(pane); block != nullptr) {
            CTargetZKT09Server* server = GetTargetZKT09Server();
            if (server != nullptr && block->GetSource() >= 0 && server->GetSource() != block->GetSource()) {
                (void)server->SetSource(block->GetSource());
            }
            return;
        }
    }
}

// ---- the layer's name ---------------------------------------------------------------------

void CLCDPaneZKT09ChLayerLabel::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorText, kLCDColorStripCaptionBack);
    port.EraseRectXY(0, 0, Width(), Height());
    const CUIPanelLayer* layer = GetPanelLayer();
    port.MoveTo(Width() / 2, 3);
    // With no panel layer, -1 gives the empty label.
    port.DrawStringCentered(kp9_levpan::LayerLabel(layer != nullptr ? layer->GetCurrentLayer() : -1));
}
