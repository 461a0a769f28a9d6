/*
 * Implements the LCD popup windows: placement of auto-positioned popups, closing of lower
 * temporary layers when a popup is built, and a frame with a border and a title. It also
 * implements the message popup filled from a request. A message popup takes its layer from a
 * one-shot global: SetNextPopupMsgLayer sets it and every message popup's constructor resets it,
 * so it must be set just before that popup is built. Fill rebuilds the popup's panes from the
 * request's two bodies, then lays them out and redraws. DrawTexts fits one or two lines into the
 * room between the icons and the margins, and the answer keys route to AnswerOK or AnswerCancel.
 */
#include "console/lcd/CLCDWindowPopup.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CUIMsgWinRequest.h"

#include <algorithm>
#include <memory>

namespace {

constinit std::int32_t g_nextMsgLayer = CLCDWindowPopupMsg::kDefaultLayer;

// Builds a popup of kind T and runs its build, as window factories do.
template <class T>
CHMIPane* CreatePopup(CHMIPaneStream& stream)
{
    auto window = std::make_unique<T>(stream);
    window->Build();
    return window.release();
}

// A copy of a request text; an empty one is not taken.
void CopyText(std::string& copy, const char* text)
{
    // A null text becomes empty, and an empty title or first text is then treated as absent.
    copy = text != nullptr ? text : "";
}

} // namespace

// ---- CLCDWindowPopup -------------------------------------------------------------------

CLCDWindowPopup::CLCDWindowPopup(CDataStream& stream, std::int32_t layer, std::int32_t closeBelow)
    : CLCDWindow(stream), m_closeBelow(closeBelow)
{
    SetLayer(layer);
    const SRect16 rect = GetRect();
    // A negative left and a negative top together mark an auto-placed popup. It keeps its height,
    // takes the fixed horizontal span and ends at kAutoBottom. Example: a height of 100 puts its
    // top at kAutoBottom - 101.
    if (rect.left < 0 && rect.top < 0) {
        const auto height = rect.Height();
        SetRect({kAutoLeft, static_cast<std::int16_t>(kAutoBottom - 1 - height), kAutoRight, kAutoBottom});
    }
}

CHMIPane* CLCDWindowPopup::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return CreatePopup<CLCDWindowPopup>(stream);
}

SRect16 CLCDWindowPopup::GetLocalRect() const
{
    SRect16 client = GetSizeRect();
    // The client area is the size rectangle inset by kInset on every side, with the title bar then
    // taken off its top.
    InsetRect16(client, kInset, kInset);
    client.top = static_cast<std::int16_t>(client.top + kTitleBar);
    return client;
}

void CLCDWindowPopup::Build()
{
    CLCDWindow::Build();
    // A closeBelow below kCloseOwnLayer closes nothing. One equal to it closes layers 301 up to
    // the popup's own layer, and any larger value closes them up to that layer number.
    if (m_closeBelow < kCloseOwnLayer || GetGroup() == nullptr) {
        return;
    }
    const std::int32_t last = m_closeBelow == kCloseOwnLayer ? GetLayer() : m_closeBelow;
    (void)GetGroup()->CloseLayerRange(301, last);
}

void CLCDWindowPopup::DrawFrame(CHMIGraphPort& port)
{
    const SRect16 whole = GetSizeRect();
    const SRect16 client = GetLocalRect();
    port.SetPattern(kFillSolid);
    (void)port.SetPenColor(kBorderColor);
    // These four fills paint the border colour on the strips around the client area: the top strip
    // (title bar included), the bottom, the left and the right.
    port.FillRectXY(whole.left, whole.top, whole.right, client.top);
    port.FillRectXY(whole.left, client.bottom, whole.right, whole.bottom);
    port.FillRectXY(whole.left, client.top, client.left, client.bottom);
    port.FillRectXY(client.right, client.top, whole.right, client.bottom);
    CLCDDrawObjects* objects = GetLCDDrawObjects();
    if (objects != nullptr) {
        objects->frameDrawers.blueB.Draw(port, whole);
    }
    (void)port.SetPenColor(GetBackColor());
    // The client area is filled with the window's background colour here, because EraseBackground
    // does nothing for LCD windows.
    port.FillRect(client);
    (void)port.SetPenColor(kTopLineColor);
    port.DrawLine(0, 0, whole.right - 1, 0);
    // Without draw objects, only the plain fills and the top line are drawn: no inner frame and no
    // title.
    if (objects == nullptr) {
        return;
    }
    SRect16 inner = client;
    // The negative inset grows the client area by 2 pixels on every side for the inner frame.
    InsetRect16(inner, -2, -2);
    objects->frameDrawers.blueS1.Draw(port, inner);
    if (GetTitle() != nullptr) {
        port.SetFont(objects->fonts.font20p);
        (void)port.SetPenColor(kTitleColor);
        port.SetTransparentBack();
        // The title is centred across the window's width, with its pen at y 15.
        port.MoveTo(whole.Width() / 2, 15);
        port.DrawStringCentered(GetTitle());
    }
}

