// The layout streams and draw scripts of the sends popups, ALL CH SEND
// POINTS and COPY MTX MIX.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBar.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/channel/ChEditPanes.h"
#include "console/screens/sends/SendsPopups.h"
#include "console/surface/CUICtrlPrm.h"

#include <array>

namespace {

using S = std::int16_t;

// Builds, once, every layout and draw script used by the sends popups, ALL CH SEND POINTS and COPY
// MTX MIX, and owns them through CSendsScreens. SData's constructor builds scripts, rows, pages,
// send points and the copy window in turn. Later layouts include earlier ones by pointer, so SData
// sits at one heap address for the life of the screens object. Helper functions each build one
// small layout: a send row, a pan row, a pair of labels, or a plain pane that holds another
// layout. CSendsScreens hands the finished layouts and row sets to the SENDS key and the holder
// panes.
constexpr std::int32_t kLevelDefault = 97;
constexpr std::int16_t kCursorFlagsGroup = 0x100;
constexpr const SHMIDrawScript* kNoScript = nullptr;

// The parameters a send row and a pan row of one bus kind bind.
struct SSendPrms {
    int on;
    int point;
    int level;
    int pan;
    int panLink;
    CHMIControl::Factory panControl;
};

constexpr SSendPrms kAuxPrms{prm::kAuxSendOn, prm::kAuxSendPoint, prm::kAuxSendLevel, prm::kAuxSendPan,
                             prm::kAuxSendPanLink, &CUICtrlPrmSelChAuxPan::Create};
constexpr SSendPrms kMtxPrms{prm::kMtxSendOn, prm::kMtxSendPoint, prm::kMtxSendLevel, prm::kMtxSendPan,
                             prm::kMtxSendPanLink, &CUICtrlPrmSelChMtxPan::Create};

// Follows each send and pan control's record here. It carries the same channel and bus group bytes
// that the actions pass to their locks.
void Lock(CHMILayoutBuilder& b)
{
    b.Add<MakeCtrlLockCmd>(&CUICtrlLockSelCh::Make).U8(sends_popup::kChannelGroup).U8(sends_popup::kBusGroup);
}

// The record is a selected-channel control whose only field is the parameter number; param is
// captured by value, so the record does not depend on the caller's variable.
SHMICtrlRecord SendCtrl(int param)
{
    return {&CUICtrlPrmSelChAux::Create, [param](CHMILayoutBuilder& w) { CUICtrlPrmS::WriteRecord(w, param); }};
}

// End closes the builder's outermost level, so callers close their own Children() groups before
// calling this.
void Finish(CHMILayout& layout, CHMILayoutBuilder& b)
{
    b.End();
    b.BuildInto(layout);
}

// A plain pane at a position that holds a layout.
void At(CHMILayout& layout, S x, S y, const CHMILayout* include)
{
    CHMILayoutBuilder b;
    b.Add<CHMIPane>(x, y).Children().Include(include).End();
    Finish(layout, b);
}

void SendRow(CHMILayout& layout, const SSendPrms& prms)
{
    CHMILayoutBuilder b;
    // The level bar and value box bind the same level parameter; only the bar gets the fine
    // stepper, cursor margins, lock and default value.
    b.Add<CLCDCrsVBarSendHM>(S{34}, S{5}, &CUICtrlPrmSelChAux::Create);
    CUICtrlPrmS::WriteRecord(b, prms.level);
    b.Add<SetCtrlStepperCmd>(&UIValueSteppers().fineLevel);
    b.Add<LayoutCmdCursorMargins>(S{-2}, S{-4}, S{2}, S{20});
    Lock(b);
    b.Add<SetCtrlDefaultCmd>(kLevelDefault);
    b.Add<CLCDPaneValueBoxLow>(S{34}, S{21}, &CUICtrlPrmSelChAux::Create);
    CUICtrlPrmS::WriteRecord(b, prms.level);
    CLCDPaneValueBox::WriteLabels(b, nullptr, &UIValueFormatters().level);
    b.Add<CLCDCrsColorBtnSwBF>(S{195}, S{9}, SendCtrl(prms.on), "ON", kColorBtnOn);
    Lock(b);
    b.Add<CLCDPaneColorBox>(S{256}, S{6}, S{247}, S{26}, kLCDColorValueBack).Children();
    // Radio values 1, 2 and 3 sit at x 5, 85 and 165; the points rows reuse these values and add
    // -1 for Keep.
    const std::array<const char*, 3> labels = {"PRE EQ", "PRE FD", "POST FD"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        b.Add<CLCDCrsRadioBlue>(static_cast<S>(5 + 80 * i), S{5}, SendCtrl(prms.point), labels[i],
                                static_cast<std::int8_t>(i + 1));
        Lock(b);
    }
    b.End();
    Finish(layout, b);
}

void PanLink(CHMILayout& layout, const SSendPrms& prms)
{
    CHMILayoutBuilder b;
    b.Add<CChDetailCrsBtnPanLink>(S{0}, S{0}, SendCtrl(prms.panLink), "PAN", kColorBtnLink);
    Lock(b);
    Finish(layout, b);
}

// The fader and value box both use the kind's pan factory and pan parameter. The link block
// includes the panLink layout passed in, which must outlive this layout.
void PanRow(CHMILayout& layout, const SSendPrms& prms, const CHMILayout* panLink)
{
    CHMILayoutBuilder b;
    b.Add<CLCDCrsFaderPanHM>(S{19}, S{2}, prms.panControl);
    CUICtrlPrmS::WriteRecord(b, prms.pan);
    b.Add<SetCtrlStepperCmd>(&UIValueSteppers().normal0);
    b.Add<LayoutCmdCursorMargins>(S{9}, S{-2}, S{-9}, S{20});
    Lock(b);
    b.Add<CLCDPaneValueBoxLow>(S{34}, S{22}, prms.panControl);
    CUICtrlPrmS::WriteRecord(b, prms.pan);
    CLCDPaneValueBox::WriteLabels(b, nullptr, &UIValueFormatters().pan);
    b.Add<CLCDPanePrmBlkPanLink>(S{199}, S{4}, S{35}, S{35}, panLink, kNoScript, std::uint32_t{0});
    Finish(layout, b);
}

// Builds two label panes for rows 0 and 1; each pane's constructor reads that byte as its row.
// secondY is 41 on the sends pages and 37 in send points.
template <class Label>
void Labels(CHMILayout& layout, S width, S height, S secondY)
{
    CHMILayoutBuilder b;
    b.Add<Label>(S{0}, S{0}, width, height, std::uint8_t{0});
    b.Add<Label>(S{0}, secondY, width, height, std::uint8_t{1});
    Finish(layout, b);
}

void AuxLink(CHMILayout& layout)
{
    CHMILayoutBuilder b;
    b.Add<CChDetailPaneAuxLink>(S{637}, S{0});
    // A plain parameter control whose record holds 0 as its parameter.
    const SHMICtrlRecord control{&CUICtrlPrm::Create, [](CHMILayoutBuilder& w) { w.U32(0); }};
    b.Add<CChDetailCrsBtnAuxLink>(S{652}, S{23}, control, "AUX", kColorBtnLink);
    Finish(layout, b);
}

// Key numbers are 1-based here and written 0-based, so F3 is stored as 2.
void FKey(CHMILayoutBuilder& b, int key, const char* label, CHMIFKeyCmdr::Callback callback, std::int32_t argument)
{
    b.Add<AddLCDFKeyCmdrCmd>(static_cast<std::uint8_t>(key - 1), label, callback, argument);
}

template <class T, class... A>
void FKeyOf(CHMILayoutBuilder& b, int key, A&&... fields)
{
    b.Add<AddLCDFKeyCmd<T>>(static_cast<std::uint8_t>(key - 1), std::forward<A>(fields)...);
}

// F3 to F8 of both sends pages.
void SendsKeys(CHMILayoutBuilder& b, CHMIFKeyCmdr::Callback allOn, CHMIFKeyCmdr::Callback unity)
{
    FKey(b, 3, "ALL\rON", allOn, 1);
    FKey(b, 4, "ALL\rOFF", allOn, 0);
    FKey(b, 5, "UNITY", unity, 0);
    FKeyOf<CChDetailFKeySendPoints>(b, 6, "ALL CH\rPOINTS", &OpenAllChSendPoints, 0);
    FKey(b, 8, "CLOSE", &CloseWindowFKeyCallback, 0);
}

} // namespace

