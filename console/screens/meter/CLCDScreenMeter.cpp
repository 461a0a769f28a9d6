/*
 * Keeps the cursor and the selected channel in step on the METER screen. Cursor ids encode kind ×
 * 256 + index, so moving the focus selects a channel, and selecting a channel moves the focus;
 * m_focusSync stops each direction from echoing the other. A layer pane grows its rectangle by an
 * inset, draws the KQ52 layout's background script, and frames the current panel layer's meter
 * area, erasing the frames it drew before. The layouts come from outside through
 * SetMeterLayerLayouts and are null until then.
 */
#include "console/screens/meter/CLCDScreenMeter.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDColors.h"
#include "console/screens/meter/CLCDScreenMeterLV.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CUISelectedCh.h"

#include <array>
#include <memory>

namespace {

// Zero-initialised, so both the layout and the background script are null until
// SetMeterLayerLayouts runs.
constinit SMeterLayerLayouts g_layouts{};

// One entry per panel layer (0 to 2), each with up to two frames; an empty second frame draws
// nothing.
constexpr std::array<SMeterLayerFrames, 3> kFramesKQ52{{
    {{{139, 258, 542, 379}, kLCDColorBandBack}, {}},
    {{{139, 139, 542, 260}, kLCDColorBandBack}, {}},
    {{{139, 5, 446, 139}, kLCDColorInsetBack}, {{603, 245, 702, 379}, kLCDColorBandBack}},
}};

} // namespace

void SetMeterLayerLayouts(const SMeterLayerLayouts& layouts) noexcept { g_layouts = layouts; }

std::span<const SMeterLayerFrames> MeterLayerFramesKQ52() noexcept { return kFramesKQ52; }

void DrawMeterFrame(CHMIGraphPort& port, const SRect16& rect)
{
    port.FrameRect(rect);
    // Gives a two-pixel frame: the rectangle, then the same rectangle shrunk by one on each side.
    port.FrameRectXY(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
}

CHMICursor* FindCursorOfChannel(CHMIWindow& window, const CTargetCh& channel)
{
    if (!channel.IsValid()) {
        return nullptr;
    }
    // Kind 1, index 4 looks for cursor id 260.
    return window.FindCursorById(channel.GetKind() * 256 + channel.GetIndex());
}

// ---- CLCDScreenMeter ----------------------------------------------------------------------

CLCDScreenMeter::CLCDScreenMeter(CDataStream& stream) : CLCDScreen(stream), CTargetChListener(GetSelectedCh()) {}

CLCDScreenMeter::~CLCDScreenMeter() = default;

CHMIPane* CLCDScreenMeter::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto screen = std::make_unique<CLCDScreenMeter>(stream);
    screen->Build();
    return screen.release();
}

void CLCDScreenMeter::OnFocusChanged(CHMICursor* cursor)
{
    CLCDScreen::OnFocusChanged(cursor);
    CUISelectedCh* selected = GetSelectedCh();
    // Skipped while OnTargetChanged moves the focus, so that move is not written back as a new
    // selection.
    if (m_focusSync || cursor == nullptr || selected == nullptr) {
        return;
    }
    const auto id = static_cast<std::int16_t>(cursor->GetId());
    (void)selected->Set(id >> 8, id & 0xFF);
}

void CLCDScreenMeter::OnTargetChanged()
{
    const CTargetChServer* selected = GetServer();
    if (selected == nullptr) {
        return;
    }
    m_focusSync = true;
    // The focus moves only when the selected channel has a cursor and it is not already focused.
    if (CHMICursor* cursor = FindCursorOfChannel(*this, *selected); cursor != nullptr && cursor != GetFocused()) {
        SetFocus(cursor);
    }
    m_focusSync = false;
}

void CLCDScreenMeter::OnOpened()
{
    CLCDScreen::OnOpened();
    if (const CTargetChServer* selected = GetServer(); selected != nullptr) {
        if (CHMICursor* cursor = FindCursorOfChannel(*this, *selected); cursor != nullptr) {
            // Set after the base's open handling, so the selected channel's cursor replaces
            // whatever focus memory the base left.
            GetFocusMemory() = {cursor->GetIndex(), cursor->GetRect()};
        }
    }
}

// ---- CLCDPaneMeterLayer -------------------------------------------------------------------

CLCDPaneMeterLayer::CLCDPaneMeterLayer(CDataStream& stream, CHMIPane* parent) : CHMIPaneRect(stream, parent)
{
    // Grown by the inset on every side. GetClientRect takes it back, so children keep their own
    // coordinates.
    const SRect16 r = GetRect();
    SetRect({static_cast<std::int16_t>(r.left - kInset), static_cast<std::int16_t>(r.top - kInset),
             static_cast<std::int16_t>(r.right + kInset), static_cast<std::int16_t>(r.bottom + kInset)});
    (void)m_option.BindAddress(kFrameOption);
}

CLCDPaneMeterLayer::~CLCDPaneMeterLayer() = default;

void CLCDPaneMeterLayer::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneRect::ReadProperties(stream);
    // Only kKQ52Code gets a layout script, a background and frames.
    m_code = GetModelConfig().GetMeterLayerViewKind();
    // What the layout builds must not become the enclosing build's current objects.
    RebuildKeepingContexts(*this);
}

SRect16 CLCDPaneMeterLayer::GetClientRect() const
{
    return {kInset, kInset, static_cast<std::int16_t>(Width() - kInset), static_cast<std::int16_t>(Height() - kInset)};
}

const CHMILayout* CLCDPaneMeterLayer::GetLayoutScript() const
{
    return m_code == kKQ52Code ? g_layouts.kq52 : nullptr;
}

void CLCDPaneMeterLayer::DrawSelf(CHMIGraphPort& port)
{
    if (m_code != kKQ52Code) {
        return;
    }
    if (g_layouts.kq52Back != nullptr) {
        RunHMIDrawScript(*g_layouts.kq52Back, port);
    }
    // The background script has just painted over the old frames, so there is nothing left to
    // erase.
    m_drawn = {};
    DrawFrames(port);
}

void CLCDPaneMeterLayer::DrawFrames(CHMIGraphPort& port)
{
    // Old frames are redrawn in their erase colour and then forgotten.
    for (SMeterLayerFrame* frame : {&m_drawn.first, &m_drawn.second}) {
        if (!frame->IsEmpty()) {
            port.SetPenColor(frame->erase);
            DrawMeterFrame(port, frame->rect);
        }
        *frame = {};
    }
    if (m_code != kKQ52Code) {
        return;
    }
    const int layer = GetCurrentPanelLayer();
    const std::span<const SMeterLayerFrames> frames = MeterLayerFramesKQ52();
    // A layer outside 0 to 2 draws no frame and leaves m_drawn empty.
    if (layer < 0 || layer >= static_cast<int>(frames.size())) {
        return;
    }
    const SMeterLayerFrames& next = frames[static_cast<std::size_t>(layer)];
    port.SetPenColor(GetModelConfig().GetLayerColor(layer));
    for (const SMeterLayerFrame* frame : {&next.first, &next.second}) {
        if (!frame->IsEmpty()) {
            DrawMeterFrame(port, frame->rect);
        }
    }
    // Remembered so the next call can erase exactly these frames.
    m_drawn = next;
}

void CLCDPaneMeterLayer::OnLayerChanged()
{
    // A layer change repaints only the frames, not the background.
    DrawOnOwnPort([this](CHMIGraphPort& port) { DrawFrames(port); });
}
