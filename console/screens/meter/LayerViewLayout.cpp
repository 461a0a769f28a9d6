// The METER LAYER VIEW screen's streams: the screen, the KQ-52 page, the
// strip contents per mode and their blocks, and the DCA assignment map.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CUIDialValueConverter.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/meter/MeterScalePainters.h"
#include "console/screens/meter/CLCDScreenMeterLV.h"
#include "console/screens/meter/CMeterLVGrpAsgn.h"
#include "console/screens/meter/CMeterLVPaneChStrip.h"
#include "console/screens/meter/MeterScreens.h"

namespace {

using S = std::int16_t;
using meter_lv::kNoGroup;

// Horizontal step between neighbouring columns of a bank. Name k and strip k of a bank both sit at
// 40·k, so a bank's eight columns start at x 0 through 280 inside their bank pane.
constexpr S kNamePitch = 40;

// The arguments of one meter layer view control record, which LVControl turns into a factory and a
// record writer.
struct SControl {
    CHMIControl::Factory factory;
    std::int32_t param;
    std::uint8_t channelGroup;
    std::uint8_t busGroup;
    std::int16_t dcaParam; // the X kinds only
};

// The writer lambda captures the SControl by value, so the record stays usable after the temporary
// argument is gone. Every kind writes the common parameter and group record. Only the three X
// factories append the S16 DCA parameter, and they are picked out by comparing factory addresses,
// so any other factory gets no DCA field.
SHMICtrlRecord LVControl(const SControl& c)
{
    return {c.factory, [c](CHMILayoutBuilder& b) {
                CUICtrlPrmMeterLV::WriteRecord(b, c.param, c.channelGroup, c.busGroup);
                if (c.factory == &CUICtrlPrmMeterLVX::Create || c.factory == &CUICtrlPrmMeterLVXMute::Create ||
                    c.factory == &CUICtrlPrmMeterLVXnL::Create) {
                    b.S16(c.dcaParam);
                }
            }};
}

// The face is kept by address, so it must outlive the layout. The meter_lv_art faces return
// references to namespace-scope constant images.
void Button(CHMILayoutBuilder& b, S x, S y, const SControl& control, const SHMIPackedImage& face)
{
    b.Add<CLCDCrsVImgBtn2S>(x, y, LVControl(control), &face);
}

// Solo sits at (8, 125) and mute 13 pixels below it at (8, 138), one 11-pixel button state plus a
// gap. Solo takes parameter 7, no groups and DCA parameter 4. Mute takes parameter 6, DCA
// parameter 3 and the caller's groups: the strip contents pass 12 and 7, and the DCA map passes 7
// and 2.
void SoloMute(CHMILayoutBuilder& b, std::uint8_t muteChannelGroup, std::uint8_t muteBusGroup)
{
    Button(b, S{8}, S{125}, {&CUICtrlPrmMeterLVXnL::Create, 7, kNoGroup, kNoGroup, 4}, meter_lv_art::SoloFace());
    Button(b, S{8}, S{138}, {&CUICtrlPrmMeterLVXMute::Create, 6, muteChannelGroup, muteBusGroup, 3},
           meter_lv_art::MuteFace());
}

// The layer view's scripts and layouts are kept by the meter screens: the
// writers below add each one they write to these lists.
struct SLVStore {
    // Both lists are references to vectors owned elsewhere, so the store owns nothing and must not
    // outlive them.
    std::vector<std::unique_ptr<CHMIDrawScriptData>>& scripts;
    std::vector<std::unique_ptr<CHMILayout>>& layouts;