// Holds every layout and script by value; the pointers between them stay valid because SData is
// created once and never moved.
struct CSendsScreens::SData {
    CHMIDrawScriptData auxBack, mtxBack, pointsBack, copyFrame;
    CHMILayout auxSendRow, mtxSendRow, auxPanLink, mtxPanLink, auxPanRow, mtxPanRow;
    CHMILayout auxLabels, mtxLabels, auxLink;
    CHMILayout auxSend0, auxSend1, auxPan, mtxSend0, mtxSend1, mtxPan;
    CHMILayout mtxBody, aux, mtx, mtxBus;
    CHMILayout pointsAuxLabels, pointsMtxLabels, pointsAuxRow, pointsMtxRow;
    CHMILayout pointsAux0, pointsAux1, pointsMtx0, pointsMtx1, points;
    CHMILayout copyMtxMix;
    SSendsRowLayouts auxRows, mtxRows;
    SSendPointLayouts auxPoints, mtxPoints;

    // Order matters: each step points only at layouts built in its own or an earlier step, for
    // example PanLink before the PanRow that includes it.
    explicit SData(const CLCDDrawObjects& objects)
    {
        Scripts(objects);
        Rows();
        Pages();
        SendPoints();
        CopyMtxMix();
    }

    void Scripts(const CLCDDrawObjects& /*objects*/)
    {
        {
            CHMIDrawScriptBuilder b;
            // Rows are 82 pixels tall: lines at y 81, 163 and 245 split four bus pairs, x 125 ends
            // the label column and x 636 starts the link column.
            b.Pen(kLCDColorLine).HLine(S{0}, S{81}, S{701}).HLine(S{0}, S{163}, S{701}).HLine(S{0}, S{245}, S{701});
            b.VLine(S{125}, S{0}, S{326}).VLine(S{636}, S{0}, S{326}).End();
            b.BuildInto(auxBack);
        }
        {
            CHMIDrawScriptBuilder b;
            b.Pen(kLCDColorLine).HLine(S{0}, S{81}, S{701}).HLine(S{0}, S{163}, S{701});
            b.VLine(S{125}, S{0}, S{326}).VLine(S{636}, S{0}, S{326});
            b.FillIn(kLCDColorHeadingBack, SRect16{0, 164, 125, 327}).Pen(kLCDColorLine);
            b.HLine(S{0}, S{204}, S{636}).HLine(S{0}, S{245}, S{701}).HLine(S{0}, S{286}, S{636}).End();
            b.BuildInto(mtxBack);
        }
        {
            CHMIDrawScriptBuilder b;
            b.FillIn(kLCDColorInfoBack, SRect16{0, 0, 702, 30})
                .FillIn(kLCDColorHeadingBack, SRect16{352, 180, 409, 326});
            b.FillIn(kLCDColorValueBack, SRect16{410, 180, 702, 326}).Pen(kLCDColorLine);
            // The fill at x 350 to 352 splits the aux half (holders at x 0, width 350) from the
            // mtx half (holders at x 352).
            b.VLine(S{57}, S{0}, S{326}).Fill(SRect16{350, 0, 352, 326}).VLine(S{409}, S{0}, S{326});
            // The bands border each holder. Holders start at y 32 + 37 * bus, so buses 0, 2, 4 and
            // 6 start at 32, 106, 180 and 254, each 72 high, with bands at 30, 104, 178 and 252.
            for (const SRect16& band : {SRect16{0, 30, 702, 32}, SRect16{0, 104, 702, 106}, SRect16{0, 178, 702, 180},
                                        SRect16{352, 215, 702, 217}, SRect16{0, 252, 702, 254},
                                        SRect16{352, 289, 702, 291}}) {
                b.Fill(band);
            }
            b.HLine(S{0}, S{326}, S{702}).LCDTextStyle().Pen(kLCDColorCaptionText);
            b.TextAt(S{107}, S{10}, "SET SEND POINTS for CH1-32").TextAt(S{459}, S{10}, "SET SEND POINTS for CH1-32");
            b.Pen(kLCDColorLine).End();
            b.BuildInto(pointsBack);
        }
        {
            CHMIDrawScriptBuilder b;
            b.LCDTextStyle().TextFlags(S{91}, S{12}, "Copy this MATRIX MIX", kDrawTextCentred).End();
            b.BuildInto(copyFrame);
        }
    }

