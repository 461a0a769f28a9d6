// NAME EDIT's layout stream and draw script.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/chname/ChNameEdit.h"

namespace {

using S = std::int16_t;

// Keys are numbered from 1 here, while the command takes them from 0: key 8 is sent as 7.
void FKey(CHMILayoutBuilder& b, int key, const char* label, CHMIFKeyCmdr::Callback callback)
{
    b.Add<AddLCDFKeyCmdrCmd>(static_cast<std::uint8_t>(key - 1), label, callback, 0);
}

} // namespace

// frame is declared before window, so the script outlives the layout that points at
// frame.Script().
struct CChNameScreens::SData {
    CHMIDrawScriptData frame;
    CHMILayout window;

    SData()
    {
        {
            CHMIDrawScriptBuilder b;
            // Draw script of the frame pane: a rule, the NAME and TEMPLATE captions and two filled
            // bars.
            b.HLine(S{5}, S{203}, S{5 + 698}).LCDTextStyle().TextAt(S{493}, S{96}, "NAME");
            b.TextAt(S{206}, S{15}, "TEMPLATE").Fill(SRect16{122, 19, 203, 21}).Fill(SRect16{278, 19, 361, 21}).End();
            b.BuildInto(frame);
        }
        CHMILayoutBuilder b;
        // Each Children opens a level of nesting that a later End closes.
        b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{327}, "NAME EDIT", static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, frame.Script());
        b.Add<CLCDPaneScrollBarVwF>(S{219}, S{67}, S{0}, S{130});
        b.Add<CLCDPaneScrollBarVwF>(S{363}, S{67}, S{0}, S{130});
        // The id the NAME list passes to SetScrollBarId, which ties the list to this second bar.
        b.Add<SetPaneIdCmd>(ch_name::kNameBarId);
        b.Add<CChNamePaneChInfo>(S{426}, S{96}, S{60}, S{12});
        b.Add<CLCDPaneNameEditFrame>(S{410}, S{116}, S{169}, S{28}).Children();
        b.Add<CChNameCrsNameEdit>(S{57}, S{8});
        // The editor has no right-hand cursor neighbour.
        b.Add<SetCursorNeighboursCmd>(std::uint8_t{CHMICursor::kRight}, CHMICursor::kNeighbourNone);
        b.End();
        b.Add<CLCDPaneScrollFrame>(S{122}, S{35}, S{96}, S{162}, "CATEGORY").Children();
        b.Add<CChNameCrsTemplateC>(S{0}, S{0}, S{-1}, S{-1});
        b.End();
        b.Add<CLCDPaneScrollFrame>(S{266}, S{35}, S{96}, S{162}, "NAME").Children();
        b.Add<CChNameCrsTemplateN>(S{0}, S{0}, S{-1}, S{-1});
        b.Add<SetPaneIdCmd>(ch_name::kNameListId);
        b.End();
        b.Add<CLCDPaneSelBtnBoxCT>(S{39}, S{212}, S{623}, S{53}, "COLOR LABEL").Children();
        // Eight radios spaced 80 apart: k = 0 sits at x 5 and k = 7 at x 565; k is also the value
        // that ChNameLabelColour turns into each radio's swatch colour.
        for (std::int8_t k = 0; k < 8; ++k) {
            const SHMICtrlRecord control{&CUICtrlPrmChName::Create, [](CHMILayoutBuilder& w) {
                                             // The one record byte that CUICtrlPrmChName's
                                             // constructor reads as the parameter number.
                                             w.U8(static_cast<std::uint8_t>(prm::kStripColour));
                                         }};
            b.Add<CChNameCrsColorSel>(static_cast<S>(5 + 80 * k), S{30}, control, static_cast<const char*>(nullptr),
                                      k);
        }
        b.End();
        // Key 7 gets no command.
        FKey(b, 1, "Recall\rTemplate", &RecallNameTemplate);
        FKey(b, 2, "HISTORY", &NameEditHistory);
        FKey(b, 3, "INSERT", &NameEditInsertChar);
        FKey(b, 4, "A/a", &NameEditToggleCase);
        FKey(b, 5, "NUM", &NameEditPutNum);
        FKey(b, 6, "DELETE", &NameEditDeleteChar);
        FKey(b, 8, "CLOSE", &CloseWindowFKeyCallback);
        // Closes the popup's children and then the layout's top level.
        b.End().End();
        b.BuildInto(window);
    }
};

CChNameScreens::CChNameScreens(const CLCDDrawObjects& /*objects*/)
    : CurrentInstance(this), m_data(std::make_unique<SData>())
{}

CChNameScreens::~CChNameScreens() = default;

const CHMILayout* CChNameScreens::GetLayout() const noexcept { return &m_data->window; }