    // Runs the writer on a fresh builder, closes it with End, then builds into a heap object
    // parked in the list. The returned pointer aims into that heap object, so it stays valid when
    // later push_backs reallocate the vector.
    template <class Write>
    const SHMIDrawScript* Script(const Write& write)
    {
        CHMIDrawScriptBuilder b;
        write(b);
        b.End();
        auto data = std::make_unique<CHMIDrawScriptData>();
        b.BuildInto(*data);
        scripts.push_back(std::move(data));
        return scripts.back()->Script();
    }
    // Built the same way as Script. Other layouts embed the returned pointer, and giving each
    // layout its own allocation keeps earlier pointers valid while more layouts are added.
    template <class Write>
    const CHMILayout* Layout(const Write& write)
    {
        CHMILayoutBuilder b;
        write(b);
        b.End();
        layouts.push_back(std::make_unique<CHMILayout>());
        b.BuildInto(*layouts.back());
        return static_cast<const CHMILayout*>(layouts.back().get());
    }
};

// Where each script goes: pageBack is registered with the page, meterBack backs each strip's meter
// block, and chBox and busBox draw the two DCA map boxes.
struct SLVScripts {
    const SHMIDrawScript* pageBack;
    const SHMIDrawScript* meterBack;
    const SHMIDrawScript* chBox;
    const SHMIDrawScript* busBox;
};

// The page's background, the strip meter's scale and the DCA map's boxes.
SLVScripts WriteLVScripts(SLVStore& s, const CHMITextFont* small)
{
    const SHMIDrawScript* pageBack = s.Script([](CHMIDrawScriptBuilder& b) { b.FillIn(kLCDColorBandBack, {4, 3, 716, 376}); });
    const SHMIDrawScript* meterBack = s.Script([](CHMIDrawScriptBuilder& b) {
        // The same scale routine is called twice. The second point is at x 15, and its y is 10
        // with bit 15 set rather than a plain 10.
        b.Routine(&DrawVsScaleImage).Point(1, 10);
        b.Routine(&DrawVsScaleImage).Point(15, static_cast<S>(10 | 0x8000));
    });
    const SHMIDrawScript* chBox = s.Script([small](CHMIDrawScriptBuilder& b) {
        // Rules at y 18, 36 and 54 split the 73-pixel CH box into four 18-pixel rows. Each row is
        // labelled with its first channel, 1, 9, 17 or 25, in steps of eight, right-aligned at x
        // 16 one pixel below its rule.
        for (S y : {S{18}, S{36}, S{54}}) b.HLineIn(kLCDColorLine, 1, y, 22);
        b.Colors(kLCDColorLayerMapText, kLCDColorNone).Font(small).TextAt(0, 1, "CH");
        const std::pair<S, const char*> numbers[] = {{1, "1"}, {19, "9"}, {37, "17"}, {55, "25"}};
        for (const auto& [y, text] : numbers) b.TextFlags(16, y, text, kDrawTextRight);
    });
    const SHMIDrawScript* busBox = s.Script([small](CHMIDrawScriptBuilder& b) {
        // The bus box is 37 pixels tall. Rules at y 18 and 28 separate the AUX, MTX and MAIN rows,
        // and each label sits one pixel below the top edge or below its rule.
        for (S y : {S{18}, S{28}}) b.HLineIn(kLCDColorLine, 1, y, 22);
        b.Colors(kLCDColorLayerMapText, kLCDColorNone).Font(small).TextAt(0, 1, "AUX").TextAt(0, 19, "MTX").TextAt(0, 29, "MAIN");
    });
    return {pageBack, meterBack, chBox, busBox};
}

// The input board block and the contents it picks from.
const CHMILayout* WriteInputBoardBlock(SLVStore& s)
{
    // Input board contents by mode: board types 1, 3 and 5.
    const auto preamp = [&](std::int32_t phantom, std::int32_t pad, std::int32_t gain) {
        // The phantom button goes at y 0, pad at y 13 and the gain cursor at y 41. The gain record
        // is followed by the pad parameter as an S32, so the gain control also carries the pad
        // parameter.
        return s.Layout([=](CHMILayoutBuilder& b) {
            Button(b, S{0}, S{0}, {&CUICtrlPrmMeterLVIBPhantom::Create, phantom, 0, kNoGroup, 0},
                   meter_lv_art::PhantomFace());
            Button(b, S{0}, S{13}, {&CUICtrlPrmMeterLVIB::Create, pad, 0, kNoGroup, 0}, meter_lv_art::PadFace());
            b.Add<CMeterLVCrsPreampGain>(S{0}, S{41}, &CUICtrlPrmMeterLVIBGain::Create);
            CUICtrlPrmMeterLV::WriteRecord(b, gain, 0, kNoGroup);
            b.S32(pad);
        });
    };
    // Board types 1 and 3 differ only in their parameter triples: phantom, pad and gain are 3, 2,
    // 1 for one and 13, 12, 11 for the other.
    const CHMILayout* ib1 = preamp(3, 2, 1);
    const CHMILayout* ib3 = preamp(13, 12, 11);
    // Type 5 has no phantom or pad buttons, only a gain dial at the same y 41 on parameter 17. Its
    // sub display is labelled PREAMP SENS and formatted with gainStIn.
    const CHMILayout* ib5 = s.Layout([](CHMILayoutBuilder& b) {
        b.Add<CLCDCrsDialSSR>(S{0}, S{41}, &CUICtrlPrmMeterLVIBGain::Create);
        CUICtrlPrmMeterLV::WriteRecord(b, 17, 0, kNoGroup);
        b.Add<LayoutCmdAttachCursorObject>(&CMeterLVSubDispDraw::Make);
        b.Str("PREAMP SENS").Ref(static_cast<const CUIValueFormatter*>(&UIValueFormatters().gainStIn));
    });
    // The block is 20 by 60 and holds the three contents in the order 1, 3, 5. The phase button on
    // parameter 4, channel group 1, is written after the block at y 26.
    const CHMILayout* input = s.Layout([&](CHMILayoutBuilder& b) {
        b.Add<CMeterLVPanePrmBlkIB>(S{0}, S{0}, S{20}, S{60}, std::array<const CHMILayout*, 3>{ib1, ib3, ib5},
                                    static_cast<const SHMIDrawScript*>(nullptr), std::uint32_t{0});
        Button(b, S{0}, S{26}, {&CUICtrlPrmMeterLV::Create, 4, 1, kNoGroup, 0}, meter_lv_art::PhaseFace());
    });
    return input;
}

// A strip's contents: input board, metering point, EQ, solo and mute, meter and pan.
const CHMILayout* WriteChannelStrip(SLVStore& s, const SHMIDrawScript* meterBack)
{
    // The input layouts are written before the channel layout, which embeds pointers to them.
    const CHMILayout* input = WriteInputBoardBlock(s);
    // The graphs' records are those of a sized pane.
    const auto graph = [&](HMIElementFn element) {
        // Each graph is a 17 by 13 pane at the origin. The 4-band and 8-band graphs differ only in
        // their element.
        return s.Layout([element](CHMILayoutBuilder& b) {
            b.Element(element);
            CHMIPaneRect::WriteRecord(b, S{0}, S{0}, S{17}, S{13});
        });
    };
    const CHMILayout* eq4 = graph(&CMeterLVPaneEQGraph::Create);
    const CHMILayout* eq8 = graph(&CMeterLVPaneEQGraph8::Create);
    const CHMILayout* meter = s.Layout([](CHMILayoutBuilder& b) {
        b.Element(&CMeterLVPaneMeterVSF::Create);
        CLCDPaneLvMeter::WriteRecord(b, S{4}, S{0}, S{-1});
    });
    // Pan and balance share parameter 9, groups 8 and 3, the normal0 stepper and the pan dial
    // converter. Only the sub display label differs, and the pan block picks one of the two
    // contents.
    const auto pan = [&](const char* label) {
        return s.Layout([label](CHMILayoutBuilder& b) {
            b.Add<CLCDCrsDialSSN>(S{0}, S{0}, &CUICtrlPrmMeterLV::Create);
            CUICtrlPrmMeterLV::WriteRecord(b, 9, 8, 3);
            b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&UIValueSteppers().normal0));
            b.Add<LayoutCmdDialConverter>(static_cast<const CUIDialValueConverter*>(&GetPanDialValueConverter()));
            b.Add<LayoutCmdAttachCursorObject>(&CMeterLVSubDispDraw::Make);
            b.Str(label).Ref(static_cast<const CUIValueFormatter*>(&UIValueFormatters().pan));
        });
    };
    const CHMILayout* panContent = pan("PAN");
    const CHMILayout* balanceContent = pan("BALANCE");

    // The strip's blocks run top to bottom without overlapping. Input is at y 4 (60 tall), the GCL
    // meter at 69 (26), EQ at 103 (15), solo and mute at 125 and 138, the meter block at 153 (49)
    // and pan at 207 (19).
    const CHMILayout* channel = s.Layout([&](CHMILayoutBuilder& b) {
        using Contents = std::array<const CHMILayout*, 3>;
        const auto* none = static_cast<const SHMIDrawScript*>(nullptr);
        // An std::array built with fewer initializers than slots value-initializes the rest, so
        // unused content slots are null pointers.
        b.Add<CMeterLVPanePrmBlk>(S{8}, S{4}, S{20}, S{60}, Contents{input}, none, meter_lv::kFlagInputBoard);
        b.Add<CMeterLVPaneMeterGCL>(S{8}, S{69}, S{20}, S{26});
        b.Add<CMeterLVPaneEqBlkKQ52>(S{8}, S{103}, S{19}, S{15}, Contents{eq4, eq8}, none, meter_lv::kFlagEq);
        SoloMute(b, 12, 7);
        b.Add<CMeterLVPanePrmBlk>(S{9}, S{153}, S{20}, S{49}, Contents{meter}, meterBack, meter_lv::kFlagMeter);
        b.Add<CMeterLVPanePrmBlkPan>(S{8}, S{207}, S{19}, S{19}, Contents{panContent, balanceContent}, none,
                                     std::uint32_t{0});
    });
    return channel;
}

