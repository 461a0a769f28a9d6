#include "console/screens/kp9/ZKT09SourceLevPanLayer.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/library/CLibDataCh.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09SourceLevPan.h"
#include "console/screens/kp9/ZKT09SourceLevPanActions.h"
#include "console/screens/kp9/ZKT09SourceLevPanStrips.h"

#include <cstdio>

namespace {

constinit int g_levPanTab = kp9_levpan::kTabSourceLayout;
constinit const std::array<const CHMILayout*, 40>* g_layerSources = nullptr;

constexpr std::uint8_t kLayerNoSourceBack = 68;
constexpr std::uint8_t kLayerNameEmptyBack = 37;
constexpr int kLayerCellWidth = 37;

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
    std::snprintf(label, sizeof label, "%s\rLAYOUT", GetUIModelName());
    return label;
}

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
    auto window = std::make_unique<CLCDWinPopupZKT09ChLayerFader>(stream);
    window->Build();
    kp9_levpan::CurrentTab() = kp9_levpan::kTabConsoleLayout;
    return window.release();
}

template <class Base>
void CLCDFKeyModelLayoutTab<Base>::OnModelChanged()
{
    RebuildZKT09FKeys(*this);
}
template class CLCDFKeyModelLayoutTab<CLCDFKeyTabCurrentG>;
template class CLCDFKeyModelLayoutTab<CLCDFKeyTabOthersG>;

// ---- a strip's block ---------------------------------------------------------------------

CLCDPaneZKT09ChStripPrmBlk::CLCDPaneZKT09ChStripPrmBlk(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), m_strip(HMIReadU8(stream))
{
}

void CLCDPaneZKT09ChStripPrmBlk::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                              std::int16_t width, std::int16_t height, std::uint8_t strip)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.U8(strip);
}

CTargetCh CLCDPaneZKT09ChStripPrmBlk::GetStripTarget() const
{
    CUIPanelLayer* layer = GetPanelLayer();
    if (layer == nullptr || m_strip < 0 || m_strip >= CUIPanelLayer::kStripCount) return {CTargetCh::kNone, -1};
    const CUIPanelChStrip& strip = layer->GetLayerStrip(m_strip);
    return {strip.GetKind(), strip.GetIndex()};
}

void CLCDPaneZKT09ChStripPrmBlk::Update(bool force)
{
    const int port = LayerPort();
    const int source = ZKT09SourceOfStrip(GetStripTarget(), port);
    if (!force && source == m_source) return;
    m_source = source;
    DeleteChildren();
    if (source >= 0 && g_layerSources != nullptr && (*g_layerSources)[static_cast<std::size_t>(source)] != nullptr) {
        CHMIPaneStream elements((*g_layerSources)[static_cast<std::size_t>(source)]);
        (void)BuildPanesFromStream(elements, this, nullptr);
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
    const bool feeds = m_source >= 0;
    port.SetColors(kStripBack, kStripBack);
    port.FillRectXY(0, kStripRows[kRowAux].y, kLayerCellWidth, Height());
    port.SetColors(0, 0);
    for (const SStripRow& r : kStripRows) {
        if (r.y > 0) port.FillRectXY(0, r.y - 2, kLayerCellWidth, r.y);
    }
    SetLCDPaneTextStyle(port);
    port.SetColors(kp9::kPen, feeds ? kCaptionBack : kLayerNoSourceBack);
    port.EraseRectXY(0, 0, kLayerCellWidth, 15);
    const CTargetCh target = GetStripTarget();
    if (target.GetKind() >= 0) {
        char number[12];
        if (target.GetKind() == CTargetCh::kMainC) {
            std::snprintf(number, sizeof number, "C");
        } else {
            std::snprintf(number, sizeof number, "%d", target.GetIndex() + 1);
        }
        port.MoveTo(kLayerCellWidth / 2, 3);
        port.DrawStringCentered(number);
    }
    // The name cell: the channel's name in its colour while it feeds a source.
    port.SetColors(kp9::kPen, static_cast<std::uint8_t>(feeds ? target.GetStripColor() : kLayerNameEmptyBack));
    port.EraseRectXY(0, 16, kLayerCellWidth, 27);
    char name[8] = {};
    if (target.GetKind() >= 0 && ReadTargetChName(target.GetKind(), target.GetIndex(), name)) {
        if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
            port.SetFont(objects->fonts.font5x9pl);
        }
        port.MoveTo(kLayerCellWidth / 2 + 1, 18);
        port.DrawStringCentered(name);
    }
}

// ---- the holder of the blocks -----------------------------------------------------------

CLCDPaneZKT09ChLayerPrmBlk::CLCDPaneZKT09ChLayerPrmBlk(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CTargetZKT09Listener(GetTargetZKT09Server())
{
    for (auto& patch : m_patch) patch = std::make_unique<CPrmListener>(static_cast<CPrmListener*>(this));
}

void CLCDPaneZKT09ChLayerPrmBlk::OnBuilt()
{
    CHMIPaneRect::OnBuilt();
    Refresh(true);
}

void CLCDPaneZKT09ChLayerPrmBlk::BindPatch()
{
    const int port = LayerPort();
    if (port == m_port) return;
    m_port = port;
    for (int s = 0; s < zkt09::kSourceCount; ++s) {
        CPrmListener& patch = *m_patch[static_cast<std::size_t>(s)];
        if (port < 0) {
            patch.Unbind();
        } else {
            (void)patch.BindAddress(kp9::kOutputPatch |
                                    static_cast<prm::Address>(zkt09::kSourceCount * port + s) << 16);
        }
    }
}

void CLCDPaneZKT09ChLayerPrmBlk::Refresh(bool force)
{
    BindPatch();
    GetChildren().ForEach([force](CHMIPane& child) {
        if (auto* block = dynamic_cast<CLCDPaneZKT09ChStripPrmBlk*>(&child); block != nullptr) block->Update(force);
    });
}

// ---- the layer's name ---------------------------------------------------------------------

void CLCDPaneZKT09ChLayerLabel::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    port.SetColors(kp9::kPen, kp9_levpan::kCaptionBack);
    port.EraseRectXY(0, 0, Width(), Height());
    const CUIPanelLayer* layer = GetPanelLayer();
    port.MoveTo(Width() / 2, 3);
    port.DrawStringCentered(kp9_levpan::LayerLabel(layer != nullptr ? layer->GetCurrentLayer() : -1));
}
