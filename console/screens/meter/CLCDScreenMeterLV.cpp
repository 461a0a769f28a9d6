/*
 * Runs the LAYER VIEW meter screen and the KQ-52 page's title and channel-name panes. The screen
 * keeps its strip targets in step with the panel layer. While strips are built,
 * SetMeterLVCurrentStrip puts a position and its target into the build context, and each strip
 * pane binds to whatever that context holds when it is constructed. Focus and selection are kept
 * in step in both directions. OnTargetChanged raises m_focusSync so that the focus move it makes
 * is not read back by OnFocusChanged as a new selection. The page switcher rebuilds its page only
 * when the plan's layout kind changes.
 */
#include "console/screens/meter/CLCDScreenMeterLV.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICrsMoveEvaluator.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/library/CLibDataCh.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CUISelectedCh.h"

#include <array>
#include <memory>

namespace {

// Read by strip constructors during a build; the screen's destructor clears it when it still
// points into that screen.
constinit SMeterLVBuildContext g_context{};
// Stays all null until SetMeterLVLayouts installs layouts; with null pointers the switcher builds
// and draws nothing.
constinit SMeterLVLayouts g_lvLayouts{};

// Layout codes of the plans and the kinds of their pages.
constexpr int kCodeZKT64 = 0;
constexpr int kCodeZKT58 = 1;
constexpr int kCodeZKT58JTX = 2;
constexpr int kCodeKQ52 = 3;
// The strip kind of a ZKT58JTX layer that selects kind 3 rather than 2 in LayoutKindOfPlan.
constexpr int kJtxBusLayerKind = 2;

// Half-open test: for rect {0,0,10,10} the point (10,5) is outside, and an empty rect holds no
// point.
bool Contains(const SRect16& rect, SPoint16 point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

} // namespace

SMeterLVBuildContext& MeterLVBuildContext() noexcept { return g_context; }

void SetMeterLVLayouts(const SMeterLVLayouts& layouts) noexcept { g_lvLayouts = layouts; }

CTargetChServer* GetMeterLVStripTarget(CHMIPane* pane, int position)
{
    // Null for a null pane or for a root that is not a LAYER VIEW screen.
    auto* screen = pane != nullptr ? dynamic_cast<CLCDScreenMeterLV*>(pane->GetRoot()) : nullptr;
    return screen != nullptr ? screen->GetStripTarget(position) : nullptr;
}

void SetMeterLVStripContext(CHMIPane* pane, int position)
{
    // The position is narrowed to a signed byte. A position outside 0 to 15 gets the spare target,
    // which stays at none.
    g_context.position = static_cast<std::int8_t>(position);
    g_context.target = GetMeterLVStripTarget(pane, position);
}

void RebuildKeepingContexts(CHMIPane& pane, std::optional<int> position)
{
    // Keeps a copy of the enclosing strip context and puts it back after the rebuild. Without
    // that, panes built later in the enclosing build would bind to the last strip of this rebuild.
    const CHMIBuildContextScope nested;
    const SMeterLVBuildContext strip = g_context;
    if (position.has_value()) {
        SetMeterLVStripContext(&pane, *position);
    }
    pane.Rebuild();
    g_context = strip;
}

CHMIPane* SetMeterLVCurrentStrip::Create(CHMIPaneStream& stream, CHMIPane* parent)
{
    // The byte is read as signed. The context is set only if the read succeeded, and no pane is
    // created.
    const auto position = static_cast<std::int8_t>(HMIReadU8(stream));
    if (stream.IsSuccess()) {
        SetMeterLVStripContext(parent, position);
    }
    return nullptr;
}

void SetMeterLVCurrentStrip::WriteRecord(CHMILayoutBuilder& builder, std::int8_t position) { builder.S8(position); }

// ---- the screen ---------------------------------------------------------------------------

CLCDScreenMeterLV::CLCDScreenMeterLV(CDataStream& stream)
    : CLCDScreen(stream), CTargetChListener(GetSelectedCh())
{
    // The strips are built with their targets.
    OnLayerChanged();
}

CLCDScreenMeterLV::~CLCDScreenMeterLV()
{
    // Clears the context only when it points at this screen's own target, so a context that
    // belongs to another screen is left alone.
    if (g_context.target != nullptr && GetMeterLVStripTarget(this, g_context.position) == g_context.target) {
        g_context = {};
    }
    // The strips (and with them their listeners) go before the targets.
    DeleteChildren();
}

CHMIPane* CLCDScreenMeterLV::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // If Build throws, the unique_ptr deletes the screen; on success ownership passes to the
    // caller.
    auto screen = std::make_unique<CLCDScreenMeterLV>(stream);
    screen->Build();
    return screen.release();
}