// The DCA assignment map.
const CHMILayout* WriteDcaMap(SLVStore& s, const SHMIDrawScript* chBox, const SHMIDrawScript* busBox)
{
    const CHMILayout* dca = s.Layout([&](CHMILayoutBuilder& b) {
        // The outer pane at (7, 7) holds two assignment cursors. Cursor 0 is the 23 by 73 CH box
        // at the top, and cursor 1 is the 23 by 37 bus box at y 75, two pixels below it. The first
        // End closes cursor 0's children, the next two close cursor 1's children and the outer
        // pane.
        b.Add<CHMIPane>(S{7}, S{7}).Children();
        b.Add<CMeterLVCrsDcaGrpAsgn>(S{0}, S{0}, std::uint8_t{0});
        b.Add<SetPaneSizeCmd>(S{23}, S{73});
        b.Children();
        b.Add<CHMIPaneScript>(S{0}, S{0}, chBox);
        b.Add<CMeterLVPaneDcaGrpAsgnInfo>(S{18}, S{2}, std::int8_t{CTargetCh::kCh}, std::uint8_t{23});
        b.End();
        b.Add<CMeterLVCrsDcaGrpAsgn>(S{0}, S{75}, std::uint8_t{1});
        b.Add<SetPaneSizeCmd>(S{23}, S{37});
        b.Children();
        b.Add<CHMIPaneScript>(S{0}, S{0}, busBox);
        // The info panes line up with the bus box rows: AUX at y 2, MTX at 20, and MAIN and MAINC
        // at 30 and 34 inside the MAIN row.
        b.Add<CMeterLVPaneDcaGrpAsgnInfo>(S{18}, S{2}, std::int8_t{CTargetCh::kAux}, std::uint8_t{54});
        b.Add<CMeterLVPaneDcaGrpAsgnInfo>(S{18}, S{20}, std::int8_t{CTargetCh::kMtx}, std::uint8_t{87});
        b.Add<CMeterLVPaneDcaGrpAsgnInfo>(S{18}, S{30}, std::int8_t{CTargetCh::kMain}, std::uint8_t{36});
        b.Add<CMeterLVPaneDcaGrpAsgnInfo>(S{18}, S{34}, std::int8_t{CTargetCh::kMainC}, std::uint8_t{36});
        b.End();
        b.End();
        // Written after the outer pane is closed, so solo and mute take the layout's own origin,
        // the same positions the channel strip uses.
        SoloMute(b, 7, 2);
    });
    return dca;
}

