// The library lists' shared streams, written as their tables read.

#include "console/screens/library/LibListLayout.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/LCDFKeyTables.h"
#include "console/screens/library/CLCDCrsLibNameEdit.h"
#include "console/screens/library/CLCDFKeyLibList.h"

namespace {

// Height shared by the NAME EDIT and LIBRARY STORE popups that WriteLibNameWindow builds.
constexpr std::int16_t kNameWindowHeight = 170;
// Last arguments of the RECALL, STORE and CLEAR keys; PREVIEW and LOCK pass CLCDFKeyLibList
// constants in that place instead.
constexpr std::uint8_t kRecallOption = 0;
constexpr std::uint8_t kStoreOption = 1;
constexpr std::uint8_t kClearOption = 4;

// Soft-key arguments that name a window stream are its reference index.
std::int32_t StreamArgument(const CHMILayout& layout)
{
    // The index that the reference registry's Add returns for the layout's address becomes the
    // key's argument, so the STORE and NAME EDIT callbacks get the window stream they open, while
    // the other keys pass 0.
    return static_cast<std::int32_t>(GetHMIRefRegistry().Add(&layout));
}

void WriteHeader(CHMIDrawScriptData& script)
{
    CHMIDrawScriptBuilder b;
    // The three captions share one text style and colour pair; BuildInto then writes the finished
    // script into the caller's data, which HeaderScript hands out.
    b.LCDTextStyle().Colors(kLCDColorText, kLCDColorInfoBack).TextAt(14, 12, "NO.").TextAt(66, 12, "NAME").TextAt(231, 12, "STATUS").End();
    b.BuildInto(script);
}

void WriteCommonKeys(CHMILayout& layout)
{
    CHMILayoutBuilder b;
    b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(std::uint8_t{3}, "RECALL", &LibListRecallFKeyCallback, 0, kRecallOption);
    // The latch record follows RECALL, the key the header lists as latched.
    b.Add<LatchFKeyCmdrCmd>();
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    b.End();
    b.BuildInto(layout);
}

void WritePreviewKey(CHMILayout& layout)
{
    CHMILayoutBuilder b;
    b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(
        std::uint8_t{1}, "PREVIEW", &LibListPreviewFKeyCallback, 0, std::uint8_t{CLCDFKeyLibList::kShowPreview});
    b.End();
    b.BuildInto(layout);
}

void WriteUserKeys(
    CHMILayout& layout, const CHMILayout& common, const CHMILayout& storeWindow, const CHMILayout& nameWindow)
{
    CHMILayoutBuilder b;
    // The common stream comes first, so every user-key row also carries RECALL and CLOSE; the keys
    // added here fill slots 5, 4, 6 and 2.
    b.Include(&common);
    b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(std::uint8_t{5}, "CLEAR", &LibListClearFKeyCallback, 0, kClearOption);
    // STORE carries the LIBRARY STORE window's reference index so its callback can open that
    // window; CLEAR and LOCK carry 0.
    b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(
        std::uint8_t{4}, "STORE", &LibListStoreFKeyCallback, StreamArgument(storeWindow), kStoreOption);
    b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(
        std::uint8_t{6}, "LOCK", &LibListLockFKeyCallback, 0, std::uint8_t{CLCDFKeyLibList::kShowLocked});
    // Unlike the CLCDFKeyLibList keys, NAME EDIT is a plain commander key, and its argument is the
    // NAME EDIT window's index.
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{2}, "NAME\rEDIT", &LibListNameEditFKeyCallback, StreamArgument(nameWindow));
    b.End();
    b.BuildInto(layout);
}

void WriteUserRowKeys(CHMILayout& layout, const CHMILayout& user, const CHMILayout& preview)
{
    CHMILayoutBuilder b;
    // The result is the common keys, the user keys and PREVIEW. Both included layouts must already
    // be built, which the constructor's order ensures.
    b.Include(&user).Include(&preview).End();
    b.BuildInto(layout);
}

} // namespace

