// The NAME LIST screen's stream and frame script, its COPY popup and its start-up.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/screens/chcopy/ChCopy.h"
#include "console/screens/chname/ChNameEdit.h"
#include "console/screens/meter/MeterScreens.h"
#include "console/screens/namelist/ChDispDcaPage.h"
#include "console/screens/namelist/NameList.h"

#include <array>

namespace {

using namespace name_list;
using S = std::int16_t;
using U8 = std::uint8_t;

// One group of the frame: the holder pane's origin, its target kind and how many strips it holds;
// kind and count are narrowed to int8 when the holder is added.
struct SGroupRow {
    S x;
    S y;
    int kind;
    int count;
};

// The seven groups in the frame: AUX, MTX, MAIN L/R, MAIN C, DCA, MUTE, CH.
constexpr std::array<SGroupRow, 7> kGroups{{
    {17, 20, CTargetCh::kAux, 8},
    {159, 20, CTargetCh::kMtx, 4},
    {159, 120, CTargetCh::kMain, 2},
    {159, 160, CTargetCh::kMainC, 1},
    {301, 20, CTargetCh::kDca, 4},
    {443, 20, CTargetCh::kMute, 4},
    {17, 204, CTargetCh::kCh, 32},
}};

// Draws the screen's fixed frame into `script`: a background fill over the frame's inner area,
// then 19 bars in the info colour as dividers and heading strips, then the 11 group captions on
// top of them, then the MAIN bracket.
void WriteFrameScript(CHMIDrawScriptData& script)
{
    CHMIDrawScriptBuilder b;
    b.FillIn(kLCDColorListBack, {2, 2, 576, 370});
    WriteNameListBars(b,
                      {{4, 4, 146, 20},     {148, 4, 288, 20},    {290, 4, 574, 20},    {148, 102, 288, 120},
                       {4, 188, 574, 204},  {4, 20, 6, 182},      {146, 20, 148, 182},  {288, 20, 290, 102},
                       {288, 118, 290, 182}, {430, 20, 432, 102},  {572, 20, 574, 102},  {290, 102, 574, 184},
                       {4, 182, 290, 184},  {4, 204, 6, 366},     {146, 204, 148, 366}, {288, 204, 290, 366},
                       {430, 204, 432, 366}, {572, 204, 574, 366}, {4, 366, 574, 368}},
                      {{55, 7, "AUX"}, {82, 7, "1-8"}, {196, 7, "MTX"}, {223, 7, "1-4"}, {203, 106, "MAIN"},
                       {334, 7, "DCA"}, {362, 7, "1-4"}, {473, 7, "MUTE"}, {509, 7, "1-4"}, {267, 191, "CH"},
                       {286, 191, "1-32"}});
    // MAIN L/R are always a pair: a fixed closed bracket where a mark would be.
    b.Colors(kLCDColorText, kLCDColorListBack).Fill({255, 128, 262, 156}).Erase({255, 130, 260, 154});
    // The script is closed before BuildInto; BuildInto packs what was written so far into
    // `script`.
    b.End();
    b.BuildInto(script);
}

// Registers `object` with the HMI reference registry and narrows the handle to int32 so it fits a
// soft key's argument. Here it carries the COPY popup's layout to TryOpenWindowFromStream.
template <class T>
[[nodiscard]] std::int32_t RefArgument(T* object)
{
    return static_cast<std::int32_t>(GetHMIRefRegistry().Add(object));
}

// Opens the channel name editor on the NAME LIST target. When there is no commander, the editor is
// opened with a null owner window.
bool NameEditFKeyCallback(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    return OpenChNameEdit(GetNameListTarget(), commander != nullptr ? commander->GetOwnerWindow() : nullptr);
}

} // namespace

// All bars are filled first and the text style is set once before the captions, so every caption
// is drawn over the bars rather than under them.
void WriteNameListBars(CHMIDrawScriptBuilder& builder, std::initializer_list<SRect16> bars,
                       std::initializer_list<SNameListCaption> captions)
{
    for (const SRect16& r : bars) {
        builder.FillIn(kLCDColorInfoBack, r);
    }
    builder.LCDTextStyle();
    for (const SNameListCaption& c : captions) {
        builder.TextAt(c.x, c.y, c.text);
    }
}

// Returns null while no CNameListScreens instance exists. Otherwise it returns the target that the
// COPY popup record also points at.
CTargetChServer* GetNameListTarget() noexcept
{
    CNameListScreens* screens = CNameListScreens::Get();
    return screens != nullptr ? &screens->GetTarget() : nullptr;
}

// Builds the frame script and the COPY popup layout, then, only if meter screens exist, hands them
// the NAME LIST screen's pane layout and soft-key layout as two lambdas. The frame lambda keeps a
// raw pointer into m_frameScript, so that script must outlive every layout built from it.
CNameListScreens::CNameListScreens(const CLCDDrawObjects& objects)
    : CurrentInstance(this), m_dcaPage(std::make_unique<CChDispDcaPage>(objects))
{
    WriteFrameScript(m_frameScript);
    {
        CHMILayoutBuilder b;
        b.Element(&CLCDWinPopupChCopy::Create);
        // The popup record points at m_target, so the COPY popup works on the same target as
        // GetNameListTarget.
        CLCDWinPopupChCopy::WriteRecord(b, S{-1}, S{-1}, S{-1}, S{374}, &m_target);
        b.Children();
        // Key 7 closes the popup; its argument 0 is unused.
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End().End();
        b.BuildInto(m_copyPopup);
    }
    CMeterScreens* meter = CMeterScreens::Get();
    // Without meter screens, the frame script and popup are still built, but no screen is
    // registered and the popup is never registered for a key.
    if (meter == nullptr) {
        return;
    }
    const SHMIDrawScript* frame = m_frameScript.Script();
    // The popup is registered once here; the COPY key passes this handle back to
    // TryOpenWindowFromStream.
    const std::int32_t copy = RefArgument(&m_copyPopup);
    meter->WriteNameListScreen(
        &CLCDScreenNameList::Create,
        [frame](CHMILayoutBuilder& b) {
            b.Add<CLCDPaneFrameBlueS>(S{71}, S{4}, S{578}, S{372}, frame).Children();
            // One holder pane per group in kGroups order, each at its own origin, with a zero
            // second argument and the group's strip count.
            for (const SGroupRow& g : kGroups) {
                b.Add<CNameListPaneGrpHolder>(g.x, g.y, static_cast<std::int8_t>(g.kind), std::int8_t{0},
                                              static_cast<std::int8_t>(g.count));
            }
            b.End();
        },
        [copy](CHMILayoutBuilder& b) {
            b.Add<AddLCDFKeyCmd<CNameListFKeyCmdrLink>>(U8{4}, "LINK");
            b.Add<AddLCDFKeyCmdrCmd>(U8{5}, "NAME\rEDIT", &NameEditFKeyCallback, 0);
            b.Add<LatchFKeyCmdrCmd>();
            b.Add<AddLCDFKeyCmd<CNameListFKeyCmdrCopyLib>>(U8{6}, "COPY",
                                                             static_cast<CHMIFKeyCmdr::Callback>(&TryOpenWindowFromStream), copy);
        });
}

// Releases the DCA page explicitly, before the other members are destroyed.
CNameListScreens::~CNameListScreens() { m_dcaPage.reset(); }
