// The HELP CONTENTS and HELP windows, their streams and the HELP key.

#include "console/screens/help/HelpScreens.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/runtime/CDataStreamText.h"
#include "console/screens/help/CHTMLParser.h"
#include "console/screens/help/CHelpPaneHelpBrowser.h"
#include "console/screens/help/CHelpTopics.h"
#include "console/surface/CUIManager.h"

namespace {

using S = std::int16_t;

// A depth-first search that tries the pane itself, then each child in order. The first match wins;
// the later siblings are still visited, but they change nothing once found is set.
template <class T>
T* FindIn(CHMIPane& pane)
{
    if (auto* found = dynamic_cast<T*>(&pane); found != nullptr) return found;
    T* found = nullptr;
    pane.GetChildren().ForEach([&](CHMIPane& child) {
        if (found == nullptr) found = FindIn<T>(child);
    });
    return found;
}

// OPEN: the list's own enter on its selected row.
bool OpenHelpTopic(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // If the commander, its owner window or the list is null, OPEN returns false and does nothing.
    CHMIWindow* window = commander != nullptr ? commander->GetOwnerWindow() : nullptr;
    auto* list = window != nullptr ? FindIn<CHelpCrsScrollListV>(*window) : nullptr;
    // OPEN goes through ActivateRow, so it acts like ENTER: a topic with no children opens its
    // page, and any other topic is entered.
    return list != nullptr && list->ActivateRow(list->GetScrollList().GetSelected());
}

// Positions are soft-key slots (this file uses 0 for OPEN and 7 for CLOSE), and every key gets
// argument 0.
void FKey(CHMILayoutBuilder& b, int position, const char* label, CHMIFKeyCmdr::Callback callback)
{
    b.Add<AddLCDFKeyCmdrCmd>(static_cast<std::uint8_t>(position), label, callback, 0);
}

} // namespace

CHMIPane* CLCDWinPopupHelp::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return std::make_unique<CLCDWinPopupHelp>(stream).release();
}

// ---- the contents frame ----------------------------------------------------------------------

void CHelpPaneScrollFrame::DrawTitle(CHMIGraphPort& port)
{
    auto* list = FindIn<CHelpCrsScrollListV>(*this);
    // If there is no list, the caption falls back to the root's own name.
    const std::string path = list != nullptr ? list->GetPath() : std::string(HelpMenuTree().GetText());
    port.MoveTo(38, 12);
    port.DrawString(path.c_str());
}

// ---- the topic list ----------------------------------------------------------------------------

CHelpCrsScrollListV::CHelpCrsScrollListV(CDataStream& stream, CHMIPane* parent) : CLCDCrsScrollDTree(stream, parent) {}

void CHelpCrsScrollListV::OnBuilt()
{
    CLCDCrsScrollDTree::OnBuilt();
    // Each build of the list starts over at level 0 on the HELP root, with row 0 first and
    // selected, and any deeper saved levels are cleared.
    GetScrollList().SetVisibleRows(help::kListRows);
    m_level = 0;
    m_path = {};
    m_path[0].node = &HelpMenuTree();
    Show(m_path[0]);
}

std::string CHelpCrsScrollListV::GetPath() const
{
    std::string path;
    // Example: with the root named HELP and a level-1 node titled TOPIC, the loop gives "HELP >
    // TOPIC".
    for (int level = 0; level <= m_level; ++level) {
        const CDataTree* node = m_path[static_cast<std::size_t>(level)].node;
        if (level > 0) path += " > ";
        // A node with no text adds an empty name but keeps its separator, so the depth still
        // shows.
        path += node != nullptr && node->GetText() != nullptr ? node->GetText() : "";
    }
    return path;
}

void CHelpCrsScrollListV::Show(const SLevel& level)
{
    // The frame's caption names the shown level.
    if (CHMIPane* frame = GetParent(); frame != nullptr) frame->RequestRedraw();
    SetTree(level.node);
    CHMIScrollList& list = GetScrollList();
    (void)list.SetFirst(level.first);
    // If the saved selection cannot be restored, the list is redrawn and updated with true instead
    // of the plain update.
    if (!list.Select(level.selected) && list.GetSelected() != level.selected) {
        RequestRedraw();
        list.Update(true);
        return;
    }
    list.Update();
}

bool CHelpCrsScrollListV::ActivateRow(std::int32_t row)
{
    CDataTree* shown = m_path[static_cast<std::size_t>(m_level)].node;
    CDataTree* item = shown != nullptr ? shown->GetChild(row) : nullptr;
    if (item == nullptr) return false;
    // Going down stops at level kPathLevels - 1 (level 3). A node at that level opens its page
    // even if it has children, so m_level never passes the end of m_path.
    if (item->GetChildCount() == 0 || m_level >= help::kPathLevels - 1) {
        auto* topic = dynamic_cast<CHelpDTreeContents*>(item);
        CHelpScreens* screens = CHelpScreens::Get();
        // The HELP window is opened with the list's root pane as its opener, when that root is a
        // CHMIWindow; it fails without a topic or without the CHelpScreens instance.
        return topic != nullptr && screens != nullptr
            && screens->OpenPage(topic->GetPage(), dynamic_cast<CHMIWindow*>(GetRoot()));
    }
    SLevel& current = m_path[static_cast<std::size_t>(m_level)];
    // The shown level's first row and selection are saved before going down so BACK can restore
    // them; the new level starts at row 0 with row 0 selected.
    current.first = GetScrollList().GetFirst();
    current.selected = GetScrollList().GetSelected();
    ++m_level;
    m_path[static_cast<std::size_t>(m_level)] = SLevel{0, 0, item};
    Show(m_path[static_cast<std::size_t>(m_level)]);
    return true;
}