CHMIPane* CLCDWindowPopup2::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return CreatePopup<CLCDWindowPopup2>(stream);
}

CHMIPane* CLCDWindowPopupX::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return CreatePopup<CLCDWindowPopupX>(stream);
}

// ---- CLCDWindowPopupMsg ----------------------------------------------------------------

void SetNextPopupMsgLayer(std::int32_t layer) noexcept
{
    // A negative layer restores the default.
    g_nextMsgLayer = layer < 0 ? CLCDWindowPopupMsg::kDefaultLayer : layer;
}

CLCDWindowPopupMsg::CLCDWindowPopupMsg(CDataStream& stream) : CLCDWindowPopup(stream, g_nextMsgLayer)
{
    // Resetting here lets a preset layer apply only to the next message popup built.
    g_nextMsgLayer = kDefaultLayer;
}

CHMIPane* CLCDWindowPopupMsg::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return CreatePopup<CLCDWindowPopupMsg>(stream);
}

void CLCDWindowPopupMsg::Draw()
{
    CLCDWindowPopup::Draw();
    DrawOnOwnPort([this](CHMIGraphPort& port) { DrawTexts(port); });
}

std::int32_t CLCDWindowPopupMsg::GetTextCentreY() const
{
    const SRect16 client = GetLocalRect();
    // Example: a client top of 30 and a bottom of 130 give a centre of 80, less kTextOffsetUp.
    return (client.top + client.bottom) / 2 - kTextOffsetUp;
}

int CLCDWindowPopupMsg::GetTextInset()
{
    int inset = kTextMargin;
    for (CHMIPane* child = GetChildren().Head(); child != nullptr; child = child->GetNextLinked()) {
        // An icon pane is only a position: its picture ends where its image does.
        if (const auto* icon = dynamic_cast<const CHMIPaneBitMap1*>(child); icon != nullptr) {
            // Takes the larger of the pane's right edge and its left edge plus the image width, so
            // an image wider than its pane still pushes the text inward.
            const int right = std::max<int>(icon->GetRect().right, icon->GetRect().left + icon->GetImageWidth());
            inset = std::max(inset, right + kTextMargin);
        }
    }
    return inset;
}

std::int32_t CLCDWindowPopupMsg::GetTextY(int line) const
{
    const std::int32_t y0 = GetTextCentreY();
    // With only one text, the line offsets are unused and the text sits on the centre.
    if (m_text2.empty()) {
        return y0;
    }
    return y0 + (line == 1 ? m_line1 : m_line2);
}

namespace {

// The text as it is when it fits the room, else its longest head that fits
// with ".." after it.
std::string FitMsgLine(const CHMIGraphPort& port, const std::string& text, int room)
{
    if (port.StringWidth(text.c_str()) <= room) {
        return text;
    }
    std::string cut = text;
    // One character is removed per pass until the head plus ".." fits or nothing is left. In the
    // latter case the result is ".." alone.
    do {
        cut.pop_back();
    } while (!cut.empty() && port.StringWidth((cut + "..").c_str()) > room);
    return cut + "..";
}

// Where a text too wide for the room breaks into two lines: the last space
// whose head fits; npos when none does.
std::size_t MsgLineBreak(const CHMIGraphPort& port, const std::string& text, int room)
{
    // Spaces are searched from the right, so the longest head that fits wins. A space at position
    // 0 never counts as a break.
    for (std::size_t space = text.rfind(' '); space != std::string::npos && space > 0;
         space = text.rfind(' ', space - 1)) {
        if (port.StringWidth(text.substr(0, space).c_str()) <= room) {
            return space;
        }
    }
    return std::string::npos;
}

} // namespace

