/*
 * Builds and keeps the LCD's permanent frame data: draw scripts for the top bar, the help box and
 * the meter column, six meter-pane layouts, and the frame layout stream that ties them together.
 * The constructor fills everything in a fixed order, because later scripts and layouts point at
 * scripts built earlier in the same object. When it finishes, the instance becomes the one
 * GetLCDFrameLayouts returns. The destructor hands that role back to the instance that held it
 * before. Panes read the meter scripts and layouts by layout number through this global.
 */
#include "console/surface/CLCDFrameLayout.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDScrTitle.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/MeterScalePainters.h"
#include "console/surface/CLCDFramePanes.h"

namespace {

// The instance the constructor registered last; a constructor keeps the earlier value in
// m_previous so the destructor can restore it.
CLCDFrameLayouts* g_current = nullptr;

// The y of the second tick column carries bit 15: one pixel to the right.
constexpr std::int16_t kShiftedColumn = static_cast<std::int16_t>(0x8000);

// One meter-column layout: its index, bar count, scale-number routine and x, tick routine, and
// caption kind.
struct SMeterLayoutRow {
    int layout;
    bool threeMeters;
    HMIDrawRoutine numbers;
    std::int16_t numbersX;
    HMIDrawRoutine ticks;
    int caption; // 0 none, 1 BBC, 2 NORDIC
};

// Indexed by layout: even rows have two bars, odd rows three. Three-bar rows move the numbers
// right, from x 48 to 60, or to 65 for NORDIC.
constexpr std::array<SMeterLayoutRow, CLCDFrameLayouts::kMeterLayoutCount> kMeterLayouts{{
    {0, false, &DrawScaleDbfs, 48, &DrawTicks25, 0},
    {1, true, &DrawScaleDbfs, 60, &DrawTicks25, 0},
    {2, false, &DrawScaleBbc, 48, &DrawTicks20, 1},
    {3, true, &DrawScaleBbc, 60, &DrawTicks20, 1},
    {4, false, &DrawScaleNordic, 48, &DrawTicks25, 2},
    {5, true, &DrawScaleNordic, 65, &DrawTicks25, 2},
}};

// The MAIN bars: L on slot 1 and R on slot 2, with the centre bus C on slot 3 between them.
constexpr std::int16_t kMeterTop = 31;
// Slot numbers stay fixed whatever the position: L is 1, R is 2, C is 3. With two bars R takes x
// 30, the place C would have.
template <class L, class C, class R>
void AddMainMeters(CHMILayoutBuilder& b, bool threeMeters)
{
    b.Add<L>(std::int16_t{16}, kMeterTop, std::int16_t{1});
    if (threeMeters) {
        b.Add<C>(std::int16_t{30}, kMeterTop, std::int16_t{3});
        b.Add<R>(std::int16_t{42}, kMeterTop, std::int16_t{2});
    } else {
        b.Add<R>(std::int16_t{30}, kMeterTop, std::int16_t{2});
    }
}

// The caption kind picks the BBC, NORDIC or plain pane family. The closing End ends this layout
// stream, which has no children.
void WriteMeterPanes(CHMILayoutBuilder& b, const SMeterLayoutRow& row)
{
    switch (row.caption) {
    case 1:
        AddMainMeters<CLCDPaneLvMeterVLF_BBC_L, CLCDPaneLvMeterVLF_BBC_C, CLCDPaneLvMeterVLF_BBC_R>(b, row.threeMeters);
        break;
    case 2:
        AddMainMeters<CLCDPaneLvMeterVLF_NORDIC_L, CLCDPaneLvMeterVLF_NORDIC_C, CLCDPaneLvMeterVLF_NORDIC_R>(
            b, row.threeMeters);
        break;
    default:
        AddMainMeters<CLCDPaneLvMeterVLF_L, CLCDPaneLvMeterVLF_C, CLCDPaneLvMeterVLF_R>(b, row.threeMeters);
        break;
    }
    b.End();
}

// The x of each vertical separator in the top bar.
constexpr std::array<std::int16_t, 5> kTopSeparators{122, 441, 473, 561, 643};

} // namespace

const CLCDFrameLayouts* GetLCDFrameLayouts() noexcept { return g_current; }

// WriteScripts must run before WriteFrame, which embeds the top and help scripts. Registering as
// current comes last, so the global never points at half-built data.
CLCDFrameLayouts::CLCDFrameLayouts(const CLCDDrawObjects& objects) : m_previous(g_current)
{
    WriteScripts(objects);
    WriteMeterScripts(objects);
    for (const SMeterLayoutRow& row : kMeterLayouts) {
        CHMILayoutBuilder b;
        WriteMeterPanes(b, row);
        // row.layout is 0 to 5, so the index stays inside the array.
        b.BuildInto(m_meterLayouts[static_cast<std::size_t>(row.layout)]);
    }
    WriteFrame();
    g_current = this;
}

CLCDFrameLayouts::~CLCDFrameLayouts()
{
    // Only the current instance restores the earlier one; destroying an older instance leaves the
    // global alone.
    if (g_current == this) {
        g_current = m_previous;
    }
}

const SHMIDrawScript* CLCDFrameLayouts::GetMeterScript(int layout) const noexcept
{
    // Any layout outside 0 to 5, negative numbers included, falls back to layout 0.
    return m_meterScripts[static_cast<std::size_t>(layout >= 0 && layout < kMeterLayoutCount ? layout : 0)].Script();
}

const CHMILayout* CLCDFrameLayouts::GetMeterLayout(int layout) const noexcept
{
    return &m_meterLayouts[static_cast<std::size_t>(layout >= 0 && layout < kMeterLayoutCount ? layout : 0)];
}