    void Rows()
    {
        SendRow(auxSendRow, kAuxPrms);
        SendRow(mtxSendRow, kMtxPrms);
        PanLink(auxPanLink, kAuxPrms);
        PanLink(mtxPanLink, kMtxPrms);
        PanRow(auxPanRow, kAuxPrms, &auxPanLink);
        PanRow(mtxPanRow, kMtxPrms, &mtxPanLink);
        Labels<CChDetailPaneAuxSendsBG>(auxLabels, S{125}, S{40}, S{41});
        Labels<CChDetailPaneMtxSendsBG>(mtxLabels, S{125}, S{40}, S{41});
        AuxLink(auxLink);
        At(auxSend0, S{126}, S{0}, &auxSendRow);
        At(auxSend1, S{126}, sends_popup::kRowPitch, &auxSendRow);
        At(auxPan, S{126}, S{0}, &auxPanRow);
        At(mtxSend0, S{126}, S{0}, &mtxSendRow);
        At(mtxSend1, S{126}, sends_popup::kRowPitch, &mtxSendRow);
        At(mtxPan, S{126}, S{0}, &mtxPanRow);
        auxRows = {&auxSend0, &auxSend1, &auxPan, &auxLabels, &auxLink};
        mtxRows = {&mtxSend0, &mtxSend1, &mtxPan, &mtxLabels, nullptr};
    }