void CLCDWindowPopupMsg::DrawTexts(CHMIGraphPort& port)
{
    CLCDDrawObjects* objects = GetLCDDrawObjects();
    // An empty first text draws nothing, even when the second text has content.
    if (objects == nullptr || m_text1.empty()) {
        return;
    }
    objects->drawScript.SetLCDTextStyle(port);
    port.SetFont(objects->fonts.font20pl);
    const SRect16 client = GetLocalRect();
    const int x = (client.left + client.right) / 2;
    // The room is the client width less the text inset on both sides.
    const int room = client.Width() - 2 * GetTextInset();
    std::string first = m_text1;
    std::string second = m_text2;
    bool twoLines = !second.empty();
    // A lone text too wide for its line goes on to the second one.
    if (!twoLines && port.StringWidth(first.c_str()) > room) {
        // When no space gives a fitting head, the text stays on one line, and FitMsgLine cuts it
        // with "..".
        if (const std::size_t space = MsgLineBreak(port, first, room); space != std::string::npos) {
            second = first.substr(space + 1);
            first.resize(space);
            twoLines = true;
        }
    }
    const std::int32_t y0 = GetTextCentreY();
    // Two lines sit at the request's offsets from the centre, and a single line sits on the centre
    // itself.
    port.MoveTo(x, twoLines ? y0 + m_line1 : y0);
    port.DrawStringCentered(FitMsgLine(port, first, room).c_str());
    if (twoLines) {
        port.MoveTo(x, y0 + m_line2);
        port.DrawStringCentered(FitMsgLine(port, second, room).c_str());
    }
}

bool CLCDWindowPopupMsg::AnswerOK(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // The flag is set before the callback, which may delete the popup. The callback receives the
    // stored request argument, not the key's argument.
    m_answered = true;
    // The callback may close (delete) the popup: nothing of it is read after.
    return m_ok == nullptr || m_ok(m_argument, commander);
}

bool CLCDWindowPopupMsg::AnswerCancel(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    m_answered = true;
    // The cancel callback receives the argument passed in, which the answer keys always give as 0.
    return m_cancel == nullptr || m_cancel(argument, commander);
}

void CLCDWindowPopupMsg::Fill(const CUIMsgWinRequest& request)
{
    DeleteChildren();
    // Commanders are deleted from the last one, so the index of each remaining commander stays
    // valid.
    while (CountCommanders() > 0) {
        (void)Delete(CommanderAt(CountCommanders() - 1));
    }
    CopyText(m_title, request.title);
    CopyText(m_text1, request.text1);
    CopyText(m_text2, request.text2);
    CopyText(m_button, request.buttonLabel);
    // An empty title becomes null, so DrawFrame draws no title.
    SetTitle(m_title.empty() ? nullptr : m_title.c_str());
    m_ok = request.onOK;
    m_cancel = request.onCancel;
    m_argument = request.argument;
    m_line1 = request.line1Offset;
    m_line2 = request.line2Offset;
    {
        // A nested build: the enclosing build's context comes back after it.
        const CHMIBuildContextScope nested;
        // Function keys built from the two bodies take this popup as their handler. The enclosing
        // build context is restored when the scope ends.
        HMIBuildContext().fkeyHandler = this;
        for (const CHMILayout* body : {request.body1, request.body2}) {
            CHMIPaneStream stream(body);
            (void)BuildPanesFromStream(stream, this, nullptr);
        }
    }
    RenumberCursors();
    // A null port picks the window's own port, but only when the popup lies inside the device.
    SetGraphPort(nullptr);
    UpdateLayout();
    Draw();
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager(); keys != nullptr) {
        // The function-key manager is asked to rebuild, because the popup's commanders were
        // replaced.
        keys->RequestRebuild();
    }
}

// ---- the answer keys ---------------------------------------------------------------------

bool PopupMsgAnswerFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = commander != nullptr ? commander->GetWindow() : nullptr;
    auto* popup = dynamic_cast<CLCDWindowPopupMsg*>(window);
    if (popup == nullptr) {
        return false;
    }
    // A nonzero argument answers OK and zero answers Cancel. The result is true whatever the
    // answer callback returns.
    if (argument != 0) {
        (void)popup->AnswerOK(argument, commander);
    } else {
        (void)popup->AnswerCancel(0, commander);
    }
    return true;
}