void CLCDFrameLayouts::WriteScripts(const CLCDDrawObjects& objects)
{
    const SLCDFrameDrawers& drawers = objects.frameDrawers;
    CHMIDrawScriptBuilder b;
    for (std::int16_t x : kTopSeparators) {
        // One bar at each x in kTopSeparators, all at 3 and 40.
        b.VBar(&drawers.grayS, x, 3, 40);
    }
    // "A" and "B" at y 20 and 32 label the two link lamps that WriteFrame places at y 19 and 31.
    b.Colors(15, 255)
        .TextAt(567, 7, "USER")
        .TextAt(649, 7, "SCENE")
        .Font(&objects.fonts.font5x9pl)
        .TextAt(448, 7, "ZIRA")
        .CharAt(463, 20, 'A')
        .CharAt(463, 32, 'B')
        .End();
    b.BuildInto(m_top);

    // Three nested outlines. The inner two use pen 0, and the outermost is drawn with the
    // dark-blue frame drawer.
    b.Pen(0).Frame({9, 9, 154, 42}).Frame({8, 8, 155, 43}).FrameDraw(&drawers.dblueS, {7, 7, 156, 44}).End();
    b.BuildInto(m_help);
}

void CLCDFrameLayouts::WriteMeterScripts(const CLCDDrawObjects& objects)
{
    const CHMITextFont* small = &objects.fonts.font5x9pl;
    CHMIDrawScriptBuilder b;
    // Two-bar labels, with L and R under the bars at x 16 and 30.
    b.LCDTextStyle().TextAt(20, 8, "MAIN").CharAt(19, 356, 'L').CharAt(43, 356, 'R').Pen(45).TextAt(57, 31, "OL").End();
    b.BuildInto(m_twoMeterLabels);
    // Three-bar labels add C. Here "OL" uses the small font and pen 10, where the two-bar script
    // uses pen 45.
    b.LCDTextStyle()
        .TextAt(20, 8, "MAIN")
        .CharAt(19, 356, 'L')
        .CharAt(31, 356, 'C')
        .CharAt(43, 356, 'R')
        .Font(small)
        .Pen(10)
        .TextAt(57, 31, "OL")
        .End();
    b.BuildInto(m_threeMeterLabels);
    b.LCDTextStyle().Font(small).TextAt(6, 371, "BBC PPM SCALE").End();
    b.BuildInto(m_bbcCaption);
    b.LCDTextStyle().Font(small).TextFlags(35, 371, "NORDIC", 4).End();
    b.BuildInto(m_nordicCaption);

    // The label and caption scripts must already be built, because each meter script refers to
    // them through Sub.
    for (const SMeterLayoutRow& row : kMeterLayouts) {
        b.Sub(row.threeMeters ? m_threeMeterLabels.Script() : m_twoMeterLabels.Script());
        if (row.caption == 1) {
            b.Sub(m_bbcCaption.Script());
        } else if (row.caption == 2) {
            b.Sub(m_nordicCaption.Script());
        }
        // The second tick column sits 13 right of the R bar: R at 30 gives 43, R at 42 gives 55.
        const std::int16_t secondColumn = row.threeMeters ? 55 : 43;
        b.LCDTextStyle()
            .Pen(10)
            .Routine(row.numbers)
            .Point(row.numbersX, 44)
            .Routine(row.ticks)
            .Point(13, 47)
            .Routine(row.ticks)
            .Point(secondColumn, static_cast<std::int16_t>(47 | kShiftedColumn))
            .End();
        b.BuildInto(m_meterScripts[static_cast<std::size_t>(row.layout)]);
    }
}

void CLCDFrameLayouts::WriteFrame()
{
    CHMILayoutBuilder b;
    // GetTopScript and GetHelpScript return m_top and m_help, so WriteScripts has to have run
    // already.
    b.Add<CLCDPaneFrameTop>(std::int16_t{1}, std::int16_t{1}, std::int16_t{798}, std::int16_t{44}, GetTopScript())
        .Children()
        .Add<CLCDPaneScrTitle>(std::int16_t{5}, std::int16_t{10})
        .Add<CLCDPaneSelChName>(std::int16_t{202}, std::int16_t{4})
        .Add<CLCDPaneSelChAsgn>(std::int16_t{202}, std::int16_t{28})
        .Add<CLCDPaneZiraStatus>(std::int16_t{449}, std::int16_t{19}, CLCDPaneZiraStatus::kPortAAddress)
        .Add<CLCDPaneZiraStatus>(std::int16_t{449}, std::int16_t{31}, CLCDPaneZiraStatus::kPortBAddress)
        .Add<CLCDPaneCurTime>(std::int16_t{479}, std::int16_t{7})
        .Add<CLCDPaneCurUser>(std::int16_t{566}, std::int16_t{27}, std::int16_t{74}, std::int16_t{14})
        .Add<CLCDPaneCurScene>(std::int16_t{649}, std::int16_t{2})
        .End();
    b.Add<CLCDPaneFrameHelp>(std::int16_t{636}, std::int16_t{428}, std::int16_t{163}, std::int16_t{51},
                             GetHelpScript());
    b.Add<CLCDPaneFrameMeter>(std::int16_t{722}, std::int16_t{46}, std::int16_t{77}, std::int16_t{381});
    b.Add<CLCDPaneFrameFKey>(std::int16_t{1}, std::int16_t{427}).Children();
    CLCDPaneFKey::WriteRow(b);
    // The first End closes the soft-key children, the second the frame stream itself.
    b.End().End();
    b.BuildInto(m_frame);
}
