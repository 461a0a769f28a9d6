/*
 * Builds the panes of a ZIRA port tab page and its F5 unit-setup key. The layout stream first runs
 * SetZiraStreamPortCmd, which stores the port in g_streamPort. Each pane built after that copies
 * the port in its constructor, so that record must come before them. The unit list shows the
 * port's own unit plus one row per distinct model bit from the split device table, remembers its
 * selection per port slot across rebuilds, and rebuilds the soft keys whenever its selection or
 * contents change. The connection-line pane takes its shapes from the list's scroll position, and
 * the F5 key maps the selected row's model index onto the unit-setup table.
 */
#include "console/screens/zira/ZiraPortTab.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/routing/PBBankLayout.h"
#include "console/stage/CTargetZira.h"
#include "console/stage/CZiraInfoPrms.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "console/screens/zira/ZiraArt.h"

#include <array>

using namespace zira_port;

namespace {

// Written only by the stream command or SetZiraStreamPort, and read by pane constructors. Panes
// keep their own copy, so a later change does not move panes that are already built to another
// port.
constinit std::int32_t g_streamPort = 0;
// One remembered row per port slot. It starts at zero, so the first list built for a port asks to
// select row 0.
constinit std::array<std::int32_t, 2> g_rememberedRows{};
// Stays null until SetZKT70OverviewOpener is called; until then OpenMergeUnitConfig returns false.
constinit ZKT70OverviewOpener g_overview = nullptr;

constexpr std::int16_t kConsoleInfoWidth = 65;
constexpr std::int16_t kConsoleInfoHeight = 26;
constexpr std::int16_t kLineWidth = 42;
constexpr std::int16_t kLineHeight = 270;

void UseLCDFont(CHMIGraphPort& port)
{
    // When no LCD font set is available, the port keeps whatever font it already has.
    if (const SLCDFonts* fonts = GetLCDFonts()) port.SetFont(fonts->font14pl);
}

void DrawCentred(CHMIGraphPort& port, int x, int y, const char* text)
{
    port.MoveTo(x, y);
    port.DrawStringCentered(text);
}

} // namespace

CHMIPane* SetZiraStreamPortCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // Creates no pane: it returns nullptr and only changes the stream port. The port changes only
    // when the byte was read successfully, so a short stream leaves the previous port in place.
    const std::uint8_t port = HMIReadU8(stream);
    if (stream.IsSuccess()) g_streamPort = port;
    return nullptr;
}

void SetZiraStreamPortCmd::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t port) { builder.U8(port); }

std::int32_t GetZiraStreamPort() noexcept { return g_streamPort; }

void SetZiraStreamPort(std::int32_t port) noexcept { g_streamPort = port; }

std::int32_t GetZiraRememberedRow(std::int32_t port) noexcept
{
    return g_rememberedRows[zira_art::PortSlot(port)];
}

ZiraModelBits CountZiraSplitModels(std::int32_t port)
{
    ZiraModelBits bits;
    CZiraSplitDevInfo& table = GetZiraSplitDevManager(port).GetTable();
    for (std::int32_t n = 0; n < table.GetCount(); ++n) {
        SZiraSplitDevInfo entry{};
        // A model that appears several times in the table sets the same bit once, so three units
        // of one model yield one row. Entries that cannot be read, or whose code is 15 or more,
        // are skipped.
        if (table.GetEntryByOrder(n, entry) && entry.model < kModelBits) bits.set(entry.model);
    }
    return bits;
}

std::int32_t ZiraRowModelIndex(std::int32_t port, const ZiraModelBits& bits, std::int32_t row)
{
    if (row < 0) return -1;
    // A port with its own unit spends row 0 on it and shifts the other rows down by one. Example:
    // with a unit and bits {2,5,9}, row 2 becomes 1; the loop passes bit 2 (row drops to 0) and
    // returns 5. Row 4 runs past bit 9 and gives -1.
    if (GetZiraInfo(port).GetModelCode() != kZiraCodeNone) {
        if (row == 0) return CZiraModelInfo(GetZiraInfo(port)).GetModelIndex();
        --row;
    }
    for (int bit = 0; bit < kModelBits; ++bit) {
        // row-- only runs on set bits, so it counts through the rows of the models present in
        // ascending bit order.
        if (bits.test(static_cast<std::size_t>(bit)) && row-- == 0) return bit;
    }
    return -1;
}

