/*
 * Panes of the ZIRA information screen, each drawing one port, plus the name and time formatting
 * they use. Each pane reads its port number from its layout record and draws from that port's ZIRA
 * info when asked. While it draws, the peer-unit pane records in a per-port flag whether it found
 * a device. The packet-error pane shows only when the port has a unit and that flag is set, so it
 * follows the peer pane's last draw. The packet-error pane also adds one timer interval to its
 * elapsed time on each tick while the port has a unit.
 */
#include "console/screens/zira/ZiraInformation.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/routing/PBBankLayout.h"
#include "console/screens/zira/ZiraArt.h"
#include "console/stage/CZiraInfoPrms.h"

#include <array>
#include <cstdio>

using namespace zira_art;

namespace {

// One flag per port slot; the peer-unit pane's DrawSelf writes it and GetZiraUnitShown reads it.
constinit std::array<std::uint8_t, 2> g_unitShown{};

constexpr std::int16_t kPeerWidth = 100;
constexpr std::int16_t kPeerHeight = 187;
// The horizontal centre of the 100-wide peer pane.
constexpr int kCentre = 50;
constexpr std::int16_t kModeWidth = 51;
constexpr std::int16_t kModeHeight = 10;
constexpr std::int16_t kErrorWidth = 63;
constexpr std::int16_t kErrorHeight = 44;
// The horizontal centre of the 63-wide error pane, rounded down.
constexpr int kErrorCentre = 31;

bool IsSplit(std::int32_t port) { return GetZiraInfo(port).IsSplitPort(); }

bool HasUnit(std::int32_t port) { return GetZiraInfo(port).GetModelCode() != kZiraCodeNone; }

void Centred(CHMIGraphPort& port, int x, int y, const char* text)
{
    port.MoveTo(x, y);
    port.DrawStringCentered(text);
}

void WritePortRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t port)
{
    // Each record is the base pane record followed by one port byte, which the panes' constructors
    // read back with HMIReadU8.
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(port);
}

} // namespace

std::string ZiraPeerUnitName(std::int32_t port)
{
    CZiraInfo& info = GetZiraInfo(port);
    CZiraModelInfo model(info);
    const std::int32_t index = model.GetModelIndex();
    std::string name = model.GetModelName();
    // Only the slot model gets the count suffix: 16 inputs and 8 outputs append "-1608". Counts
    // are taken mod 100 so that each stays two digits.
    if (index != kZiraIndexNB70S) return name;
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%s-%02d%02d", name.c_str(), info.GetInputCount() % 100,
                  info.GetOutputCount() % 100);
    return text.data();
}

std::string FormatZiraReceivingTime(std::int32_t milliseconds)
{
    // For example, 3,723,000 ms gives 1 hour and a rest of 123,000, which is 2 minutes and 3
    // seconds, so "01:02:03". Hours wrap at 100.
    const std::int32_t hours = milliseconds / 3600000;
    const std::int32_t rest = milliseconds % 3600000;
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%02d:%02d:%02d", hours % 100, rest / 60000, rest % 60000 / 1000);
    return text.data();
}

// Port 1 reads slot 1; any other port reads slot 0.
std::uint8_t GetZiraUnitShown(std::int32_t port) noexcept { return g_unitShown[zira_art::PortSlot(port)]; }

// ---- peer unit ----

CLCDPanePeerZiraUnit::CLCDPanePeerZiraUnit(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_port(HMIReadU8(stream))
{
    SetSize(kPeerWidth, kPeerHeight);
}

void CLCDPanePeerZiraUnit::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t port)
{
    WritePortRecord(builder, x, y, port);
}

const char* CLCDPanePeerZiraUnit::RoleText() const { return IsSplit(m_port) ? "FOH" : "SLAVE"; }

const char* CLCDPanePeerZiraUnit::LinkText() const { return IsSplit(m_port) ? "SPLIT" : "ZIRA"; }

void CLCDPanePeerZiraUnit::OnZiraPortChanged(std::int32_t port)
{
    if (port == m_port) RequestRedraw();
}

