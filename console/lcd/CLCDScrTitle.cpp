/*
 * A server keeps the current screen title and, one period after SetTitle, redraws every title pane
 * registered with it. Panes register when built and unregister when destroyed, but only if their
 * server is still the current one. The title is drawn centred, split into lines at CR characters.
 */
#include "console/lcd/CLCDScrTitle.h"

#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDDrawObjects.h"

namespace {

constexpr int kTitlePen = 15;
constexpr int kSingleLineY = 7;
constexpr int kLineStep = 14;

} // namespace

CLCDScrTitleServer* GetLCDScrTitleServer() noexcept { return common::CurrentInstance<CLCDScrTitleServer>::Get(); }

// The server starts halted, so nothing is redrawn until a title is set.
CLCDScrTitleServer::CLCDScrTitleServer() { Halt(); }

CLCDScrTitleServer::~CLCDScrTitleServer() = default;

void CLCDScrTitleServer::SetTitle(const char* text)
{
    // A null text is stored as an empty title, which DrawSelf treats as nothing to draw.
    m_title = text != nullptr ? text : "";
    SetPeriodAndArm(1.0);
}

void CLCDScrTitleServer::OnPeriodic(std::int32_t /*ticks*/)
{
    // Halting first makes each SetTitle give a single redraw.
    Halt();
    ForEach([](CLCDPaneScrTitle& pane) { pane.Draw(); });
}

CLCDPaneScrTitle::CLCDPaneScrTitle(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_server(GetLCDScrTitleServer())
{
    SetSize(kWidth, kHeight);
    if (m_server != nullptr) {
        m_server->Append(this);
    }
}

CLCDPaneScrTitle::~CLCDPaneScrTitle()
{
    // A pane whose server has been replaced leaves that server alone.
    if (m_server != nullptr && GetLCDScrTitleServer() == m_server) {
        (void)m_server->Remove(this);
    }
}

void CLCDPaneScrTitle::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kTitlePen, GetBackColor());
    port.EraseRect(GetSizeRect());
    if (m_server == nullptr || m_server->GetTitle().empty()) {
        return;
    }
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        port.SetFont(objects->fonts.font14pl);
    }
    port.SetTransparentBack();
    // A single line is drawn at y 7; several lines start at y 0 and are 14 pixels apart.
    DrawLinesCentered(port, m_server->GetTitle().c_str(), Width() / 2 - 1, kSingleLineY, 0, kLineStep);
}

void DrawLinesCentered(CHMIGraphPort& port, const char* text, int x, int singleY, int firstY, int lineStep)
{
    const int lines = CountLinesCR(text);
    // "A\rB" has 2 lines, so the lines are drawn at y 0 and y 14.
    int y = lines <= 1 ? singleY : firstY;
    const char* line = text;
    while (*line != '\0') {
        const int length = StringLengthCR(line);
        port.MoveTo(x, y);
        port.DrawStringFieldCentered(line, length);
        line += length;
        // A run of CRs is skipped as one break, so y moves down only one step for it.
        while (*line == '\r') {
            ++line;
        }
        y += lineStep;
    }
}