// ---- unit list ----

CLCDCrsZiraUnitList::CLCDCrsZiraUnitList(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsScrollListV(stream, parent), m_port(GetZiraStreamPort())
{
    SetId(kUnitListId);
    SetScrollBarId(kScrollBarId);
    SetRowPitch(kRowHeight, 0);
    // The number of rows that fit at once. The port page gives the list a height of 275, so 275 /
    // 55 = 5 rows.
    GetScrollList().SetVisibleRows(Height() / kRowHeight);
    Recount();
}

CLCDCrsZiraUnitList::~CLCDCrsZiraUnitList()
{
    // Saves the selection whatever its value, so the next list for this port tries the row
    // reported here.
    g_rememberedRows[zira_art::PortSlot(m_port)] = GetScrollList().GetSelected();
}

bool CLCDCrsZiraUnitList::PortHasUnit() const { return GetZiraInfo(m_port).GetModelCode() != kZiraCodeNone; }

void CLCDCrsZiraUnitList::Recount()
{
    // Reads the split table again, so a refresh picks up units that have appeared or gone.
    m_bits = CountZiraSplitModels(m_port);
    const auto count = static_cast<std::int32_t>((PortHasUnit() ? 1 : 0) + m_bits.count());
    CHMIScrollList& list = GetScrollList();
    list.SetCount(count);
    (void)list.Select(GetZiraRememberedRow(m_port));
    // The remembered row may lie past the new count; Select's result is ignored and the list keeps
    // whatever selection it ends with.
    list.Update(true);
    RequestRedraw();
    // The F5 label depends on the selected model, so the soft keys are rebuilt after every
    // recount.
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager()) keys->RequestRebuild();
}

std::int32_t CLCDCrsZiraUnitList::RowModelIndex(std::int32_t row) const { return ZiraRowModelIndex(m_port, m_bits, row); }

std::int32_t CLCDCrsZiraUnitList::SelectedModelIndex() { return RowModelIndex(GetScrollList().GetSelected()); }

void CLCDCrsZiraUnitList::OnZiraPortChanged(std::int32_t port)
{
    if (port == m_port) Recount();
}

void CLCDCrsZiraUnitList::OnUpdate()
{
    CLCDCrsScrollListV::OnUpdate();
    const std::int32_t selected = GetScrollList().GetSelected();
    // Only a real selection is stored, so an empty list does not wipe the row remembered for its
    // port.
    if (selected >= 0) g_rememberedRows[zira_art::PortSlot(m_port)] = selected;
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager()) keys->RequestRebuild();
}

void CLCDCrsZiraUnitList::DrawRowBackground(CHMIGraphPort& port, std::int32_t /*row*/, const SRect16& rect)
{
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    port.EraseRect(rect);
}

void CLCDCrsZiraUnitList::DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    CZiraModelInfo own(GetZiraInfo(m_port));
    CZiraModelInfo kind;
    CZiraModelInfo* unit = &own;
    // Only when the port has a unit does row 0 draw it from the port's live info. Every other row
    // draws a bare model built from the row's model index.
    if (!(row == 0 && PortHasUnit())) {
        kind.SetModelIndex(RowModelIndex(row));
        unit = &kind;
    }
    std::int16_t halfWidth = 0;
    std::int16_t halfHeight = 0;
    if (const SHMIPackedImage* picture = GetZiraUnitPicture(unit->GetModelIndex(), &halfWidth, &halfHeight)) {
        // Lifts the picture by half its height so that it is centred on y 27 of the 55-pixel row.
        port.MoveTo(rect.left + 10, rect.top + 27 - halfHeight);
        port.DrawImage(picture->bytes.data());
    }
    UseLCDFont(port);
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    port.MoveTo(rect.left + 110, rect.top + 22);
    port.DrawString(unit->GetModelName());
    if (row == GetScrollList().GetSelected()) {
        (void)port.SetPenColor(kLCDColorCursor);
        // The selected row gets a two-pixel cursor frame: the row rectangle plus one inset by a
        // pixel.
        port.FrameRect(rect);
        port.FrameRectXY(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    }
}

// ---- console info ----