void CLCDPanePeerZiraUnit::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    port.EraseRectXY(0, 0, Width(), Height());
    const std::int32_t index = CZiraModelInfo(GetZiraInfo(m_port)).GetModelIndex();
    // The flag is set before the early return, so it is cleared whenever no device is present.
    g_unitShown[zira_art::PortSlot(m_port)] = index == kZiraIndexNoDevice ? 0 : 1;
    if (index == kZiraIndexNoDevice) return;
    zira_art::UseTextFont(port);
    Centred(port, kCentre, 6, ZiraPeerUnitName(m_port).c_str());
    std::int16_t halfWidth = 0;
    std::int16_t halfHeight = 0;
    if (const SHMIPackedImage* picture = GetZiraUnitPicture(index, &halfWidth, &halfHeight)) {
        // Centres the picture on x=50 and y=45 using its half sizes.
        port.MoveTo(kCentre - halfWidth, 45 - halfHeight);
        port.DrawImage(picture->bytes.data());
    }
    Centred(port, kCentre, 71, RoleText());
    (void)port.SetPenColor(kLCDColorCaptionText);
    Centred(port, kCentre, 84, LinkText());
    // The connector ring.
    (void)port.SetPenColor(kLCDColorIndicatorOn);
    // Four small rectangles form a ring around a point near (50, 102).
    port.FillRectXY(49, 100, 51, 101);
    port.FillRectXY(49, 103, 51, 104);
    port.FillRectXY(48, 101, 49, 103);
    port.FillRectXY(51, 101, 52, 103);
    (void)port.SetPenColor(kLCDColorZiraDownstream);
    // The downstream line runs on the right at x 53..55 down to the pane bottom, with an arrowhead
    // at its foot.
    port.FillRectXY(53, 106, 55, 187);
    port.FillTriangle({50, 183}, {58, 183}, {54, 187});
    // A split port stops here and draws no upstream line or arrow.
    if (IsSplit(m_port)) return;
    (void)port.SetPenColor(kLCDColorZiraUpstream);
    port.FillRectXY(45, 106, 47, 187);
    port.FillTriangle({42, 110}, {46, 106}, {50, 110});
}

// ---- mode ----

CLCDPaneZiraMode::CLCDPaneZiraMode(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_port(HMIReadU8(stream))
{
    SetSize(kModeWidth, kModeHeight);
}

void CLCDPaneZiraMode::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t port)
{
    WritePortRecord(builder, x, y, port);
}

const char* CLCDPaneZiraMode::ModeText() const { return IsSplit(m_port) ? "SPLIT" : "MASTER"; }

void CLCDPaneZiraMode::DrawSelf(CHMIGraphPort& port)
{
    zira_art::UseTextFont(port);
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    port.EraseRectXY(0, 0, Width(), Height());
    // x=25 is the centre of the 51-wide pane.
    Centred(port, 25, 0, ModeText());
}

// ---- packet error ----

CLCDPaneZiraPacketError::CLCDPaneZiraPacketError(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_port(HMIReadU8(stream))
{
    (void)HMIReadU8(stream);
    // The byte before this one is skipped; this byte is the background colour used when DrawSelf
    // erases.
    m_back = HMIReadU8(stream);
    SetSize(kErrorWidth, kErrorHeight);
    // Arms the periodic timer whose ticks advance m_elapsed.
    SetPeriodAndArm(zira_info::kTimerIntervalMs);
}

void CLCDPaneZiraPacketError::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                          std::uint8_t port, std::uint8_t unused, std::uint8_t back)
{
    WritePortRecord(builder, x, y, port);
    builder.U8(unused).U8(back);
}

bool CLCDPaneZiraPacketError::IsShown() const { return HasUnit(m_port) && GetZiraUnitShown(m_port) != 0; }

void CLCDPaneZiraPacketError::OnPeriodic(std::int32_t /*ticks*/)
{
    if (!HasUnit(m_port)) return;
    // Each tick adds one timer interval while the port has a unit; without a unit the count holds.
    m_elapsed += static_cast<std::int32_t>(zira_info::kTimerIntervalMs);
    RequestRedraw();
}

void CLCDPaneZiraPacketError::OnZiraPortChanged(std::int32_t port)
{
    if (port == m_port) RequestRedraw();
}

void CLCDPaneZiraPacketError::DrawSelf(CHMIGraphPort& port)
{
    zira_art::UseTextFont(port);
    port.SetColors(kLCDColorText, m_back);
    port.EraseRectXY(0, 0, Width(), Height());
    // When hidden, the pane is left erased in its background colour.
    if (!IsShown()) return;
    Centred(port, kErrorCentre, 0, "Receiving");
    (void)port.SetPenColor(kLCDColorBrightText);
    port.FillRectXY(2, 30, 61, 31);
    port.MoveTo(kErrorCentre, 17);
    port.DrawIntCentered(2);
    port.MoveTo(2, 34);
    // Shows the elapsed time as hh:mm:ss, below the separator line.
    port.DrawString(FormatZiraReceivingTime(m_elapsed).c_str());
}