    void Pages()
    {
        {
            CHMILayoutBuilder b;
            b.Add<CHMIPaneScript>(S{0}, S{0}, mtxBack.Script());
            // Buses 0 and 2 start pairs at y = 82 * (bus / 2), giving 0 and 82. Each pair gets a
            // link pane and an MTX link button bound to MtxPairLinkAddress(bus), captured by
            // value.
            for (const std::uint8_t bus : {std::uint8_t{0}, std::uint8_t{2}}) {
                const S y = static_cast<S>(82 * (bus / 2));
                b.Add<CChDetailPaneMtxSendHolder>(S{0}, y, S{636}, S{81}, bus);
                b.Add<CChDetailPaneMtxLink>(S{637}, y);
                const prm::Address link = MtxPairLinkAddress(bus);
                b.Add<CChDetailCrsBtnMtxLink>(S{652}, static_cast<S>(y + 23),
                                              SHMICtrlRecord{&CUICtrlPrm::Create,
                                                             [link](CHMILayoutBuilder& w) { w.U32(link); }},
                                              "MTX", kColorBtnLink);
            }
            SendsKeys(b, &SetAllMtxSendsOn, &SetMtxSendUnity);
            Finish(mtxBody, b);
        }
        {
            CHMILayoutBuilder b;
            b.Add<CLCDWinPopupAuxSends>(S{-1}, S{-1}, S{-1}, S{381}, "AUX / MTX SENDS", kNoScript,
                                        sends_popup::kAuxMask, sends_popup::kLed)
                .Children();
            b.Add<SetWindowFocusMemoryCmd>(&AuxSendsCursorMemory());
            b.Add<CHMIPaneScript>(S{0}, S{0}, auxBack.Script());
            // Four aux pairs sit at y = 41 * bus, giving 0, 82, 164 and 246, matching the 82-pixel
            // lines of auxBack.
            for (std::uint8_t bus = 0; bus < 8; bus += 2) {
                b.Add<CChDetailPaneAuxSendHolder>(S{0}, static_cast<S>(41 * bus), S{636}, S{81}, bus);
            }
            b.Add<CLCDPaneTabCurLineG>(S{1}, S{0});
            FKeyOf<CLCDFKeyTabCurrentG>(b, 1, "AUX\r1-8");
            // F2 switches to the mtx page by passing kMtxPage as the argument that
            // SwitchSendsPopupPage casts back.
            FKeyOf<CLCDFKeyTabOthersG>(b, 2, "MTX\r1-4", &SwitchSendsPopupPage, std::int32_t{sends_popup::kMtxPage});
            SendsKeys(b, &SetAllAuxSendsOn, &SetAuxSendUnity);
            b.End();
            Finish(aux, b);
        }
        MtxWindow(mtx, "AUX / MTX SENDS", true);
        MtxWindow(mtxBus, "MTX SENDS", false);
    }

