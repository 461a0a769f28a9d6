/*
 * Implements the LCD soft-key commanders: stream constructors that read each kind's record in the
 * order its WriteRecord writes it, the drawing of key image and label, switches bound to a
 * control, and a callback that swaps windows. The Add commands read a position byte and a
 * commander record and pass the commander to the current F-key handler. Switches keep the key bar
 * current by asking the F-key manager to rebuild when their control changes while they sit on a
 * key. GetLook reports what Draw would show, so that keys that look the same can be skipped.
 */
#include "console/lcd/CLCDFKeyCmdr.h"

#include "console/hmi/CHMIFKeyHandler.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDScrTitle.h"
#include "console/lcd/CLCDTabScreenMemorizer.h"
#include "console/lcd/CLCDWindowPopup.h"

#include <memory>

namespace {

// The position byte comes first, matching AddLCDFKeyCmd::Create, which reads it before building
// the commander from the rest.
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
    // Falls back to the commander's own label when there is no window or the window is not a
    // message popup.
    if (const auto* popup = dynamic_cast<const CLCDWindowPopupMsg*>(GetWindow()); popup != nullptr) {
        return popup->GetButtonLabel();
    }
    return CLCDFKeyCmdr::GetLabel();
}

CHMIPane* AddLCDFKeyCmdrCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The parent is unused; the command makes no pane and answers null.
    return AddLCDFKeyCmd<CLCDFKeyCmdr>::Create(stream, nullptr);
}

void AddLCDFKeyCmdrCmd::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t position, const char* label,
                                    CHMIFKeyCmdr::Callback callback, std::int32_t argument)
{
    WriteCommander(builder, position, label, callback, argument);
}

CHMIPane* AddPopupMsgOKFKeyCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return AddLCDFKeyCmd<CLCDFKeyCmdrPopupMsgOK>::Create(stream, nullptr);
}

void AddPopupMsgOKFKeyCmd::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t position, const char* label,
                                       CHMIFKeyCmdr::Callback callback, std::int32_t argument)
{
    WriteCommander(builder, position, label, callback, argument);
}

// ---- drawing ------------------------------------------------------------------------

namespace {

constexpr int kSingleLineY = 18;
constexpr int kFirstLineY = 10;
constexpr int kLineStep = 17;

} // namespace

void CLCDFKeyCmdr::Draw(CHMIGraphPort& port, const SRect16& rect)
{
    port.MoveTo(rect.left, rect.top);
    // The image is drawn first, then the pen colour is set, so the label uses the colour from
    // GetLabelPen.
    port.DrawImage(LCDFKeyImage(GetKeyImage()).bytes.data());
    (void)port.SetPenColor(GetLabelPen());
    DrawLabel(port, rect);
}

bool CLCDFKeyCmdr::GetLook(SLCDFKeyLook& look)
{
    look = {GetKeyImage(), GetLabelPen(), GetLabel()};
    return true;
}

void CLCDFKeyCmdr::DrawLabel(CHMIGraphPort& port, const SRect16& rect)
{
    const std::string& label = GetLabel();
    if (label.empty()) {
        return;
    }
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        // Without drawing objects, the port's current font is used.
        port.SetFont(objects->fonts.font14p);
    }
    port.SetTransparentBack();
    // The centre x is the rect's middle minus one: for left 0 and right 100 it is 49.
    DrawLinesCentered(port, label.c_str(), rect.left + (rect.right - rect.left) / 2 - 1, rect.top + kSingleLineY,
                      rect.top + kFirstLineY, kLineStep);
}

// ---- tabs ---------------------------------------------------------------------------

CLCDFKeyTabCurrent::CLCDFKeyTabCurrent(CDataStream& stream) { SetLabel(HMIReadRef<const char>(stream)); }

void CLCDFKeyTabCurrent::WriteRecord(CHMILayoutBuilder& builder, const char* label) { builder.Str(label); }

CLCDFKeyTabOthersB::CLCDFKeyTabOthersB(CDataStream& stream)
{
    SetLabel(HMIReadRef<const char>(stream));
    // This kind has no callback, only the argument.
    SetCallback(nullptr, HMIReadS32(stream));
}

void CLCDFKeyTabOthersB::WriteRecord(CHMILayoutBuilder& builder, const char* label, std::int32_t argument)
{
    builder.Str(label).S32(argument);
}

CLCDFKeyTabScreen::CLCDFKeyTabScreen(CDataStream& stream)
{
    SetLabel(HMIReadRef<const char>(stream));
    m_screen = HMIReadRef<const CHMILayout>(stream);
}

