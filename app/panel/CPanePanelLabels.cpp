/*
 * Draws the strip panel's text panes: a strip's number, the fixed MAIN title and a group's title.
 * Each pane fills its rectangle and then centres white text through DrawPanelText. The number and
 * the group title come from the emulator bridge into zeroed fixed-size buffers.
 */
#include "app/panel/CPanePanelLabels.h"

#include "app/bridge/EmuBridge.h"
#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"

#include <array>
#include <string>

namespace {
constexpr int32_t kPanelFill = 0x363535;
constexpr int32_t kPanelDark = 0x211F1F;
constexpr int32_t kWhite = 0xFFFFFF;
} // namespace

// Draws nothing when the draw services are missing or the text is null or empty.
void DrawPanelText(LGraphPort& port, const char* text, int32_t x, int32_t y, int32_t colour)
{
    LDrawServices* services = LDrawServices::Find();
    if (!services || !text || !*text) return;
    port.SetFont(&services->PropFont());
    port.SetTextColour(colour);
    port.SetBackColour(-1);
    port.SetPen({x, y});
    port.DrawTextCentred(text);
}

// ---- CPanePanelChNumber ----

CPanePanelChNumber::CPanePanelChNumber(LDataStreamPane& stream, LPane* parent) : LPane(stream, parent)
{
    // The id is the base plus the strip's group number, so strip 3 gets 4003.
    SetId(kPaneIdBase + GetGroupNumber());
}

LPane* CPanePanelChNumber::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPanePanelChNumber(stream, parent);
}

void CPanePanelChNumber::OnDraw(LGraphPort& port)
{
    const LRect r = GetLocalRect();
    port.FillRect(r, kPanelFill);
    std::array<char, 8> label{};
    // The buffer starts zeroed, so if the bridge writes nothing the label is empty and
    // DrawPanelText draws nothing.
    EmuGetStripLabel(GetGroupNumber(), label.data(), label.size());
    // The x is the rectangle's centre column, e.g. left 0 and right 35 give 17; the text top sits
    // 4 pixels above the vertical middle.
    DrawPanelText(port, label.data(), (r.left + r.right - 1) / 2, (r.top + r.bottom) / 2 - 4, kWhite);
}

// ---- CPanePanelChTitleMain ----

LPane* CPanePanelChTitleMain::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPanePanelChTitleMain(stream, parent);
}

void CPanePanelChTitleMain::OnDraw(LGraphPort& port)
{
    const LRect r = GetLocalRect();
    port.FillRect(r, kPanelDark);
    DrawPanelText(port, "MAIN", (r.left + r.right - 1) / 2, (r.top + r.bottom) / 2 - 4, kWhite);
}

// ---- CPanePanelChGrpTitle ----

CPanePanelChGrpTitle::CPanePanelChGrpTitle(LDataStreamPane& stream, LPane* parent)
    : LPane(stream, parent), LMouseHandler(this), m_group(stream.ReadI8())
{
    // The group index comes from the stream, after the base pane's fields, unlike the strip number
    // used by the other panes.
    SetId(kPaneIdBase + m_group);
}

LPane* CPanePanelChGrpTitle::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPanePanelChGrpTitle(stream, parent);
}

void CPanePanelChGrpTitle::OnDraw(LGraphPort& port)
{
    const LRect r = GetLocalRect();
    port.FillRect(r, kPanelDark);
    std::array<char, 64> buffer{};
    EmuGetStripGroupTitle(m_group, buffer.data(), buffer.size());
    // The std::string stops at the first NUL; an empty title leaves only the dark fill.
    const std::string title(buffer.data());
    if (title.empty()) return;
    const int32_t y = (r.top + r.bottom) / 2 - 4;
    // Only the first carriage return splits the title; anything after it, including further
    // returns, goes into the second half.
    const auto split = title.find('\r');
    if (split == std::string::npos) {
        DrawPanelText(port, title.c_str(), (r.left + r.right - 1) / 2, y, kWhite);
        return;
    }
    const std::string first = title.substr(0, split);
    const std::string second = title.substr(split + 1);
    // Each half is centred in its own half of the rectangle, e.g. left 0 and right 100 give a half
    // of 50, so the centres are 24 and 74.
    const int32_t half = (r.right - r.left) / 2;
    DrawPanelText(port, first.c_str(), (r.left + (r.left + half) - 1) / 2, y, kWhite);
    DrawPanelText(port, second.c_str(), ((r.left + half) + (r.left + 2 * half) - 1) / 2, y, kWhite);
}

// Returns false for every click, so this pane turns down the mouse-down.
bool CPanePanelChGrpTitle::OnMouseDown(uint32_t, LPoint) { return false; }
