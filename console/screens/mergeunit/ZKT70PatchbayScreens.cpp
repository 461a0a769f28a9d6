/*
 * Builds every merge and output patchbay layout once, when the screens object is created, and
 * keeps them for opening later. One layout of each kind is made per device port. Both kinds share
 * a body: a background script, scrollbars, a grid and three CURRENT ASSIGN boxes. Merge windows
 * also get tab and port F-keys that switch between the merge layouts, and they share the mergeTabs
 * memorizer. Output windows stand alone and are opened by port number. The getters accept ports 1
 * to kDevicePorts only.
 */
#include "console/screens/mergeunit/ZKT70PatchbayScreens.h"

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/HMIRefArgument.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/screens/mergeunit/ZKT70MergePatchbay.h"
#include "console/screens/mergeunit/ZKT70OutputPatchbay.h"

#include <array>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// The F-key labels are indexed by port minus 1.
constexpr std::array<const char*, zkt70::kDevicePorts> kPortLabels{"PORT1", "PORT2", "PORT3", "PORT4"};

// Which grid a body holds.
enum class EGrid : std::uint8_t { kMerge, kOutput };

} // namespace

struct CZKT70PatchbayScreens::SData {
    // mergeTabs keeps the addresses of the merge layouts, which are filled in later by the
    // constructor body.
    SData()
        : mergeTabs(CHMIMemorizer::Entries{&merge[0], &merge[1], &merge[2], &merge[3]})
    {
        // The background comes first because every body passes background.Script() to its frame.
        WriteBackground();
        for (int port = 1; port <= zkt70::kDevicePorts; ++port) {
            WriteMerge(port);
            WriteOutput(port);
        }
    }

    std::array<CHMILayout, zkt70::kDevicePorts> merge;
    std::array<CHMILayout, zkt70::kDevicePorts> output;
    CUITabWindowMemorizer mergeTabs;
    CHMIDrawScriptData background;

    void WriteBackground()
    {
        CHMIDrawScriptBuilder d;
        d.LCDTextStyle().Colors(kLCDColorCaptionText, kLCDColorBackground).TextFlags(161, 15, "CURRENT ASSIGN", kDrawTextCentred);
        d.Pen(34).Triangle({157, 45}, {157, 57}, {163, 51}).End();
        d.BuildInto(background);
    }

    // The grid's children of the merge windows: columns, rows, lines, lamps.
    static void WriteMergeGrid(CHMILayoutBuilder& b)
    {
        // Children opens the frame's nesting, and the End below closes it. In the merge grid each
        // line is a row at a 20-pixel pitch, and each meter sits over a column at a 25-pixel
        // pitch.
        b.Add<CZKT70CrsMatrixFrameInPb>(S{20}, S{71}, S{651}, S{221}).Children();
        b.Add<CZKT70PaneInPbListH>(S{150}, S{21}, S{498}, S{17});
        b.Add<CZKT70PanePbListV>(S{28}, S{40}, S{120}, S{178}, "IN");
        for (int k = 0; k < zkt70_pb::kVisibleRows; ++k) {
            b.Add<CZKT70PaneInPbLine>(S{150}, static_cast<S>(40 + 20 * k), S{498}, S{18}, static_cast<std::int8_t>(k));
        }
        for (int k = 0; k < zkt70_pb::kVisibleColumns; ++k) {
            b.Add<CZKT70PaneInPbLevelIndi>(static_cast<S>(158 + 25 * k), S{7}, static_cast<U8>(k));
        }
        b.End();
    }

    // The grid's children of the output windows: columns, rows, lines, meters.
    static void WriteOutputGrid(CHMILayoutBuilder& b)
    {
        // The output grid swaps orientation: each line is a column at 150 + 25k, so k = 3 sits at
        // x 225, and each row gets one meter at y 44 + 20k.
        b.Add<CZKT70CrsMatrixFrameOutPb>(S{20}, S{71}, S{651}, S{221}).Children();
        b.Add<CZKT70PaneOutPbListH>(S{150}, S{21}, S{498}, S{17});
        b.Add<CZKT70PaneOutPbListV>(S{28}, S{40}, S{120}, S{178}, "OUT");
        for (int k = 0; k < zkt70_pb::kVisibleColumns; ++k) {
            b.Add<CZKT70PaneOutPbLine>(static_cast<S>(150 + 25 * k), S{40}, S{23}, S{178}, static_cast<std::int8_t>(k));
        }
        for (int k = 0; k < zkt70_pb::kVisibleRows; ++k) {
            b.Add<CZKT70PaneLevelIndiZiraOut>(S{10}, static_cast<S>(44 + 20 * k), static_cast<U8>(k));
        }
        b.End();
    }

    // Adds three framed boxes, each with one child: source, destination and device info. The
    // template arguments pick the merge or output variants.
    template <class Src, class Dst, class Device>
    static void WriteBoxes(CHMILayoutBuilder& b)
    {
        const auto* none = static_cast<const SHMIDrawScript*>(nullptr);
        b.Add<CLCDPaneFrameBlueSi2>(S{20}, S{39}, S{132}, S{26}, none).Children();
        b.Add<Src>(S{3}, S{3}, S{126}, S{20});
        b.End();
        b.Add<CLCDPaneFrameBlueSi2>(S{170}, S{39}, S{132}, S{26}, none).Children();
        b.Add<Dst>(S{3}, S{3}, S{126}, S{20});
        b.End();
        b.Add<CLCDPaneFrameBlueSi2>(S{408}, S{7}, S{264}, S{58}, none).Children();
        b.Add<Device>(S{3}, S{3}, S{258}, S{52});
        b.End();
    }

