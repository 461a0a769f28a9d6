/*
 * Builds the channel-library popup parts that follow the selected channel. Each part listens to
 * the selected-channel server and reacts in OnTargetChanged: the window changes its title or
 * closes, the block refreshes its layout, and the box rebinds its name listener and redraws.
 * ChLibContentOf is the shared switch. It sorts the target's kind into input content (1), output
 * content (2) or none (0). The window's title choice and the block's mode both follow that
 * numbering.
 */
#include "console/screens/library/CLCDWinPopupChLib.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneWinClose.h"

#include <memory>

namespace {

} // namespace

int lib::ChLibContentOf(const CTargetChServer* server)
{
    // A null server is treated as kind -1, which falls to the default and yields no content.
    switch (server != nullptr ? server->GetKind() : -1) {
    case CTargetCh::kCh: return 1;
    case CTargetCh::kAux:
    case CTargetCh::kMain:
    case CTargetCh::kMtx:
    case CTargetCh::kMainC: return 2;
    default: return 0;
    }
}

// ---- the window ------------------------------------------------------------------------

CLCDWinPopupChLib::CLCDWinPopupChLib(CDataStream& stream)
    : CLCDWindowPopup2(stream), CTargetChListener(GetHMISelectedChServer()), m_inputTitle(GetTitle()),
      m_outputTitle(HMIReadRef<const char>(stream))
{
    // The title read from the window record serves as the input-channel title, so it is saved
    // before this call replaces it. With a target that has no content, the title becomes null here
    // and OnOpened closes the window.
    SetTitle(ChooseTitle());
}

CHMIPane* CLCDWinPopupChLib::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupChLib>(stream);
    window->Build();
    return window.release();
}

// Writes the base window record and then the output title, the order in which the constructor
// reads them back.
void CLCDWinPopupChLib::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
    std::int16_t height, const char* title, const SHMIDrawScript* frameScript, const char* outputTitle)
{
    CLCDWindowPopup2::WriteRecord(builder, x, y, width, height, title, frameScript);
    builder.Str(outputTitle);
}

const char* CLCDWinPopupChLib::ChooseTitle() const
{
    switch (lib::ChLibContentOf(GetServer())) {
    case 1: return m_inputTitle;
    case 2: return m_outputTitle;
    default: return nullptr;
    }
}

void CLCDWinPopupChLib::OnOpened()
{
    CLCDWindowPopup2::OnOpened();
    if (ChooseTitle() == nullptr) {
        (void)RequestClose();
    }
}

void CLCDWinPopupChLib::OnTargetChanged()
{
    const char* title = ChooseTitle();
    // A kind without content, such as a null server (kind -1), closes the window instead of
    // leaving a stale title on it.
    if (title == nullptr) {
        (void)RequestClose();
        return;
    }
    SetTitle(title);
    Invalidate();
}

// ---- the block -------------------------------------------------------------------------

CLCDPanePrmBlkChLib::CLCDPanePrmBlkChLib(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent, ESecond::kLayout), CTargetChListener(GetHMISelectedChServer())
{}

const CHMILayout* CLCDPanePrmBlkChLib::GetLayoutScript() const
{
    // Mode 1 selects the first record layout (input channel) and 2 the second (output channel);
    // any other mode shows no layout.
    switch (GetStoredMode()) {
    case 1: return GetFirstLayout();
    case 2: return GetSecondLayout();
    default: return nullptr;
    }
}

// ---- the target box ----------------------------------------------------------------------

CLCDPanePrmBoxLibTargCh::CLCDPanePrmBoxLibTargCh(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBox(stream, parent), CTargetChListener(GetHMISelectedChServer()), m_name(this)
{
    // The box has a fixed size of 133 by 36 whatever the record holds, so the text positions in
    // kTextAt and kNameRect stay inside it.
    SetSize(kWidth, kHeight);
    m_name.SetFixed(true);
    BindName();
}

void CLCDPanePrmBoxLibTargCh::BindName()
{
    // Without a server, the listener is bound to kind -1 and index 0.
    const CTargetChServer* server = GetServer();
    (void)m_name.Set(server != nullptr ? server->GetKind() : -1, server != nullptr ? server->GetIndex() : 0);
}

std::string CLCDPanePrmBoxLibTargCh::GetText() const
{
    const CTargetChServer* server = GetServer();
    if (server == nullptr || !server->IsValid()) {
        return {};
    }
    std::string name = m_name.GetText();
    // Trailing blanks and NULs are dropped, so "Vocal  " gives "CH5 Vocal", and an all-blank name
    // gives just "CH5" with no trailing space.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) {
        name.pop_back();
    }
    return server->GetName() + (name.empty() ? "" : " " + name);
}

void CLCDPanePrmBoxLibTargCh::DrawSelf(CHMIGraphPort& port)
{
    // The base draws the box first; nothing more is drawn for a missing or invalid target.
    CLCDPanePrmBox::DrawSelf(port);
    const CTargetChServer* server = GetServer();
    if (server == nullptr || !server->IsValid()) {
        return;
    }
    port.SetTransparentBack();
    port.MoveTo(kTextAt.x, kTextAt.y);
    port.DrawString(server->GetName().c_str());
    // The name, cut to its rectangle.
    std::string name = m_name.GetText();
    // Characters come off the end until no blank or NUL trails and the text fits the width of
    // kNameRect, so a long name is cut rather than drawn past the box.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0' || port.StringWidth(name.c_str()) > kNameRect.Width())) {
        name.pop_back();
    }
    port.MoveTo(kNameRect.left, kTextAt.y);
    port.DrawString(name.c_str());
}

void CLCDPanePrmBoxLibTargCh::OnTargetChanged()
{
    // The listener is rebound before the redraw, so the redraw shows the new channel's name.
    BindName();
    RequestRedraw();
}
