#pragma once

// The artwork of the ZIRA screens, drawn by our own scripts: arrowheads,
// connector symbols, and the SETUP tab's example diagrams built from their
// shared parts.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/screens/zira/ZiraSetup.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CHMIGraphPort;
class CLCDDrawObjects;

namespace zira_art {
inline constexpr std::int32_t kConsoleModel = 9;

// Arrowheads 8 wide and 4 deep (up, down) or 4 wide and 8 high (right,
// left), their box's top left corner at (x, y), in the colour.
void ArrowUp(CHMIDrawScriptBuilder& d, std::uint8_t colour, std::int16_t x, std::int16_t y);
void ArrowDown(CHMIDrawScriptBuilder& d, std::uint8_t colour, std::int16_t x, std::int16_t y);
void ArrowRight(CHMIDrawScriptBuilder& d, std::uint8_t colour, std::int16_t x, std::int16_t y);
void ArrowLeft(CHMIDrawScriptBuilder& d, std::uint8_t colour, std::int16_t x, std::int16_t y);
// The port connector symbol (10 x 10) and the small one (4 x 4).
void Connector(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y);
void SmallConnector(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y);
// A unit picture of a model index with its top left corner at (x, y); nothing without one.
void UnitPicture(CHMIDrawScriptBuilder& d, std::int32_t model, std::int16_t x, std::int16_t y);
// The 14-point LCD font that the ZIRA panes write their texts in.
void UseTextFont(CHMIGraphPort& port);
// Port B keeps its state in slot 1, port A (and anything else) in slot 0.
[[nodiscard]] inline std::size_t PortSlot(std::int32_t port) noexcept { return port == 1 ? 1 : 0; }
} // namespace zira_art

class CZiraArt {
public:
    explicit CZiraArt(const CLCDDrawObjects& objects);
    CZiraArt(const CZiraArt&) = delete;
    CZiraArt& operator=(const CZiraArt&) = delete;

    [[nodiscard]] const SZiraExampleArt& Example() const noexcept { return m_example; }

private:
    void WriteParts();
    void WriteDiagram(int id);

    const CLCDDrawObjects& m_objects;
    CHMIDrawScriptData m_base;
    CHMIDrawScriptData m_mixerBranch;
    CHMIDrawScriptData m_stageUnit;
    CHMIDrawScriptData m_stageUnitLines;
    CHMIDrawScriptData m_splitGroup;
    CHMIDrawScriptData m_splitter;
    std::array<CHMIDrawScriptData, zira_setup::kDiagramCount> m_diagrams;
    SZiraExampleArt m_example;
};