    // Both mtx windows share mtxBody; only the tabbed one, chosen when aux sends are also allowed,
    // gets the AUX and MTX tab keys.
    void MtxWindow(CHMILayout& layout, const char* title, bool tabs)
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupMtxSends>(S{-1}, S{-1}, S{-1}, S{381}, title, kNoScript, sends_popup::kMtxMask,
                                    sends_popup::kLed)
            .Children();
        b.Add<SetWindowFocusMemoryCmd>(&MtxSendsCursorMemory());
        b.Include(&mtxBody);
        if (tabs) {
            b.Add<CLCDPaneTabCurLineG>(S{2}, S{0});
            FKeyOf<CLCDFKeyTabOthersG>(b, 1, "AUX\r1-8", &SwitchSendsPopupPage, std::int32_t{sends_popup::kAuxPage});
            FKeyOf<CLCDFKeyTabCurrentG>(b, 2, "MTX\r1-4");
        }
        b.End();
        Finish(layout, b);
    }

    // Radio values are -1, 1, 2 and 3, where -1 is Keep. The record's cell is null with range -1
    // to 3; CUICtrlSendPointsSelOf reads and drops those fields and binds the bus's choice byte
    // instead.
    static void PointsRow(CHMILayout& layout, CHMIControl::Factory control)
    {
        CHMILayoutBuilder b;
        b.Add<CHMIPane>(S{60}, S{0}).Children();
        const std::array<const char*, 4> labels = {"Keep", "PRE EQ", "PRE FD", "POST FD"};
        const std::array<S, 4> xs = {0, 60, 135, 209};
        const std::array<std::int8_t, 4> values = {-1, 1, 2, 3};
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const SHMICtrlRecord record{control, [](CHMILayoutBuilder& w) {
                                            CHMICtrlChar::WriteRecord(w, nullptr, std::int8_t{-1}, std::int8_t{3});
                                        }};
            b.Add<CLCDCrsRadioBlue>(xs[i], S{9}, record, labels[i], values[i]);
            b.Add<SetCursorFlagsCmd>(kCursorFlagsGroup);
        }
        b.End();
        Finish(layout, b);
    }

    void SendPoints()
    {
        // Label panes are 57 wide, ending at the line at x 57; the second label and second row sit
        // at y 37, the same kSecondRowY the holders use.
        Labels<CSendPointPaneAuxSendsBG>(pointsAuxLabels, S{57}, S{35}, S{37});
        Labels<CSendPointPaneMtxSendsBG>(pointsMtxLabels, S{57}, S{35}, S{37});
        PointsRow(pointsAuxRow, &CUICtrlSendPointsSel::Create);
        PointsRow(pointsMtxRow, &CUICtrlSendPointsSelMtx::Create);
        At(pointsAux0, S{0}, S{0}, &pointsAuxRow);
        At(pointsAux1, S{0}, S{37}, &pointsAuxRow);
        At(pointsMtx0, S{0}, S{0}, &pointsMtxRow);
        At(pointsMtx1, S{0}, S{37}, &pointsMtxRow);
        auxPoints = {&pointsAuxLabels, &pointsAux0, &pointsAux1};
        mtxPoints = {&pointsMtxLabels, &pointsMtx0, &pointsMtx1};
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{381}, "ALL CH SEND POINTS", kNoScript).Children();
        b.Add<CHMIPaneScript>(S{0}, S{0}, pointsBack.Script());
        for (std::uint8_t bus = 0; bus < 8; bus += 2) {
            // Holders fetch auxPoints or mtxPoints through GetSendPointLayouts: four aux pairs on
            // the left and two mtx pairs on the right.
            b.Add<CSendPointPaneAuxSendHolder>(S{0}, static_cast<S>(32 + 37 * bus), S{350}, S{72}, bus);
        }
        for (std::uint8_t bus = 0; bus < 4; bus += 2) {
            b.Add<CSendPointPaneMtxSendHolder>(S{352}, static_cast<S>(32 + 37 * bus), S{350}, S{72}, bus);
        }
        // CANCEL only closes the window; the pending choices are reset to Keep when the controls
        // are next created. OK applies them.
        FKey(b, 7, "CANCEL", &CloseWindowFKeyCallback, 0);
        FKey(b, 8, "OK", &ApplyAllChSendPoints, 0);
        b.End();
        Finish(points, b);
    }

    void CopyMtxMix()
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupCopyMtxMix>(S{-1}, S{-1}, S{-1}, S{214}, "COPY MTX MIX", kNoScript).Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, copyFrame.Script()).Children();
        b.Add<CChEditPaneSrcInfo>(S{25}, S{32}, S{132}, S{36});
        b.Add<CLCDPaneSelBtnBox>(S{182}, S{18}, S{337}, S{124}, "Select DESTINATION");
        b.Add<SetSelBtnCaptionPos>(S{103}, S{5});
        b.Children();
        // One selection button per matrix, at y = 42 + 20 * mtx, each bound to bit mtx of the
        // destination mask that PasteMtxMix tests.
        for (std::uint8_t mtx = 0; mtx < ch_sends::kMtxCount; ++mtx) {
            const SHMICtrlRecord record{&CHMICtrlBitChar::Create, [mtx](CHMILayoutBuilder& w) {
                                            CHMICtrlBitChar::WriteRecord(w, &CopyMtxMixDestinations(), mtx);
                                        }};
            b.Add<CLCDCrsSelBtnChName>(S{105}, static_cast<S>(42 + 20 * mtx), record,
                                       static_cast<std::int8_t>(CTargetCh::kMtx), static_cast<std::int8_t>(mtx));
        }
        b.Add<CLCDCrsSelBtnALL>(S{244}, S{3});
        b.Add<CLCDCrsSelBtnCLR>(S{294}, S{3});
        // The first End closes the selection box's children and the second closes the frame's, so
        // the keys that follow belong to the window.
        b.End().End();
        FKey(b, 3, "PASTE", &ConfirmPasteMtxMix, 0);
        FKey(b, 8, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End();
        Finish(copyMtxMix, b);
    }
};

