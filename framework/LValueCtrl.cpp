/*
 * Implements integer controls whose value lives in a byte buffer, and the owners that show one
 * control at a time. A control reads and writes raw elements, converts them through its stepper,
 * clamps them to its range, and tells its listeners of changes and overflow. An owner listens to
 * its current control and falls back to the shared dummy when that control dies. It deletes the
 * control it read from a script when that control is replaced or when the owner dies.
 */
#include "framework/LValueCtrl.h"

#include "framework/LPaneScript.h"

#include <cmath>
#include <cstring>

void LValueStepper::ToValueRange(int32_t& min, int32_t& max) const
{
    min = ToValue(min);
    max = ToValue(max);
}

void LValueStepper::Step(LValueCtrl& ctrl, int32_t delta) const { ctrl.SetValue(ctrl.GetValue(0) + delta); }

LValueStepper& LValueStepper::GetIdentity()
{
    static LValueStepper identity;
    return identity;
}

const int32_t& LValueCtrl::GetZeroIndex()
{
    static const int32_t zero = 0;
    return zero;
}

LValueCtrl::LValueCtrl(int32_t min, int32_t max)
    : m_min(min), m_max(max), m_index(&GetZeroIndex()), m_stepper(&LValueStepper::GetIdentity())
{
}

LValueCtrl::~LValueCtrl()
{
    // Owners still showing this control fall back to the dummy.
    while (LValueCtrlListener* listener = m_listeners.PopFront()) listener->OnCtrlGone(*this);
}

void LValueCtrl::SetIndexWord(const int32_t* index) { m_index = index ? index : &GetZeroIndex(); }

int32_t LValueCtrl::GetValue(int32_t element) const { return m_stepper->ToValue(GetRaw(element)); }

int32_t LValueCtrl::SetValue(int32_t value)
{
    const int32_t old = GetRaw(0);
    int32_t min = 0, max = 0;
    GetRange(min, max);
    // Overflow is the signed distance past the bound: with range 0..10, 13 stores 10 and reports
    // 3, and -2 stores 0 and reports -2.
    int32_t overflow = 0;
    if (value < min) {
        overflow = value - min;
        value = min;
    }
    if (value > max) {
        overflow = value - max;
        value = max;
    }
    // The range is already in shown values, so clamping happens before the stepper turns the value
    // into raw.
    const int32_t raw = m_stepper->ToRaw(value);
    SetRaw(raw);
    // Compares raw before and after, so a value that yields the same raw runs no callback; the
    // callback gets the clamped value.
    if (GetRaw(0) != old) OnChanged(value);
    if (overflow != 0) {
        for (LValueCtrlListener* l = m_listeners.First(); l; l = m_listeners.Next()) l->OnOverflow(overflow);
    }
    return value;
}

bool LValueCtrl::AddValue(double delta)
{
    // Truncates toward zero: a value of 5 plus 2.7 gives 7, and 5 minus 2.7 gives 2.
    SetValue(static_cast<int32_t>(std::trunc(GetValue(0) + delta)));
    return true;
}

void LValueCtrl::GetRange(int32_t& min, int32_t& max) const
{
    min = m_min;
    max = m_max;
    // The stored bounds are raw; the stepper turns them into shown values.
    m_stepper->ToValueRange(min, max);
}

bool LValueCtrl::SetRawChanged(int32_t raw)
{
    const int32_t old = GetRaw(0);
    SetRaw(raw);
    return old != raw;
}

void LValueCtrl::GetRawRange(int32_t& min, int32_t& max) const
{
    min = m_min;
    max = m_max;
}

void LValueCtrl::SetRawRange(int32_t min, int32_t max)
{
    m_min = min;
    m_max = max;
}

void LValueCtrl::OnChanged(int32_t value)
{
    if (m_callback) m_callback(*this, value);
    if (m_primary) m_primary->OnValueChanged(value);
}

void LValueCtrl::AddListener(LValueCtrlListener* listener)
{
    if (listener) m_listeners.Join(listener);
}

void LValueCtrl::RemoveListener(LValueCtrlListener* listener)
{
    if (!listener) return;
    (void)m_listeners.Leave(listener);
    // Leaving also clears the primary slot, so OnChanged never calls a listener that has left.
    if (m_primary == listener) m_primary = nullptr;
}

void LValueCtrl::Assign(int32_t value)
{
    const int32_t before = GetValue(0);
    int32_t min = 0, max = 0;
    GetRange(min, max);
    if (value < min) value = min;
    if (value > max) value = max;
    SetRaw(value);
    // Listeners are told only when the stored value differs from the shown value read before.
    if (before != value) {
        for (LValueCtrlListener* l = m_listeners.First(); l; l = m_listeners.Next()) l->OnValueSet();
    }
}

template <class T>
LValueCtrlElements<T>::LValueCtrlElements(int32_t min, int32_t max, std::span<std::byte> data) : LValueCtrl(min, max)
{
    UseData(data);
}

template <class T>
LValueCtrlElements<T>::LValueCtrlElements(LDataStreamPane& stream) : LValueCtrl(0, 0)
{
    // The data reference comes before the bounds, and the bounds are read in the element width.
    const std::span<std::byte> data = stream.Refs().Data(stream.ReadU32());
    if constexpr (sizeof(T) == 2) {
        m_min = stream.ReadI16();
        m_max = stream.ReadI16();
    } else {
        m_min = stream.ReadI8();
        m_max = stream.ReadI8();
    }
    UseData(data);
}

