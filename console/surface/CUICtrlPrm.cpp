/*
 * Builds parameter controls from layout records, and every control starts with the shared encoder
 * stepper. An S control records itself as the most recently built S control in file-level state.
 * The SetPrmSubIndexCmd layout command that follows it applies its sub-index to that control, so
 * the command has to come after its control in the stream and before the next S control. The
 * system and network kinds switch both the store and the notifier to their own, then bind the
 * address read from their record.
 */
#include "console/surface/CUICtrlPrm.h"

#include <memory>

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CUIValueStepperEncoder.h"

namespace {

// g_lastS and g_lastNumber are the state shared between the S control constructor and the
// sub-index command. The destructor clears g_lastS, but g_lastNumber keeps its last value.
CUICtrlPrmS* g_lastS = nullptr;
std::int32_t g_lastNumber = 0;

// Binds a control to the address of its record.
void BindRecordAddress(CPrmListener& listener, CDataStream& stream)
{
    SPrmOfstAddr loaded;
    // The control is bound only when the record loads. On a failed load it stays unbound and the
    // stream's failure state is left for the caller.
    if (loaded.Load(stream)) (void)listener.Bind(loaded.base, nullptr);
}

} // namespace

// === CUICtrlPrm ================================================================

CUICtrlPrm::CUICtrlPrm(CDataStream& stream, CHMICtrlHolder* holder) : CHMICtrlPrm(stream, holder)
{
    SetStepper(&GetEncoderValueStepper());
}

CUICtrlPrm::CUICtrlPrm(CHMICtrlHolder* holder) noexcept : CHMICtrlPrm(holder) { SetStepper(&GetEncoderValueStepper()); }

CHMIControl* CUICtrlPrm::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrm>(stream, holder).release();
}

bool CUICtrlPrm::HasDefault() const
{
    // A default set on the control wins over the parameter store's default.
    if (CHMIControl::HasDefault()) return true;
    // The const_cast is needed because GetStore is non-const, while this query is const.
    auto& self = const_cast<CUICtrlPrm&>(*this);
    SPrmResolved resolved;
    return self.GetStore().Resolve(GetAddress(), resolved);
}

std::int32_t CUICtrlPrm::GetDefault() const
{
    if (CHMIControl::HasDefault()) return CHMIControl::GetDefault();
    auto& self = const_cast<CUICtrlPrm&>(*this);
    // The store's default is a raw value, so it is turned into a stepper index to match what the
    // control steps through.
    return GetStepper().ValueToIndex(self.GetStore().GetDefault(GetAddress()));
}

// === CUICtrlPrmS ===============================================================

CUICtrlPrmS::CUICtrlPrmS(CDataStream& stream, CHMICtrlHolder* holder) : CUICtrlPrm(holder)
{
    m_number = HMIReadS32(stream);
    // Each new S control replaces the previous one as the target of later sub-index commands.
    g_lastS = this;
    g_lastNumber = m_number;
}

CUICtrlPrmS::~CUICtrlPrmS()
{
    // The pointer is cleared only when it still refers to this control, so destroying an older
    // control leaves a newer one's registration in place.
    if (g_lastS == this) g_lastS = nullptr;
}

void CUICtrlPrmS::WriteRecord(CHMILayoutBuilder& builder, std::int32_t number) { builder.S32(number); }

CUICtrlPrmS* GetLastCtrlPrmS() noexcept { return g_lastS; }

std::int32_t GetLastCtrlPrmNumber() noexcept { return g_lastNumber; }

CHMIPane* SetPrmSubIndexCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::int16_t sub = HMIReadS16(stream);
    // Nothing happens if the sub-index read failed or no S control is registered.
    if (!stream.IsFailure() && g_lastS != nullptr) {
        // SetPrm stores the pair first, so a later Rebind reuses the same number and sub-index.
        g_lastS->SetPrm(g_lastNumber, sub);
        g_lastS->BindPrm(g_lastNumber, sub);
    }
    // The command only changes the registered control and never creates a pane.
    return nullptr;
}

void SetPrmSubIndexCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t sub) { builder.S16(sub); }

// === system and network parameters ==============================================

CUICtrlPrmSys::CUICtrlPrmSys(CHMICtrlHolder* holder, CDataStream& stream) : CUICtrlPrm(holder)
{
    // The notifier is switched before binding, so the binding happens with the system notifier in
    // place.
    SetNotifier(GetSysPrmNotifier());
    BindRecordAddress(*this, stream);
}

CHMIControl* CUICtrlPrmSys::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmSys>(holder, stream).release();
}

CPrmRW& CUICtrlPrmSys::GetStore() { return GetSysPrmRW(); }

CUICtrlPrmNet::CUICtrlPrmNet(CHMICtrlHolder* holder, CDataStream& stream) : CUICtrlPrm(holder)
{
    SetNotifier(GetNetPrmNotifier());
    BindRecordAddress(*this, stream);
}

CHMIControl* CUICtrlPrmNet::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmNet>(holder, stream).release();
}

CPrmRW& CUICtrlPrmNet::GetStore() { return GetNetPrmRW(); }
