// CHANNEL COPY's layout streams: the window, the input-channel page and the bus page.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/screens/channel/ChEditPanes.h"
#include "console/screens/chcopy/ChCopy.h"
#include "console/surface/CUISelectedCh.h"

#include <array>

namespace {

using S = std::int16_t;

// One option button: its kind, position, bit, enable mask and blank width.
enum class EOption { kPlain, kSrc, kAuxOnly, kLimiter, kLCR };
// Each row drives one call to Option. kind picks the button class, and bit is the index that the
// control record writes against ChCopyOptions. Entries of kind kPlain carry zero mask and blank
// because Option never hands those two fields to the plain button. kLCR uses blank but not mask.
struct SOption {
    const char* label;
    EOption kind;
    S x;
    S y;
    std::uint8_t bit;
    std::uint32_t mask;
    std::uint8_t blank;
};

// The input page has two rows of seven buttons, at y 42 and y 62. Within a row, x steps by 70 from
// 5 to 425. Page adds them in this array order.
constexpr std::array<SOption, 14> kInputOptions = {{
    {"Patch", EOption::kPlain, 5, 42, 0, 0, 0},
    {"Phase", EOption::kSrc, 75, 42, 2, 0x4, 70},
    {"ATT", EOption::kSrc, 145, 42, 3, 0x8, 70},
    {"HPF", EOption::kSrc, 215, 42, 4, 0x10, 70},
    {"Gate", EOption::kSrc, 285, 42, 5, 0x20, 70},
    {"Comp", EOption::kSrc, 355, 42, 6, 0x40, 60},
    {"EQ", EOption::kSrc, 425, 42, 8, 0x100, 70},
    {"Fader", EOption::kPlain, 5, 62, 14, 0, 0},
    {"Pan", EOption::kSrc, 75, 62, 15, 0x800, 70},
    {"LCR", EOption::kLCR, 145, 62, 18, 0, 70},
    {"Send", EOption::kSrc, 215, 62, 9, 0x400, 70},
    {"Direct", EOption::kPlain, 285, 62, 13, 0, 0},
    {"Group", EOption::kPlain, 355, 62, 17, 0, 0},
    {"To MAIN", EOption::kPlain, 425, 62, 12, 0, 0},
}};

// The bus page uses wider spacing: x steps by 90 from 16, with five buttons in the top row and
// four in the bottom row. Both kAuxOnly entries share the same mask.
constexpr std::array<SOption, 9> kBusOptions = {{
    {"ATT", EOption::kSrc, 16, 42, 3, 0x8, 90},
    {"EQ", EOption::kSrc, 106, 42, 8, 0x100, 90},
    {"Fader", EOption::kPlain, 196, 42, 14, 0, 0},
    {"Balance", EOption::kSrc, 286, 42, 16, 0xC, 90},
    {"LCR", EOption::kAuxOnly, 376, 42, 18, 0x8000, 100},
    {"Limiter", EOption::kLimiter, 16, 62, 7, 0x200, 90},
    {"Delay", EOption::kSrc, 106, 62, 19, 0x40000, 90},
    {"Group", EOption::kPlain, 196, 62, 17, 0, 0},
    {"To MAIN", EOption::kAuxOnly, 286, 62, 11, 0x8000, 125},
}};

// One column of destination buttons. kind holds a CTargetCh kind as an int and is narrowed to a
// byte when written. first and count go to the holder unchanged. For example, the four input
// columns start at 0, 8, 16 and 24 with eight buttons each.
struct SDestColumn {
    S x;
    S y;
    int kind;
    std::uint8_t first;
    std::uint8_t count;
};

// The button and its control record are written together. The bit is copied into a local so the
// record-writing lambda captures a plain byte by value instead of referring back to the SOption.
void Option(CHMILayoutBuilder& b, const SOption& o)
{
    const std::uint8_t bit = o.bit;
    const SHMICtrlRecord control{&CHMICtrlBitLong::Create,
                                 [bit](CHMILayoutBuilder& w) { CHMICtrlBitLong::WriteRecord(w, &ChCopyOptions(), bit); }};
    // There is no default case, so a kind outside the five listed adds no button at all. Plain
    // buttons get only position, control and label.
    switch (o.kind) {
    case EOption::kPlain: b.Add<CLCDCrsSelBtnBlue>(o.x, o.y, control, o.label); break;
    case EOption::kSrc: b.Add<CChCopyCrsSelBtnSrc>(o.x, o.y, control, o.label, o.mask, o.blank); break;
    case EOption::kAuxOnly: b.Add<CChCopyCrsSelBtnSrcAuxOnly>(o.x, o.y, control, o.label, o.mask, o.blank); break;
    case EOption::kLimiter: b.Add<CChCopyCrsSelBtnSrcLimiter>(o.x, o.y, control, o.label, o.mask, o.blank); break;
    case EOption::kLCR: b.Add<CChCopyCrsSelBtnLCR>(o.x, o.y, control, o.label, o.blank); break;
    }
}

// The int kind is cast to a byte to fit the holder record.
void DestColumn(CHMILayoutBuilder& b, const SDestColumn& c)
{
    b.Add<CChCopyPaneDestHolder>(c.x, c.y, static_cast<std::uint8_t>(c.kind), c.first, c.count);
}

// Holds everything that differs between the input page and the bus page. all and destAll are the x
// positions of the two ALL buttons. Each CLR button goes 50 pixels to the right of its ALL button,
// and both sit at y 3.
struct SPage {
    SRect16 box; // position and size of the parameter box
    SPoint16 caption;
    S all;
    std::span<const SOption> options;
    std::span<const SDestColumn> columns;
    S destAll;
};

} // namespace