void CLCDFKeyTabScreen::WriteRecord(CHMILayoutBuilder& builder, const char* label, const CHMILayout* screen)
{
    builder.Str(label).Ref(screen);
}

bool CLCDFKeyTabScreen::Execute() { return ShowScreen(m_screen); }

// ---- switches -----------------------------------------------------------------------

CLCDFKeyCmdrCtrl::CLCDFKeyCmdrCtrl(CDataStream& stream) : CHMICtrlHolder(stream)
{
    // The label is read after the holder's record, so this order must match WriteRecord.
    SetLabel(HMIReadRef<const char>(stream));
}

bool CLCDFKeyCmdrCtrl::IsOn()
{
    CHMIControl* control = GetControl();
    if (control == nullptr) {
        return false;
    }
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    control->GetStepRange(minimum, maximum);
    // Only the upper end counts as on; the minimum is not used here.
    return control->GetValueIndex() == maximum;
}

bool CLCDFKeyCmdrCtrl::Execute()
{
    CHMIControl* control = GetControl();
    if (!IsAvailable() || control == nullptr) {
        return false;
    }
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    control->GetStepRange(minimum, maximum);
    // At the minimum the value jumps to the maximum; from anywhere else, middle steps included, it
    // goes to the minimum. With range 0 to 3, index 1 gives 0 and index 0 gives 3.
    std::int32_t index = control->GetValueIndex() == minimum ? maximum : minimum;
    control->SetValue(index);
    (void)CLCDFKeyCmdr::Execute();
    return true;
}

void CLCDFKeyCmdrCtrl::OnChanged(std::int32_t index)
{
    // The holder is updated first, so the keys are rebuilt from the new state.
    CHMICtrlHolder::OnChanged(index);
    RebuildKeysIfAssigned();
}

void CLCDFKeyCmdrCtrl::RebuildKeysIfAssigned()
{
    // A negative key means the commander sits on no key.
    if (GetAssignedKey() >= 0) {
        if (CHMIFKeyManager* keys = GetCurrentFKeyManager(); keys != nullptr) {
            keys->RequestRebuild();
        }
    }
}

ELCDFKeyImage CLCDFKeyCmdrCtrl::GetKeyImage()
{
    if (!IsAvailable()) {
        return ELCDFKeyImage::kPlain;
    }
    return IsOn() ? ELCDFKeyImage::kOn : ELCDFKeyImage::kOff;
}

void CLCDFKeyCmdrCtrl::DrawLabel(CHMIGraphPort& port, const SRect16& rect)
{
    if (IsAvailable()) {
        CLCDFKeyCmdr::DrawLabel(port, rect);
    }
}

bool CLCDFKeyCmdrCtrl::GetLook(SLCDFKeyLook& look)
{
    (void)CLCDFKeyCmdr::GetLook(look);
    if (!IsAvailable()) {
        // The label is cleared to match DrawLabel, which draws nothing while the switch is
        // unavailable.
        look.label.clear();
    }
    return true;
}

// The value byte is read after the label.
CLCDFKeyCmdrCtrlSel::CLCDFKeyCmdrCtrlSel(CDataStream& stream) : CLCDFKeyCmdrCtrl(stream), m_value(HMIReadU8(stream)) {}

bool CLCDFKeyCmdrCtrlSel::IsOn()
{
    CHMIControl* control = GetControl();
    return control != nullptr && control->GetValueIndex() == m_value;
}

bool CLCDFKeyCmdrCtrlSel::Execute()
{
    if (CHMIControl* control = GetControl(); control != nullptr) {
        // Sets the value whether or not the switch is available and runs no callback; it answers
        // true even with no control.
        std::int32_t index = m_value;
        control->SetValue(index);
    }
    return true;
}

// ---- callbacks ----------------------------------------------------------------------

bool SwitchWindowFKeyCallback(std::intptr_t stream, CHMIFKeyCmdr* commander)
{
    // The close may destroy the window and this commander with it: the
    // opener is taken first.
    CHMIWindow* window = commander != nullptr ? commander->GetWindow() : nullptr;
    if (window == nullptr) {
        return false;
    }
    CHMIWindow* opener = window->GetOpener();
    // If the close fails, nothing is opened.
    if (!CloseWindowFKeyCallback(0, commander)) {
        return false;
    }
    // An argument above zero is a registry key for a layout; zero or below, or an unknown key,
    // leaves the window closed and answers false.
    const auto* layout = stream > 0 ? GetHMIRefRegistry().Get<const CHMILayout>(static_cast<std::uint32_t>(stream))
                                    : nullptr;
    return layout != nullptr && OpenWindow(layout, opener) != nullptr;
}