CTargetChServer* CLCDScreenMeterLV::GetStripTarget(int position) noexcept
{
    // The unsigned cast turns a negative position into a large value, so one compare rejects both
    // ends; for example, -1 gives the spare.
    if (static_cast<unsigned>(position) < static_cast<unsigned>(meter_lv::kStripCount)) {
        return &m_targets[static_cast<std::size_t>(position)];
    }
    return &m_spare;
}

void CLCDScreenMeterLV::OnLayerChanged()
{
    CUIPanelLayer* layer = GetPanelLayer();
    // Strip i of the layer feeds target i. A missing layer, a missing strip or a strip of kind
    // none clears the target.
    for (int i = 0; i < meter_lv::kStripCount; ++i) {
        CTargetChServer& target = m_targets[static_cast<std::size_t>(i)];
        const CUIPanelChStrip* strip = layer != nullptr ? layer->GetStrip(i) : nullptr;
        if (strip != nullptr && strip->GetKind() != CTargetCh::kNone) {
            (void)target.Set(strip->GetKind(), strip->GetIndex());
        } else {
            (void)target.Clear();
        }
    }
}

SRect16 CLCDScreenMeterLV::StripRect(int position)
{
    // Strip panes carry the id 1000 + position. A missing pane gives an empty rect, which Contains
    // never matches.
    CHMIPane* strip = FindDescendantById(static_cast<std::int16_t>(meter_lv::kStripIdBase + position));
    return strip != nullptr ? strip->GetAbsRect() : SRect16{};
}