// Owns the three built layouts and the shared title script. All of them are built once in the
// constructor.
struct CChCopyScreens::SData {
    CHMIDrawScriptData copyThis;
    CHMILayout input, bus, window;

    SData()
    {
        // The title script is built first because Page adds a pane that points at
        // copyThis.Script(). Building it after the two Page calls would leave those panes
        // referring to an empty script.
        CHMIDrawScriptBuilder d;
        d.LCDTextStyle().TextAt(S{32}, S{12}, "Copy this CH").End();
        d.BuildInto(copyThis);
        // These have static storage, so the spans stored in SPage point at data that lasts for the
        // whole program.
        static constexpr std::array<SDestColumn, 4> kInputColumns = {{{5, 42, CTargetCh::kCh, 0, 8},
                                                                     {165, 42, CTargetCh::kCh, 8, 8},
                                                                     {325, 42, CTargetCh::kCh, 16, 8},
                                                                     {485, 42, CTargetCh::kCh, 24, 8}}};
        // AUX gets its own column at x 145. MTX, MAIN and MAINC are stacked in the x 345 column at
        // y 42, 142 and 182.
        static constexpr std::array<SDestColumn, 4> kBusColumns = {{{145, 42, CTargetCh::kAux, 0, 8},
                                                                   {345, 42, CTargetCh::kMtx, 0, 4},
                                                                   {345, 142, CTargetCh::kMain, 0, 2},
                                                                   {345, 182, CTargetCh::kMainC, 0, 1}}};
        Page(input, {{156, 8, 658, 91}, {103, 5}, 408, kInputOptions, kInputColumns, 521});
        Page(bus, {{155, 8, 659, 91}, {104, 5}, 409, kBusOptions, kBusColumns, 521});
        // The window is a popup bound to the selected channel. It holds one page host and an F-key
        // command that puts CLOSE on key 7. The first End closes the popup's child level and the
        // second ends the stream.
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupChCopy>(S{-1}, S{-1}, S{-1}, S{374}, static_cast<CTargetChServer*>(GetSelectedCh()))
            .Children();
        b.Add<CChCopyPanePage>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const CHMILayout*>(nullptr),
                               static_cast<const CHMILayout*>(nullptr));
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End().End();
        b.BuildInto(window);
    }

    // Page builds one page stream with four parts. The first is the "Copy this CH" script pane.
    // Next comes a frame holding the channel info and the parameter box with its options and
    // ALL/CLR buttons. Then a pane at y 100 holds the destination columns. Last is an F-key
    // handler that puts PASTE on key 2 and calls ConfirmChCopyPaste. Each End().End() pair returns
    // to the top level before the next part is added.
    void Page(CHMILayout& layout, const SPage& page)
    {
        CHMILayoutBuilder b;
        b.Add<CHMIPaneScript>(S{0}, S{0}, copyThis.Script());
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
        b.Add<CChEditPaneSrcInfo>(S{10}, S{32}, S{132}, S{36});
        b.Add<CLCDPaneSelBtnBox>(page.box.left, page.box.top, page.box.Width(), page.box.Height(),
                                 "Select Parameters to COPY");
        b.Add<SetSelBtnCaptionPos>(page.caption.x, page.caption.y);
        // This opens the level that holds the option buttons and the parameter ALL/CLR pair. The
        // first End of the following pair closes it.
        b.Children();
        for (const SOption& o : page.options) Option(b, o);
        b.Add<CLCDCrsSelBtnALL>(page.all, S{3});
        // For example, the input page's ALL at 408 puts CLR at 458, and the bus page's ALL at 409
        // puts CLR at 459.
        b.Add<CLCDCrsSelBtnCLR>(static_cast<S>(page.all + 50), S{3});
        b.End().End();
        b.Add<CHMIPane>(S{0}, S{100}).Children();
        b.Add<CLCDPaneSelBtnBoxCT>(S{43}, S{8}, S{616}, S{204}, "Select DESTINATION").Children();
        for (const SDestColumn& c : page.columns) DestColumn(b, c);
        b.Add<CLCDCrsSelBtnALL>(page.destAll, S{3});
        // Both pages put the destination ALL at 521, so the destination CLR lands at 571.
        b.Add<CLCDCrsSelBtnCLR>(static_cast<S>(page.destAll + 50), S{3});
        b.End().End();
        b.Add<CHMIPaneFKeyHandler>(S{0}, S{0});
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{2}, "PASTE", &ConfirmChCopyPaste, 0);
        b.End();
        b.BuildInto(layout);
    }
};

// All three layouts are built here, eagerly. The getters below only hand out addresses inside
// m_data, and those addresses stay valid while this object lives.
CChCopyScreens::CChCopyScreens(const CLCDDrawObjects& /*objects*/)
    : CurrentInstance(this), m_data(std::make_unique<SData>())
{}

CChCopyScreens::~CChCopyScreens() = default;

const CHMILayout* CChCopyScreens::GetWindowLayout() const noexcept { return &m_data->window; }
// Any page number other than the two known page constants yields null.
const CHMILayout* CChCopyScreens::GetPageLayout(int page) const noexcept
{
    return page == ch_copy::kPageInput ? &m_data->input : (page == ch_copy::kPageBus ? &m_data->bus : nullptr);
}