template <class T>
void LValueCtrlElements<T>::UseData(std::span<std::byte> data)
{
    // With no data the control writes to its own one-element buffer, seeded with the minimum, so a
    // new control reads its minimum.
    if (data.empty()) {
        m_data = std::span<std::byte>(m_own, sizeof(T));
        const auto start = static_cast<T>(m_min);
        std::memcpy(m_own, &start, sizeof(T));
    } else {
        m_data = data;
    }
}

template <class T>
int32_t LValueCtrlElements<T>::GetRaw(int32_t element) const
{
    // The index word counts bytes, the element number elements.
    const int64_t offset = static_cast<int64_t>(*m_index) + static_cast<int64_t>(element) * sizeof(T);
    // An element that lies even partly outside the data reads 0: with 2-byte elements, index 4 and
    // element 1 read bytes 6 and 7, so the data needs at least 8 bytes.
    if (offset < 0 || offset + static_cast<int64_t>(sizeof(T)) > static_cast<int64_t>(m_data.size())) return 0;
    T v{};
    std::memcpy(&v, m_data.data() + offset, sizeof(T));
    return v;
}

template <class T>
void LValueCtrlElements<T>::SetRaw(int32_t raw)
{
    // Writes only element 0, at the index word; an offset outside the data writes nothing.
    const int64_t offset = *m_index;
    if (offset < 0 || offset + static_cast<int64_t>(sizeof(T)) > static_cast<int64_t>(m_data.size())) return;
    // The raw value is narrowed to the element width.
    const auto v = static_cast<T>(raw);
    std::memcpy(m_data.data() + offset, &v, sizeof(T));
}

// The template bodies live in this file, so only these two widths are built.
template class LValueCtrlElements<int16_t>;
template class LValueCtrlElements<int8_t>;

LValueCtrlDummy& LValueCtrlDummy::Get()
{
    static LValueCtrlDummy dummy;
    return dummy;
}

LValueCtrlOwner::LValueCtrlOwner(LPane* owningPane) : m_current(&LValueCtrlDummy::Get()), m_owningPane(owningPane) {}

LValueCtrlOwner::~LValueCtrlOwner()
{
    // Leaves the current control first, so that control cannot call back into a dying owner.
    m_current->RemoveListener(this);
    DeleteOwned();
}

void LValueCtrlOwner::DeleteOwned()
{
    if (!m_owned) return;
    LValueCtrl* owned = m_owned;
    m_owned = nullptr;
    // The owner leaves the owned control only when it is the one shown; otherwise the owner keeps
    // its current control.
    if (m_current == owned) {
        owned->RemoveListener(this);
        m_current = &LValueCtrlDummy::Get();
    }
    // Delete is virtual; the dummy's does nothing.
    owned->Delete();
}

int32_t LValueCtrlOwner::SetValue(int32_t value) { return m_current->SetValue(value); }
int32_t LValueCtrlOwner::GetValue(int32_t element) const { return m_current->GetValue(element); }
int32_t LValueCtrlOwner::GetDisplayValue() const { return GetValue(0) + m_valueOffset; }
void LValueCtrlOwner::OnAttached(LValueCtrl&) { m_current->OnOwnerHook(); }

void LValueCtrlOwner::OnValueChanged(int32_t value)
{
    if (m_callback) m_callback(*this, value);
}

void LValueCtrlOwner::OnCtrlGone(LValueCtrl& ctrl)
{
    // Runs from the control's destructor after it has already unlinked this listener, so only the
    // pointers need dropping.
    if (m_current == &ctrl) m_current = &LValueCtrlDummy::Get();
    if (m_owned == &ctrl) m_owned = nullptr;
}

void LValueCtrlOwner::Attach(LValueCtrl& ctrl)
{
    // Leaving the old control before joining the new one keeps the owner on one list at a time;
    // the dummy ignores both calls.
    m_current->RemoveListener(this);
    m_current = &ctrl;
    ctrl.AddListener(this);
    OnAttached(ctrl);
}

void LValueCtrlOwner::SetOwnedCtrl(LDataStreamPane& stream, LValueCtrl* ctrl)
{
    DeleteOwned();
    m_owned = ctrl;
    // With no control, the owner keeps what DeleteOwned left it showing, which is the dummy if the
    // old owned control was shown.
    if (!ctrl) return;
    ctrl->ReadProperties(stream);
    Attach(*ctrl);
    // Made primary so that OnChanged reaches this owner's callback.
    ctrl->SetPrimaryListener(this);
}

void LValueCtrlOwner::ReadCtrl(LDataStreamPane& stream)
{
    const uint32_t index = stream.ReadU32();
    LValueCtrl* ctrl = nullptr;
    // Index 0 means no control. An index with no factory marks the stream as a short read. Either
    // way SetOwnedCtrl still deletes the old owned control.
    if (index != 0) {
        if (const LValueCtrlFactory factory = stream.Refs().CtrlFactory(index)) {
            ctrl = factory(stream);
        } else {
            (void)stream.SetResult(LDataStreamResult::kShortRead);
        }
    }
    SetOwnedCtrl(stream, ctrl);
}