// The KQ-52 page: the two banks' name rows and strips.
const CHMILayout* WriteKQ52Page(SLVStore& s, const CHMILayout* channel, const CHMILayout* dca)
{
    // The first pass writes both banks' name rows and the second writes both banks' strip rows.
    // The banks sit at x 40 and 366, which leaves a 9-pixel gap after the 317-wide first name box.
    // Column k of bank b gets index 8·b + k, which gives 0 to 15.
    const CHMILayout* page = s.Layout([&](CHMILayoutBuilder& b) {
        for (int bank = 0; bank < 2; ++bank) {
            const auto x = static_cast<S>(bank == 0 ? 40 : 366);
            b.Add<CMeterLVPaneNameBoxKQ52>(x, S{7}, S{317}, S{16}, static_cast<std::uint8_t>(bank)).Children();
            for (int k = 0; k < 8; ++k) {
                b.Add<CMeterLVPaneChNameKQ52>(static_cast<S>(kNamePitch * k), S{13},
                                              static_cast<std::int8_t>(8 * bank + k));
            }
            b.End();
        }
        for (int bank = 0; bank < 2; ++bank) {
            b.Add<CHMIPane>(static_cast<S>(bank == 0 ? 40 : 366), S{49}).Children();
            for (int k = 0; k < 8; ++k) {
                // The current strip command is written immediately before each strip, so every one
                // of the 16 strips follows its own index.
                b.Add<SetMeterLVCurrentStrip>(static_cast<std::int8_t>(8 * bank + k));
                b.Add<CMeterLVPaneChStripKQ52>(static_cast<S>(kNamePitch * k), S{0}, &CUICtrlPrmMeterLVX::Create);
                // Four arguments make this the X record, with DCA parameter 5. All strips then
                // share the same channel and DCA content layouts, so the preceding index is what
                // tells them apart.
                CUICtrlPrmMeterLVX::WriteRecord(b, 8, 7, 2, 5);
                CMeterLVPaneChStrip::WriteContents(b, channel, dca);
            }
            b.End();
        }
    });
    return page;
}

} // namespace

void CMeterScreens::WriteLayerViewLayouts(const CLCDDrawObjects& objects)
{
    // Scripts are written first because the strip and the DCA map take them. The channel and DCA
    // layouts come before the page, which embeds them, and the page and its background are
    // registered once all three exist.
    SLVStore store{m_lvScripts, m_lvLayouts};
    const SLVScripts scripts = WriteLVScripts(store, &objects.fonts.font5x6pl);
    const CHMILayout* channel = WriteChannelStrip(store, scripts.meterBack);
    const CHMILayout* dca = WriteDcaMap(store, scripts.chBox, scripts.busBox);
    const CHMILayout* page = WriteKQ52Page(store, channel, dca);
    SetMeterLVLayouts({page, scripts.pageBack});

    // Builds m_layerView as tab 1 with the METER key hook. Its page is a single switcher pane at
    // the origin.
    WriteTabScreen(
        m_layerView, &CLCDScreenMeterLV::Create, &OnMeterScreenKey,
        [](CHMILayoutBuilder& b) { b.Add<CMeterLVPaneSwitcher>(S{0}, S{0}); }, 1, "LAYER\rVIEW");
}
