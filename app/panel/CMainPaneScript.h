#pragma once

#include "common/CurrentInstance.h"

#include <cstdint>
#include <span>
#include <vector>

class LPaneScriptRefs;

// The kinds of panel key the main window's script places.
enum class EPanelKeyKind : uint8_t {
    SwLED,     // key with LED, no label
    SwLEDwTS,  // one label line
    SwLEDwTS2, // two label lines
    LayerAux,  // the AUX layer key (two lines)
    SwLEDwTS2Hold, // two label lines; an Alt-click keeps it held
    Online,    // the ONLINE key
};

// One panel key: where it sits in its group, its image, labels, key id and
// LED number; a pane id of -1 leaves the key without one.
struct SPanelKeyRow {
    EPanelKeyKind kind;
    int16_t x;
    int16_t y;
    int32_t image;
    const char* label1;
    const char* label2;
    uint16_t keyId;
    uint16_t led;
    int32_t paneId;
};

// A plain pane holding a group of keys.
struct SPanelKeyGroup {
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    std::span<const SPanelKeyRow> keys;
};

// The items of a strip layout.
enum class EStripItem : uint8_t {
    GroupTitle,     // a group title, index = group
    SinkFrame,      // a sunken frame with strips first .. first + count - 1
    MainStrip,      // the MAIN strip, index = its strip number
    TitleMain,      // the "MAIN" title
    SinkFrameMain,  // a sunken frame holding the MAIN strip (index) at (0, 0)
};

struct SStripLayoutItem {
    EStripItem item;
    int16_t x;
    int16_t y;
    int16_t width;
    int8_t index;
    int8_t count;
};

inline constexpr int32_t kStripLayoutCount = 6;

// The data behind the scripts (kept in the table file).
[[nodiscard]] std::span<const SPanelKeyGroup> PanelKeyGroupsA();
[[nodiscard]] std::span<const SPanelKeyGroup> PanelKeyGroupsB();
[[nodiscard]] const SPanelKeyRow& PanelSofKey();
[[nodiscard]] std::span<const SPanelKeyRow> PanelLayerKeys();
// The extra keys window's groups.
[[nodiscard]] std::span<const SPanelKeyGroup> PanelExtraKeyGroups();
// Empty for an index outside 0 to 5.
[[nodiscard]] std::span<const SStripLayoutItem> StripLayout(int32_t layout);

// The main window's pane scripts, built once at start-up into the drawing
// services' registry: the window itself, the common keys both key frames
// include, the two strip scripts, the six strip layouts and the extra keys
// window. One instance at a time; it is the current instance (Find()) from
// when its scripts are built until they go.
class CMainPaneScript {
public:
    explicit CMainPaneScript(LPaneScriptRefs& refs);
    ~CMainPaneScript();
    CMainPaneScript(const CMainPaneScript&) = delete;
    CMainPaneScript& operator=(const CMainPaneScript&) = delete;

    [[nodiscard]] std::span<const uint8_t> MainWindow() const { return m_mainWindow; }
    [[nodiscard]] std::span<const uint8_t> CommonKeys() const { return m_commonKeys; }
    [[nodiscard]] std::span<const uint8_t> ChannelStrip() const { return m_channelStrip; }
    [[nodiscard]] std::span<const uint8_t> MainStrip() const { return m_mainStrip; }
    [[nodiscard]] std::span<const uint8_t> ExtraKeys() const { return m_extraKeys; }
    // None for an index outside 0 to 5.
    [[nodiscard]] std::span<const uint8_t> Layout(int32_t layout) const;

    // The scripts of the running application; none before start-up.
    [[nodiscard]] static const CMainPaneScript* Find();

private:
    std::vector<uint8_t> m_mainStrip;
    std::vector<uint8_t> m_channelStrip;
    std::vector<uint8_t> m_commonKeys;
    std::vector<std::vector<uint8_t>> m_layouts;
    std::vector<uint8_t> m_mainWindow;
    std::vector<uint8_t> m_extraKeys;
    // Last, so that it is current only while its scripts exist.
    common::CurrentInstance<CMainPaneScript> m_current;
};
