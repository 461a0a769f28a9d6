/*
 * Compiles the main window's pane scripts once from the table data. Each block runs its own
 * LPaneScriptBuilder: it appends create, rectangle and operand records, closes the script with End
 * and takes the finished bytes. The MAIN strip is built first because the channel strip includes
 * it, and the common keys come before the main window, whose two key frames both include them.
 * Strip panes later fetch these scripts through Find() when they build their children.
 */
#include "app/panel/CMainPaneScript.h"

#include "app/panel/CPaneButtonsFrame.h"
#include "app/panel/CPaneEmuChStripFrame.h"
#include "app/panel/CPaneEmuLCD.h"
#include "app/panel/CPanePanelChStrip.h"
#include "app/panel/CPanePanelFader.h"
#include "app/panel/CPanePanelLabels.h"
#include "app/panel/CPanePanelSwLED.h"
#include "framework/LPaneScript.h"
#include "framework/LValueCtrl.h"

#include <cassert>

namespace {

// One set of scripts at a time: the next is built once the last has gone.
CMainPaneScript* OnlyScripts(CMainPaneScript* scripts)
{
    // This runs while m_current, the last member, is being initialised, so Find() still reports
    // any earlier instance. With NDEBUG the check disappears and the pointer passes through
    // unchanged.
    assert(CMainPaneScript::Find() == nullptr);
    return scripts;
}

// Strips inside a sunken frame sit 36 pixels apart.
constexpr int16_t kStripPitch = 36;
// Every sunken frame has this height; a layout item supplies only x, y and width.
constexpr int16_t kSinkFrameHeight = 161;
// Group titles and the MAIN title share this height.
constexpr int16_t kGroupTitleHeight = 9;

// Every enumerator is listed, so the trailing nullptr is reached only for a value outside the
// enum.
LPaneFactory KeyFactory(EPanelKeyKind kind)
{
    switch (kind) {
    case EPanelKeyKind::SwLED: return &CPanePanelSwLED::Factory;
    case EPanelKeyKind::SwLEDwTS: return &CPanePanelSwLEDwTS::Factory;
    case EPanelKeyKind::SwLEDwTS2: return &CPanePanelSwLEDwTS2::Factory;
    case EPanelKeyKind::LayerAux: return &CPanePanelSwLayerAux::Factory;
    case EPanelKeyKind::SwLEDwTS2Hold: return &CPanePanelSwLEDHold::Factory;
    case EPanelKeyKind::Online: return &CPanePanelSwOnline::Factory;
    }
    return nullptr;
}

// The operands every key with LED reads: natural size, its LValueCtrlChar
// (own storage, 0 to 2), the image, the key id and the LED number.
void KeyOperands(LPaneScriptBuilder& b, int16_t x, int16_t y, int32_t image, uint16_t keyId, uint16_t led)
{
    // The key panes read these records back in sequence, so the order of the calls is the order of
    // the operands; a width and height of 0 mean natural size.
    b.Rect(x, y, 0, 0).Ctrl(&LValueCtrlChar::Factory).U32(0).I8(0).I8(2).I32(image).U16(keyId).U16(led);
}

void Key(LPaneScriptBuilder& b, const SPanelKeyRow& key)
{
    b.Create(KeyFactory(key.kind));
    KeyOperands(b, key.x, key.y, key.image, key.keyId, key.led);
    // The label count follows the kind: one for SwLEDwTS, two for the two-line kinds, none for
    // SwLED and Online.
    switch (key.kind) {
    case EPanelKeyKind::SwLEDwTS: b.Label(key.label1); break;
    case EPanelKeyKind::SwLEDwTS2:
    case EPanelKeyKind::SwLEDwTS2Hold:
    case EPanelKeyKind::LayerAux: b.Label(key.label1).Label(key.label2); break;
    case EPanelKeyKind::SwLED:
    case EPanelKeyKind::Online: break;
    }
    // The tables use -1 for no id, so only keys such as the AUX layer key (1002) get SetId.
    if (key.paneId >= 0) b.SetId(key.paneId);
}

void KeyGroups(LPaneScriptBuilder& b, std::span<const SPanelKeyGroup> groups)
{
    for (const SPanelKeyGroup& group : groups) {
        // Each group becomes a plain pane; Children() opens its child list and the matching End()
        // closes it, so key positions count from the group's corner.
        b.Create(&PaneFactoryPane).Rect(group.x, group.y, group.width, group.height).Children();
        for (const SPanelKeyRow& key : group.keys) Key(b, key);
        b.End();
    }
}

void Strip(LPaneScriptBuilder& b, LPaneFactory factory, int16_t x, int16_t y, int8_t strip)
{
    // The 8-bit strip index follows the rectangle, as CPanePanelChStrip reads it.
    b.Create(factory).Rect(x, y, 0, 0).I8(strip);
}

} // namespace

