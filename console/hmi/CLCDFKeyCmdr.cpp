/*
 * Builds LCD soft-key commanders from layout stream records and writes those records back. Both
 * Add commands read a position byte and then the commander's own record. They hand the commander
 * to AddFKeyCmdr only when the stream read succeeded. Both WriteRecord functions write the same
 * position-then-record layout, so the two kinds differ only in the class constructed.
 */
#include "console/hmi/CLCDFKeyCmdr.h"

#include "console/hmi/CHMIFKeyHandler.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CLCDWindowPopup.h"

#include <memory>

namespace {

// Reads the position and a commander of kind T; a damaged record adds nothing.
template <class T>
CHMIPane* AddCommander(CHMIPaneStream& stream)
{
    // The position is read before the commander's record, the same order in which WriteCommander
    // writes them.
    const std::uint8_t position = HMIReadU8(stream);
    auto commander = std::make_unique<T>(stream);
    // On a failed read nothing is added, and the unique_ptr deletes the partly read commander when
    // it leaves scope.
    if (stream.IsSuccess()) {
        (void)AddFKeyCmdr(position, std::move(commander));
    }
    // Null in every case, so the caller gets no pane for this record.
    return nullptr;
}

void WriteCommander(CHMILayoutBuilder& builder, std::uint8_t position, const char* label,
                    CHMIFKeyCmdr::Callback callback, std::int32_t argument)
{
    builder.U8(position);
    CHMIFKeyCmdr::WriteRecord(builder, label, callback, argument);
}

} // namespace

CLCDFKeyCmdrPopupMsgOK::CLCDFKeyCmdrPopupMsgOK(CDataStream& stream) : CLCDFKeyCmdr(stream)
{
    SetLatched(true);
}

const std::string& CLCDFKeyCmdrPopupMsgOK::GetLabel() const
{
    // A dynamic_cast of a null window also gives null, so a commander with no window or with a
    // window of another kind keeps its own label.
    if (const auto* popup = dynamic_cast<const CLCDWindowPopupMsg*>(GetWindow()); popup != nullptr) {
        return popup->GetButtonLabel();
    }
    return CLCDFKeyCmdr::GetLabel();
}

CHMIPane* AddLCDFKeyCmdrCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return AddCommander<CLCDFKeyCmdr>(stream);
}

void AddLCDFKeyCmdrCmd::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t position, const char* label,
                                    CHMIFKeyCmdr::Callback callback, std::int32_t argument)
{
    WriteCommander(builder, position, label, callback, argument);
}

CHMIPane* AddPopupMsgOKFKeyCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return AddCommander<CLCDFKeyCmdrPopupMsgOK>(stream);
}

void AddPopupMsgOKFKeyCmd::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t position, const char* label,
                                       CHMIFKeyCmdr::Callback callback, std::int32_t argument)
{
    WriteCommander(builder, position, label, callback, argument);
}