bool CHelpCrsScrollListV::OnCursorKey(std::int32_t key)
{
    // BACK at level 0 is not handled here and goes on to the base list's handling.
    if (key == help::kKeyBack && m_level > 0) {
        --m_level;
        Show(m_path[static_cast<std::size_t>(m_level)]);
        return true;
    }
    if (key == help::kKeyEnter) {
        return ActivateRow(GetScrollList().GetSelected());
    }
    return CLCDCrsScrollDTree::OnCursorKey(key);
}

void CHelpCrsScrollListV::DrawItem(CHMIGraphPort& port, std::int32_t row)
{
    const CDataTree* shown = GetTree();
    // The row is mapped to a child index through MapIndex before the child is looked up.
    const CDataTree* item = shown != nullptr ? shown->GetChild(shown->MapIndex(row)) : nullptr;
    if (item == nullptr) return;
    const bool selected = row == GetScrollList().GetSelected();
    // The row's background left the pen at the row's text start.
    if (selected && shown->GetParent() != nullptr) port.DrawString("[<]");
    port.MoveTo(help::kTitleX, help::kMarkY);
    port.DrawString(item->GetText());
    if (selected && item->GetChildCount() > 0) {
        port.MoveTo(help::kDownMarkX, help::kMarkY);
        port.DrawString("[>]");
    }
}

// ---- the windows -------------------------------------------------------------------------------

struct CHelpScreens::SData {
    // Both layouts are built once, in SData's constructor, and live as long as the CHelpScreens
    // that owns them; the two CHMIUniWindow members point into them.
    CHMILayout contents;
    CHMILayout browser;

    SData()
    {
        {
            CHMILayoutBuilder b;
            b.Add<CLCDWinPopupHelp>(
                 S{-1}, S{-1}, S{-1}, S{381}, "HELP CONTENTS", static_cast<const SHMIDrawScript*>(nullptr))
                .Children();
            b.Add<SetWindowLedCmd>(help::kWindowLed);
            b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr));
            b.Add<CLCDPaneScrollBarVwF>(S{663}, S{49}, S{0}, S{270});
            b.Add<CHelpPaneScrollFrame>(S{42}, S{17}, S{618}, S{302}, "HELP >").Children();
            b.Add<CHelpCrsScrollListV>(S{0}, S{0}, S{-1}, S{-1});
            b.Add<SetPaneIdCmd>(help::kListId);
            // Children opens a nesting level and End closes it: the list sits inside the scroll
            // frame, and the soft keys come after the frame's End, at window level.
            b.End();
            FKey(b, 0, "OPEN", &OpenHelpTopic);
            FKey(b, 7, "CLOSE", &CloseWindowFKeyCallback);
            b.End().End();
            b.BuildInto(contents);
        }
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{381}, "HELP", static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<SetWindowLedCmd>(help::kWindowLed);
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr));
        b.Add<CLCDPaneScrollBarVwF>(S{664}, S{8}, S{0}, S{312});
        b.Add<CLCDPaneFrameBlueSi2>(S{39}, S{8}, S{624}, S{312}, static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CHelpPaneHelpBrowser>(S{3}, S{3}, S{-4}, S{-4});
        b.End();
        FKey(b, 7, "CLOSE", &CloseWindowFKeyCallback);
        b.End().End();
        b.BuildInto(browser);
    }
};

// m_data is declared before the two windows, so it is built first; this order matters because the
// windows are given pointers to its layouts.
CHelpScreens::CHelpScreens()
    : CurrentInstance(this), m_data(std::make_unique<SData>()), m_contents(&m_data->contents),
      m_browser(&m_data->browser)
{
    // Registering in the key routes lets the HELP key reach CloseHelp and OpenHelpContents. The
    // destructor clears the route only while it still points to this object.
    UIKeyRoutes().help = this;
}

CHelpScreens::~CHelpScreens()
{
    if (UIKeyRoutes().help == this) UIKeyRoutes().help = nullptr;
}

bool CHelpScreens::CloseHelp()
{
    // Both windows are closed with no short-circuit, so one press of HELP closes the page and the
    // contents together. The result is true when either Close returned true.
    const bool page = m_browser.Close();
    const bool contents = m_contents.Close();
    return page || contents;
}

void CHelpScreens::OpenHelpContents() { (void)m_contents.Open(nullptr, 0); }

bool CHelpScreens::OpenPage(const char* page, CHMIWindow* opener)
{
    // A null page is shown as empty text.
    SetPendingHtmlStream(std::make_unique<CDataStreamText>(page != nullptr ? page : ""));
    const bool opened = m_browser.Open(opener, 0);
    // A page no browser took is not kept for a later one.
    DropPendingHtmlStream();
    return opened;
}