    // Both window kinds share this body; only the grid and the box types differ.
    void WriteBody(CHMILayoutBuilder& b, EGrid grid)
    {
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, background.Script());
        b.Add<CLCDPaneScrollBarVwF>(S{675}, S{109}, S{0}, S{183});
        b.Add<CLCDPaneScrollBarHwF>(S{169}, S{296}, S{503}, S{0});
        if (grid == EGrid::kMerge) {
            WriteMergeGrid(b);
            WriteBoxes<CZKT70PaneInPbCurAsgnSrc, CZKT70PaneInPbCurAsgnDst, CZKT70PaneInPbCurPortDevInfo>(b);
        } else {
            WriteOutputGrid(b);
            WriteBoxes<CZKT70PaneOutPbCurAsgnSrc, CZKT70PaneOutPbCurAsgnDst, CZKT70PaneOutPbCurPortDevInfo>(b);
        }
    }

    void WriteMerge(int port)
    {
        const auto at = static_cast<std::size_t>(port - 1);
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopupX>(S{-1}, S{-1}, S{-1}, S{376}, "NB-70M MERGE PATCHBAY",
                                static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        // The port command precedes the body, whose panes read the current port in their
        // constructors.
        b.Add<SetZKT70CurrentPortCmd>(static_cast<U8>(zkt70_pb::kMergePortKind), static_cast<U8>(port));
        WriteBody(b, EGrid::kMerge);
        b.Add<CLCDPaneTabCurLineG>(static_cast<S>(port), S{0});
        b.Add<SetMemorizerIndexCmd>(static_cast<CHMIMemorizer*>(&mergeTabs), static_cast<U8>(port - 1));
        // Each port gets an F-key in slot port minus 1 that switches to that port's merge layout.
        for (int other = 1; other <= zkt70::kDevicePorts; ++other) {
            const auto index = static_cast<std::size_t>(other - 1);
            b.Add<AddLCDFKeyCmd<CZKT70FKeyTabOthersInPb>>(static_cast<U8>(other - 1), kPortLabels[index],
                                                          &SwitchWindowFKeyCallback, HMIRefArgument(&merge[index]),
                                                          static_cast<U8>(other));
        }
        b.Add<AddLCDFKeyCmdrCmd>(U8{5}, "CLEAR", &RequestClearMergePort, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.Add<AddLCDFKeyCmd<CZKT70FKeyTabCurrentInPb>>(static_cast<U8>(port - 1), kPortLabels[at],
                                                       static_cast<U8>(port));
        b.End().End();
        b.BuildInto(merge[at]);
    }

    void WriteOutput(int port)
    {
        CHMILayoutBuilder b;
        // The port byte is the last field of the window record, which CLCDWinPopupZKT70OutPb reads
        // back.
        b.Add<CLCDWinPopupZKT70OutPb>(S{-1}, S{-1}, S{-1}, S{376}, "NB-70M OUTPUT PATCHBAY", static_cast<U8>(port))
            .Children();
        b.Add<SetZKT70CurrentPortCmd>(static_cast<U8>(zkt70_pb::kOutputPortKind), static_cast<U8>(port));
        WriteBody(b, EGrid::kOutput);
        b.Add<AddLCDFKeyCmdrCmd>(U8{5}, "CLEAR", &RequestClearOutputPort, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End().End();
        b.BuildInto(output[static_cast<std::size_t>(port - 1)]);
    }
};

CZKT70PatchbayScreens::CZKT70PatchbayScreens() : CurrentInstance(this), m_data(std::make_unique<SData>()) {}

CZKT70PatchbayScreens::~CZKT70PatchbayScreens() = default;

CUITabWindowMemorizer& CZKT70PatchbayScreens::MergeTabs() noexcept { return m_data->mergeTabs; }

const CHMILayout* CZKT70PatchbayScreens::GetMergeWindow(int port) const noexcept
{
    // Returns null for ports outside 1 to kDevicePorts.
    return port >= 1 && port <= zkt70::kDevicePorts ? &m_data->merge[static_cast<std::size_t>(port - 1)] : nullptr;
}

const CHMILayout* CZKT70PatchbayScreens::GetOutputWindow(int port) const noexcept
{
    return port >= 1 && port <= zkt70::kDevicePorts ? &m_data->output[static_cast<std::size_t>(port - 1)] : nullptr;
}

bool OpenZKT70MergePatchbay(CHMIWindow* opener)
{
    CZKT70PatchbayScreens* patchbays = CZKT70PatchbayScreens::Get();
    // Returns false when there is no screens instance or the tab fails to open.
    return patchbays != nullptr && patchbays->MergeTabs().OpenTab(-1, opener);
}

bool OpenZKT70OutputPatchbay(int port, CHMIWindow* opener)
{
    const CZKT70PatchbayScreens* patchbays = CZKT70PatchbayScreens::Get();
    const CHMILayout* layout = patchbays != nullptr ? patchbays->GetOutputWindow(port) : nullptr;
    // Returns false when there is no instance, the port is out of range or OpenWindow returns
    // null.
    return layout != nullptr && OpenWindow(layout, opener) != nullptr;
}