CTargetChServer* CLCDScreenMeterLV::FindStripOfPoint(SPoint16 point)
{
    // The first strip in position order whose rect holds the point wins.
    for (int i = 0; i < meter_lv::kStripCount; ++i) {
        if (Contains(StripRect(i), point)) {
            return &m_targets[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

void CLCDScreenMeterLV::OnFocusChanged(CHMICursor* cursor)
{
    CUISelectedCh* selected = GetSelectedCh();
    // While m_focusSync is set, the move came from OnTargetChanged and must not select again.
    if (m_focusSync || cursor == nullptr || cursor->GetPane() == nullptr || selected == nullptr) {
        return;
    }
    const SRect16 rect = cursor->GetPane()->GetAbsRect();
    // A cursor belongs to the strip that holds its pane's top-left corner. A cursor outside every
    // strip selects nothing.
    if (const CTargetChServer* strip = FindStripOfPoint({rect.left, rect.top}); strip != nullptr) {
        (void)selected->Set(strip->GetKind(), strip->GetIndex());
    }
}

CHMICursor* CLCDScreenMeterLV::FindStripCursor()
{
    const CTargetChServer* selected = GetServer();
    if (selected == nullptr || !selected->IsValid()) {
        return nullptr;
    }
    CHMICursor* focused = GetFocused();
    const SRect16 focusedRect = focused != nullptr && focused->GetPane() != nullptr ? focused->GetPane()->GetAbsRect()
                                                                                   : SRect16{};
    // If the focus is already on a strip showing the selected channel, there is no move to make.
    if (focused != nullptr) {
        const CTargetChServer* strip = FindStripOfPoint({focusedRect.left, focusedRect.top});
        if (strip != nullptr && strip->Equals(selected->GetKind(), selected->GetIndex())) {
            return nullptr;
        }
    }
    int position = -1;
    // Takes the first strip showing the selected channel. If no strip shows it, the channel is not
    // on this layer and null is returned.
    for (int i = 0; i < meter_lv::kStripCount && position < 0; ++i) {
        if (m_targets[static_cast<std::size_t>(i)].Equals(selected->GetKind(), selected->GetIndex())) {
            position = i;
        }
    }
    if (position < 0) {
        return nullptr;
    }
    const SRect16 strip = StripRect(position);
    SRect16 reference = focusedRect;
    if (focused != nullptr) {
        // Slides the focused rect sideways so its left edge meets the strip's, keeping its row.
        // Example: focus {40,100,70,112} and strip left 120 give dx 80 and a reference of
        // {120,100,150,112}.
        const std::int16_t dx = static_cast<std::int16_t>(strip.left - focusedRect.left);
        reference.left = static_cast<std::int16_t>(reference.left + dx);
        reference.right = static_cast<std::int16_t>(reference.right + dx);
    } else {
        // With no focus, the reference is the strip's bottom pixel row, so the cursor nearest the
        // bottom of the strip wins.
        reference = {strip.left, static_cast<std::int16_t>(strip.bottom - 1), strip.right, strip.bottom};
    }
    const CHMICrsMoveEvaluator* evaluator = GetCrsPlainEvaluator();
    const CHMICrsMoveEvaluator plain;
    // Uses the screen's plain evaluator, or a default one when the screen has none.
    const CHMICrsMoveEvaluator& measure = evaluator != nullptr ? *evaluator : plain;
    CHMICursor* best = nullptr;
    std::int32_t bestDistance = 0;
    GetCursors().ForEach([&](CHMICursor& cursor) {
        if (!cursor.CanFocus() || cursor.GetPane() == nullptr) {
            return;
        }
        const SRect16 rect = cursor.GetPane()->GetAbsRect();
        if (!Contains(strip, {rect.left, rect.top})) {
            return;
        }
        const std::int32_t distance = measure.Distance(rect, reference);
        // Strict less-than keeps the earliest cursor on a tie.
        if (best == nullptr || distance < bestDistance) {
            best = &cursor;
            bestDistance = distance;
        }
    });
    return best;
}

void CLCDScreenMeterLV::OnTargetChanged()
{
    // The flag covers the SetFocus call, so OnFocusChanged ignores the move; it is cleared again
    // even when no cursor is found.
    m_focusSync = true;
    if (CHMICursor* cursor = FindStripCursor(); cursor != nullptr) {
        SetFocus(cursor);
    }
    m_focusSync = false;
}

void CLCDScreenMeterLV::OnOpened()
{
    // The base's open runs first. The focus memory is then set to the strip cursor, and left as
    // the base left it when FindStripCursor gives null.
    CLCDScreen::OnOpened();
    if (CHMICursor* cursor = FindStripCursor(); cursor != nullptr) {
        GetFocusMemory() = {cursor->GetIndex(), cursor->GetRect()};
    }
}

// ---- the page pane ------------------------------------------------------------------------

CMeterLVPaneSwitcher::CMeterLVPaneSwitcher(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    SetSize(-1, -1);
}

int CMeterLVPaneSwitcher::LayoutKindOfPlan()
{
    // Maps plan code to layout kind: 0 to 0, 1 to 1, 2 to 3 or 2 depending on the current layer's
    // strip kind, 3 to 4, anything else to -1. A missing panel layer counts as kind 2 under plan
    // 2.
    switch (GetModelConfig().GetMeterLayerViewKind()) {
    case kCodeZKT64:
        return 0;
    case kCodeZKT58:
        return 1;
    case kCodeZKT58JTX: {
        const CUIPanelLayer* layer = GetPanelLayer();
        return layer != nullptr && GetModelConfig().GetLayerStripKind(layer->GetCurrentLayer()) == kJtxBusLayerKind
                   ? 3
                   : 2;
    }
    case kCodeKQ52:
        return meter_lv::kKQ52Kind;
    default:
        return -1;
    }
}

void CMeterLVPaneSwitcher::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    // m_kind starts at -1, so the first page is built here, unless the plan also gives -1.
    UpdateLayoutKind();
}

void CMeterLVPaneSwitcher::UpdateLayoutKind()
{
    const int kind = LayoutKindOfPlan();
    // Fader-split changes that leave the kind as it is cost no rebuild.
    if (kind == m_kind) {
        return;
    }
    m_kind = kind;
    // No position is given, so the enclosing build's strip context survives the rebuild of the
    // page.
    RebuildKeepingContexts(*this);
}

const CHMILayout* CMeterLVPaneSwitcher::GetLayoutScript() const
{
    // The 48-channel plans' pages are not built: their kinds build nothing.
    return m_kind == meter_lv::kKQ52Kind ? g_lvLayouts.kq52Page : nullptr;
}

void CMeterLVPaneSwitcher::DrawSelf(CHMIGraphPort& port)
{
    // Only the KQ-52 kind has a background, and only when a script was installed.
    if (m_kind == meter_lv::kKQ52Kind && g_lvLayouts.kq52Back != nullptr) {
        RunHMIDrawScript(*g_lvLayouts.kq52Back, port);
    }
}

// ---- the name row ---------------------------------------------------------------------------

CMeterLVPaneNameBoxKQ52::CMeterLVPaneNameBoxKQ52(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), m_bank(HMIReadU8(stream))
{
}

void CMeterLVPaneNameBoxKQ52::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                          std::int16_t width, std::int16_t height, std::uint8_t bank)
{
    // Writes the base record and then the bank byte, the same order the constructor reads them in.
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.U8(bank);
}

CMeterLVPaneNameBoxKQ52::STitles CMeterLVPaneNameBoxKQ52::GetTitles() const
{
    const int layer = GetCurrentPanelLayer();
    // Layers 0 and 1 show "CH". Layer 2 shows "AUX" for bank 0 and "MTX"/"DCA" for any other bank.
    // Every other layer shows "USER".
    if (layer == 0 || layer == 1) {
        return {"CH", nullptr};
    }
    if (layer == 2) {
        return m_bank == 0 ? STitles{"AUX", nullptr} : STitles{"MTX", "DCA"};
    }
    return {"USER", nullptr};
}

void CMeterLVPaneNameBoxKQ52::DrawSelf(CHMIGraphPort& port)
{
    port.SetPenColor(kLCDColorBandBack);
    port.FillRect(GetSizeRect());
    if (const SLCDFonts* fonts = GetLCDFonts(); fonts != nullptr) {
        port.SetFont(fonts->font14pl);
    }
    port.SetPenColor(kLCDColorBrightText);
    port.SetTransparentBack();
    const STitles titles = GetTitles();
    if (titles.second == nullptr) {
        port.MoveTo(Width() / 2, 0);
        port.DrawStringCentered(titles.first);
        return;
    }
    // Two titles are centred on the two halves; for width 100 they sit at x 25 and 75.
    port.MoveTo(Width() / 4, 0);
    port.DrawStringCentered(titles.first);
    port.MoveTo(Width() * 3 / 4, 0);
    port.DrawStringCentered(titles.second);
}

CMeterLVPaneChNameKQ52::CMeterLVPaneChNameKQ52(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CTargetChListener(GetMeterLVStripTarget(parent, static_cast<std::int8_t>(HMIReadU8(stream))))
{
    SetSize(kWidth, kHeight);
    // Binds name and colour at once, so the first draw already has them.
    OnTargetChanged();
}

void CMeterLVPaneChNameKQ52::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::int8_t position)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.S8(position);
}

void CMeterLVPaneChNameKQ52::OnTargetChanged()
{
    const CTargetChServer* target = GetServer();
    // The name listener follows the target's channel, and the colour listener follows the target's
    // parameter 1. An invalid target clears both.
    if (target != nullptr && target->IsValid()) {
        (void)m_name.Set(target->GetKind(), target->GetIndex());
        (void)m_color.BindAddress(target->PrmAddress(1));
    } else {
        (void)m_name.Clear();
        m_color.Unbind();
    }
    RequestRedraw();
}

std::string CMeterLVPaneChNameKQ52::GetNumberText() const
{
    const CTargetChServer* target = GetServer();
    if (target == nullptr || !target->IsValid()) {
        return {};
    }
    const bool mainKind = target->GetKind() == CTargetCh::kMain || target->GetKind() == CTargetCh::kMainC;
    // On a user layer every kind but the two main kinds shows its name in the number row.
    if (GetModelConfig().IsUserLayer(GetCurrentPanelLayer()) && !mainKind) {
        return target->GetName();
    }
    return target->GetNumberText();
}

void CMeterLVPaneChNameKQ52::DrawSelf(CHMIGraphPort& port)
{
    const CTargetChServer* target = GetServer();
    const bool valid = target != nullptr && target->IsValid();
    // The strip colour fills both bands of a valid target; an invalid target gets the no-meter
    // background and no text.
    port.SetPenColor(valid ? target->GetStripColor() : kLCDColorNoMeterBack);
    port.FillRectXY(0, 0, kWidth, 15);
    port.FillRectXY(0, 16, kWidth, kHeight);
    if (!valid) {
        return;
    }
    const SLCDFonts* fonts = GetLCDFonts();
    if (fonts == nullptr) {
        return;
    }
    port.SetPenColor(kLCDColorBrightText);
    port.SetTransparentBack();
    port.SetFont(fonts->font14pl);
    port.MoveTo(kWidth / 2, 2);
    port.DrawStringCentered(GetNumberText().c_str());
    // The zeroed buffer has one byte more than the longest name, so it stays terminated. The name
    // row is drawn only if the read succeeds.
    std::array<char, CTargetCh::kNameLength + 1> name{};
    if (ReadTargetChName(target->GetKind(), target->GetIndex(), name)) {
        port.SetFont(fonts->font5x9pl);
        port.MoveTo(kWidth / 2, 18);
        port.DrawStringCentered(name.data());
    }
}