CLCDPaneConsoleInfo::CLCDPaneConsoleInfo(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_port(GetZiraStreamPort())
{
    SetSize(kConsoleInfoWidth, kConsoleInfoHeight);
}

const char* CLCDPaneConsoleInfo::RoleText() const { return GetZiraInfo(m_port).IsSplitPort() ? "SPLIT" : "MASTER"; }

void CLCDPaneConsoleInfo::DrawSelf(CHMIGraphPort& port)
{
    UseLCDFont(port);
    port.SetColors(kLCDColorCaptionText, kLCDColorDarkPaneBack);
    port.EraseRectXY(0, 0, Width(), Height());
    // x 32 is the middle of the 65-pixel pane. Any port other than 1 is labelled A.
    DrawCentred(port, 32, 0, m_port == 1 ? "ZIRA B" : "ZIRA A");
    (void)port.SetPenColor(kLCDColorText);
    DrawCentred(port, 32, 13, RoleText());
}

// ---- connection lines ----

std::vector<SZiraLineShape> ZiraConnectShapes(std::int32_t first, std::int32_t count, std::int32_t visible,
                                              bool portUnit)
{
    using K = SZiraLineShape;
    // Coordinates are relative to the pane, and visible row i starts at 55 * i. Row 0 always gets
    // the upstream line and right arrow; the downstream return pair is added only when the top
    // visible row is the port's own unit. Example: first 0, count 3, visible 5 with a port unit
    // gives 6 shapes for the top row, 5 for row 1 at y 55 and 3 for row 2 at y 110, since nothing
    // follows row 2; 14 shapes in all.
    std::vector<SZiraLineShape> shapes;
    if (count <= 0) return shapes;
    const std::uint8_t up = kLCDColorZiraUpstream;
    const std::uint8_t down = kLCDColorZiraDownstream;
    shapes.push_back({K::kRect, 0, 25, 38, 2, up});
    shapes.push_back({K::kArrowRight, 38, 22, 4, 8, up});
    if (first == 0 && portUnit) {
        shapes.push_back({K::kRect, 4, 17, 38, 2, down});
        shapes.push_back({K::kArrowLeft, 0, 14, 4, 8, down});
    }
    // In a scrolled list the trunk runs up off the top edge, towards the rows above.
    if (first != 0) {
        shapes.push_back({K::kRect, 20, 0, 2, 27, up});
        shapes.push_back({K::kRect, 19, 24, 4, 4, up});
    }
    // When rows follow the top one, the trunk continues down into the next row.
    if (count - first - 1 > 0) {
        shapes.push_back({K::kRect, 19, 24, 4, 4, up});
        shapes.push_back({K::kRect, 20, 28, 2, 27, up});
    }
    // Stops at the last visible row or the last row, whichever comes first.
    for (std::int32_t i = 1; i < visible && first + i < count; ++i) {
        const auto y = static_cast<std::int16_t>(kRowHeight * i);
        shapes.push_back({K::kRect, 20, y, 2, 27, up});
        shapes.push_back({K::kRect, 21, static_cast<std::int16_t>(y + 25), 17, 2, up});
        shapes.push_back({K::kArrowRight, 38, static_cast<std::int16_t>(y + 22), 4, 8, up});
        if (first + i + 1 < count) {
            shapes.push_back({K::kRect, 19, static_cast<std::int16_t>(y + 24), 4, 4, up});
            shapes.push_back({K::kRect, 20, static_cast<std::int16_t>(y + 28), 2, 27, up});
        }
    }
    return shapes;
}

// Attaches to the pane with the unit list's id under the same parent, and the port page adds the
// list before this pane. The result is not checked; when no list is found, Shapes is empty and
// only the background is drawn.
CLCDPaneZiraConnectLine::CLCDPaneZiraConnectLine(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_port(GetZiraStreamPort())
{
    SetSize(kLineWidth, kLineHeight);
    (void)AttachToPane(parent, kUnitListId);
}

CLCDCrsZiraUnitList* CLCDPaneZiraConnectLine::List()
{
    CHMIScrollList* list = GetList();
    // Null when no list is attached or when its owner is not a unit list.
    return list != nullptr ? dynamic_cast<CLCDCrsZiraUnitList*>(list->GetOwner()) : nullptr;
}

std::vector<SZiraLineShape> CLCDPaneZiraConnectLine::Shapes()
{
    CLCDCrsZiraUnitList* list = List();
    if (list == nullptr) return {};
    const CHMIScrollList& rows = list->GetScrollList();
    return ZiraConnectShapes(rows.GetFirst(), rows.GetCount(), rows.GetVisibleRows(), list->PortHasUnit());
}

void CLCDPaneZiraConnectLine::OnZiraPortChanged(std::int32_t port)
{
    if (port == m_port) RequestRedraw();
}

void CLCDPaneZiraConnectLine::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorZiraUpstream, kLCDColorDarkPaneBack);
    port.EraseRectXY(0, 0, Width(), Height());
    for (const SZiraLineShape& s : Shapes()) {
        (void)port.SetPenColor(s.colour);
        const int right = s.x + s.width;
        const int bottom = s.y + s.height;
        switch (s.kind) {
        case SZiraLineShape::kRect: port.FillRectXY(s.x, s.y, right, bottom); break;
        case SZiraLineShape::kArrowRight:
            // Arrowheads are 8 pixels high, so the tip at y + 4 sits in the middle. A right arrow
            // points at x + width and a left arrow at x.
            port.FillTriangle({s.x, s.y}, {static_cast<std::int16_t>(right), static_cast<std::int16_t>(s.y + 4)},
                              {s.x, static_cast<std::int16_t>(bottom)});
            break;
        case SZiraLineShape::kArrowLeft:
            port.FillTriangle({static_cast<std::int16_t>(right), s.y}, {s.x, static_cast<std::int16_t>(s.y + 4)},
                              {static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)});
            break;
        }
    }
}