CMainPaneScript::CMainPaneScript(LPaneScriptRefs& refs) : m_current(OnlyScripts(this))
{
    // The MAIN strip: SEL, SOLO and the fader.
    {
        LPaneScriptBuilder b(refs);
        b.Create(&CPanePanelChSelSwLED::Factory);
        KeyOperands(b, 3, 13, 157, 0x0900, 100);
        b.Create(&CPanePanelChSwLED::Factory);
        KeyOperands(b, 3, 30, 158, 0x0B00, 200);
        // The fader has a fixed 15 x 86 rectangle and a short control that follows the keys' char
        // pattern: storage 0, then 0 to 255.
        b.Create(&CPanePanelFader::Factory).Rect(11, 67, 15, 86).Ctrl(&LValueCtrlShort::Factory).U32(0).I16(0).I16(255);
        b.End();
        // The MAIN strip must be taken before the next block includes it.
        m_mainStrip = b.Take();
    }
    // A channel strip: its number display, the MAIN strip's panes, MUTE.
    {
        LPaneScriptBuilder b(refs);
        b.Create(&CPanePanelChNumber::Factory).Rect(3, 2, 28, 8);
        // The channel strip reuses the MAIN strip's SEL, SOLO and fader at the same positions,
        // then adds its number display above them and MUTE at y 47.
        b.Include(m_mainStrip);
        b.Create(&CPanePanelChSwLED::Factory);
        KeyOperands(b, 3, 47, 156, 0x0A00, 300);
        b.End();
        m_channelStrip = b.Take();
    }
    // The keys both key frames hold: SENDS ON FADER and the layer keys.
    {
        LPaneScriptBuilder b(refs);
        Key(b, PanelSofKey());
        b.Create(&PaneFactoryPane).Rect(11, 415, 132, 32).Children();
        for (const SPanelKeyRow& key : PanelLayerKeys()) Key(b, key);
        // The first End closes the layer-key group's children; the second ends the script.
        b.End();
        b.End();
        m_commonKeys = b.Take();
    }
    // The six strip layouts.
    m_layouts.reserve(kStripLayoutCount);
    // Layouts are pushed in index order, since Layout(n) indexes m_layouts directly.
    for (int32_t layout = 0; layout < kStripLayoutCount; ++layout) {
        LPaneScriptBuilder b(refs);
        for (const SStripLayoutItem& item : StripLayout(layout)) {
            switch (item.item) {
            case EStripItem::GroupTitle:
                b.Create(&CPanePanelChGrpTitle::Factory).Rect(item.x, item.y, item.width, kGroupTitleHeight);
                // A group title carries its group number as an 8-bit operand after the rectangle.
                b.I8(item.index);
                break;
            case EStripItem::SinkFrame:
                b.Create(&CPaneSinkFrameB::Factory).Rect(item.x, item.y, item.width, kSinkFrameHeight).Children();
                for (int8_t n = 0; n < item.count; ++n) {
                    // Strips start at x 0 and step 36 pixels. For example, layout 0's second frame
                    // (index 8, count 8) yields strips 8 to 15 at x 0, 36, and so on up to 252.
                    Strip(b, &CPanePanelChStrip::Factory, static_cast<int16_t>(kStripPitch * n), 0,
                          static_cast<int8_t>(item.index + n));
                }
                b.End();
                break;
            case EStripItem::MainStrip:
                // The MAIN strip sits directly at the item's position, outside any frame; its
                // index is 24 in layouts 0 to 2.
                Strip(b, &CPanePanelChStripMain::Factory, item.x, item.y, item.index);
                break;
            case EStripItem::TitleMain:
                b.Create(&CPanePanelChTitleMain::Factory).Rect(item.x, item.y, item.width, kGroupTitleHeight);
                break;
            case EStripItem::SinkFrameMain:
                b.Create(&CPaneSinkFrameB::Factory).Rect(item.x, item.y, item.width, kSinkFrameHeight).Children();
                // In a MAIN frame the strip sits at the frame's client origin.
                Strip(b, &CPanePanelChStripMain::Factory, 0, 0, item.index);
                b.End();
                break;
            }
        }
        b.End();
        m_layouts.push_back(b.Take());
    }
    // The main window.
    {
        LPaneScriptBuilder b(refs);
        // The LCD pane is 800 x 480 at (11, 11) and has pane id 1000.
        b.Create(&CPaneEmuLCD::Factory).Rect(11, 11, 800, 480).SetId(1000);
        b.Create(&PaneFactoryPane).Rect(825, 9, 133, 32).Children();
        // The ONLINE key is written inline: image 155, key id 0xFFFF, LED 900 and no pane id.
        Key(b, SPanelKeyRow{EPanelKeyKind::Online, 0, 0, 155, nullptr, nullptr, 0xFFFF, 900, -1});
        b.End();
        // Both key frames share this rectangle. They differ in background image (170 or 172) and
        // id (1003 or 1004), and the SOF frame hides itself when created, so the first frame shows
        // at start-up.
        b.Create(&CPaneButtonsFrame::Factory).Rect(814, 50, 151, 452).I32(170).SetId(1003).Children();
        KeyGroups(b, PanelKeyGroupsA());
        b.Include(m_commonKeys);
        b.End();
        b.Create(&CPaneButtonsFrameSOF::Factory).Rect(814, 50, 151, 452).I32(172).SetId(1004).Children();
        KeyGroups(b, PanelKeyGroupsB());
        b.Include(m_commonKeys);
        b.End();
        // The strip frame gets no children here; its strips come from Layout() once a layout is
        // chosen.
        b.Create(&CPaneEmuChStripFrame::Factory).Rect(0, 502, 965, 183);
        b.End();
        m_mainWindow = b.Take();
    }
    // The extra keys window.
    {
        LPaneScriptBuilder b(refs);
        // The extra keys window has only its four groups, with no enclosing pane.
        KeyGroups(b, PanelExtraKeyGroups());
        b.End();
        m_extraKeys = b.Take();
    }
}

CMainPaneScript::~CMainPaneScript() = default;

std::span<const uint8_t> CMainPaneScript::Layout(int32_t layout) const
{
    // The initial layout -1, and any index past the vector, gives an empty span.
    if (layout < 0 || layout >= static_cast<int32_t>(m_layouts.size())) return {};
    return m_layouts[static_cast<size_t>(layout)];
}

const CMainPaneScript* CMainPaneScript::Find() { return common::CurrentInstance<CMainPaneScript>::Get(); }