// The key is made after m_data because it keeps pointers to the aux, mtx and mtxBus layouts inside
// it.
CSendsScreens::CSendsScreens(const CLCDDrawObjects& objects)
    : CurrentInstance(this), m_data(std::make_unique<SData>(objects))
{
    m_key = std::make_unique<CUIPUWKeyAuxSends>(
        CUIPUWKeyAuxSends::SStreams{&m_data->aux, &m_data->mtx, &m_data->mtxBus});
}

// The key is released in the body, before m_data and the layouts it points to are destroyed with
// the members.
CSendsScreens::~CSendsScreens() { m_key.reset(); }

const CHMILayout* CSendsScreens::GetAuxLayout() const noexcept { return &m_data->aux; }
const CHMILayout* CSendsScreens::GetMtxLayout() const noexcept { return &m_data->mtx; }
const CHMILayout* CSendsScreens::GetMtxBusLayout() const noexcept { return &m_data->mtxBus; }
const CHMILayout* CSendsScreens::GetAllChSendPointsLayout() const noexcept { return &m_data->points; }
const CHMILayout* CSendsScreens::GetCopyMtxMixLayout() const noexcept { return &m_data->copyMtxMix; }
const SSendsRowLayouts& CSendsScreens::GetAuxRows() const noexcept { return m_data->auxRows; }
const SSendsRowLayouts& CSendsScreens::GetMtxRows() const noexcept { return m_data->mtxRows; }
// Any kind other than kMtx gets the aux layouts.
const SSendPointLayouts& CSendsScreens::GetSendPointLayouts(int kind) const noexcept
{
    return kind == CTargetCh::kMtx ? m_data->mtxPoints : m_data->auxPoints;
}