void WriteLibNameBody(CHMILayout& layout, HMIElementFn field, CHMIPaneGen::DrawFn label, const char* okLabel,
                      CHMIFKeyCmdr::Callback ok)
{
    CHMILayoutBuilder b;
    b.Add<CLCDPaneFrameBlueB>(std::int16_t{0}, std::int16_t{0}, std::int16_t{-1}, std::int16_t{-1},
        static_cast<const SHMIDrawScript*>(nullptr));
    b.Add<CHMIPane>(std::int16_t{285}, std::int16_t{21}).Children();
    b.Add<CHMIPaneGen>(std::int16_t{66}, std::int16_t{0}, &DrawLibOpenerTitle, 0);
    b.Add<CHMIPaneGen>(std::int16_t{66}, std::int16_t{20}, label, 0);
    // The name field and its cursor record are children of the name-edit frame. The first End
    // closes that frame and the second closes the pane opened by Children above, so the soft keys
    // that follow sit at the outer level.
    b.Add<CLCDPaneNameEditFrame>(std::int16_t{0}, std::int16_t{40}, std::int16_t{133}, std::int16_t{28}).Children();
    b.Element(field);
    CLCDCrsNameEdit::WriteRecord(b, std::int16_t{13}, std::int16_t{8});
    b.End();
    b.End();
    // The shared name-edit keys come first. F8 (slot 7) then gets okLabel and ok, so one body
    // serves as OK in NAME EDIT and as STORE in LIBRARY STORE.
    WriteFKeyRecords(b, NameEditFKeyTable());
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, okLabel, ok, 0);
    b.Add<LatchFKeyCmdrCmd>();
    b.End();
    b.BuildInto(layout);
}

void WriteLibNameWindow(CHMILayout& layout, const char* title, const CHMILayout& body)
{
    CHMILayoutBuilder b;
    // The popup includes the body by reference, so the body must outlive the window; here both are
    // members of the same static object.
    b.Add<CLCDWindowPopupX>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, kNameWindowHeight, title,
         static_cast<const SHMIDrawScript*>(nullptr))
        .Include(&body)
        .End();
    b.BuildInto(layout);
}

CLibListLayouts::CLibListLayouts()
{
    // Each stream is written after every stream it includes or references: the windows after their
    // bodies, the user keys after the common keys and both windows, and the user-row keys last.
    WriteHeader(m_header);
    WriteCommonKeys(m_commonKeys);
    WritePreviewKey(m_previewKey);
    WriteLibNameBody(m_nameBody, &CLCDCrsLibNameEdit::Create, &DrawLibEntryLabel, "OK", &LibNameEditOKFKeyCallback);
    WriteLibNameWindow(m_nameWindow, "NAME EDIT", m_nameBody);
    WriteLibNameBody(m_storeBody, &CLCDCrsLibStoreNameEdit::Create, &DrawLibEntryLabel, "STORE",
                     &LibStoreNameFKeyCallback);
    WriteLibNameWindow(m_storeWindow, "LIBRARY STORE", m_storeBody);
    WriteUserKeys(m_userKeys, m_commonKeys, m_storeWindow, m_nameWindow);
    WriteUserRowKeys(m_userRowKeys, m_userKeys, m_previewKey);
}

const CLibListLayouts& GetLibListLayouts()
{
    // Built on the first call; every later call returns the same object.
    static const CLibListLayouts layouts;
    return layouts;
}

CHMIPane* StoreValueCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The reference is read before the value, in WriteRecord's order. The value is stored only
    // when the stream named a variable and the reads succeeded. The command creates no pane.
    auto* variable = HMIReadRef<std::int32_t>(stream);
    const std::int32_t value = HMIReadS32(stream);
    if (variable != nullptr && stream.IsSuccess()) {
        *variable = value;
    }
    return nullptr;
}

void StoreValueCmd::WriteRecord(CHMILayoutBuilder& builder, std::int32_t* variable, std::int32_t value)
{
    builder.Ref(variable).S32(value);
}