// ---- unit-setup key ----

struct CLCDFKeyCmdrZiraUnitSetup::SRow {
    std::int32_t model;
    const char* label;
    bool (*action)(std::int32_t port, CHMIWindow* window);
};

namespace {

bool OpenMergeUnitConfig(std::int32_t port, CHMIWindow* window)
{
    // Points the ZIRA target server at this port first; if that fails, nothing opens.
    if (!GetTargetZiraServer().SetTarget(port)) return false;
    return g_overview != nullptr && g_overview(window);
}

// Only the merge unit model has a setup action. Any other selected model leaves the key without a
// row.
constexpr std::array<CLCDFKeyCmdrZiraUnitSetup::SRow, 1> kUnitSetupRows{{
    {kMergeUnitIndex, "NB-70M\rCONFIG", &OpenMergeUnitConfig},
}};

CLCDCrsZiraUnitList* UnitListOf(CHMIWindow* window)
{
    return window != nullptr ? dynamic_cast<CLCDCrsZiraUnitList*>(FindDescendantById(window, kUnitListId))
                             : nullptr;
}

} // namespace

void SetZKT70OverviewOpener(ZKT70OverviewOpener opener) noexcept { g_overview = opener; }

const CLCDFKeyCmdrZiraUnitSetup::SRow* CLCDFKeyCmdrZiraUnitSetup::SelectedRow() const
{
    // The cast is needed because GetOwnerWindow is not const. The list is looked up in the window
    // on each call, so it follows rebuilt pages.
    CLCDCrsZiraUnitList* list = UnitListOf(const_cast<CLCDFKeyCmdrZiraUnitSetup*>(this)->GetOwnerWindow());
    if (list == nullptr) return nullptr;
    const std::int32_t model = list->SelectedModelIndex();
    for (const SRow& row : kUnitSetupRows) {
        if (row.model == model) return &row;
    }
    return nullptr;
}

const std::string& CLCDFKeyCmdrZiraUnitSetup::GetLabel() const
{
    // A disabled key, or a selection with no table row, shows the base label.
    const SRow* row = IsEnabled() ? SelectedRow() : nullptr;
    // The label is copied into the mutable member because the override must return a reference.
    m_shown = row != nullptr ? row->label : CLCDFKeyCmdr::GetLabel();
    return m_shown;
}

bool CLCDFKeyCmdrZiraUnitSetup::Execute()
{
    const SRow* row = SelectedRow();
    // Returns false without acting when the selected model has no row.
    if (row == nullptr) return false;
    CHMIWindow* window = GetOwnerWindow();
    CLCDCrsZiraUnitList* list = UnitListOf(window);
    // The port comes from the list rather than the stream port, because another page's stream may
    // have changed the stream port since.
    return list != nullptr && row->action(list->GetPort(), window);
}
