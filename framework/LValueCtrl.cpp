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
    : mMin(min), mMax(max), mIndex(&GetZeroIndex()), mStepper(&LValueStepper::GetIdentity())
{
}

LValueCtrl::~LValueCtrl()
{
    // Owners still showing this control fall back to the dummy.
    while (LValueCtrlListener* listener = mListeners.PopFront()) listener->OnCtrlGone(*this);
}

void LValueCtrl::SetIndexWord(const int32_t* index) { mIndex = index ? index : &GetZeroIndex(); }

int32_t LValueCtrl::GetValue(int32_t element) const { return mStepper->ToValue(GetRaw(element)); }

int32_t LValueCtrl::SetValue(int32_t value)
{
    const int32_t old = GetRaw(0);
    int32_t min = 0, max = 0;
    GetRange(min, max);
    int32_t overflow = 0;
    if (value < min) {
        overflow = value - min;
        value = min;
    }
    if (value > max) {
        overflow = value - max;
        value = max;
    }
    const int32_t raw = mStepper->ToRaw(value);
    SetRaw(raw);
    if (GetRaw(0) != old) OnChanged(value);
    if (overflow != 0) {
        for (LValueCtrlListener* l = mListeners.First(); l; l = mListeners.Next()) l->OnOverflow(overflow);
    }
    return value;
}

bool LValueCtrl::AddValue(double delta)
{
    SetValue(static_cast<int32_t>(std::trunc(GetValue(0) + delta)));
    return true;
}

void LValueCtrl::GetRange(int32_t& min, int32_t& max) const
{
    min = mMin;
    max = mMax;
    mStepper->ToValueRange(min, max);
}

bool LValueCtrl::SetRawChanged(int32_t raw)
{
    const int32_t old = GetRaw(0);
    SetRaw(raw);
    return old != raw;
}

void LValueCtrl::GetRawRange(int32_t& min, int32_t& max) const
{
    min = mMin;
    max = mMax;
}

void LValueCtrl::SetRawRange(int32_t min, int32_t max)
{
    mMin = min;
    mMax = max;
}

void LValueCtrl::OnChanged(int32_t value)
{
    if (mCallback) mCallback(*this, value);
    if (mPrimary) mPrimary->OnValueChanged(value);
}

void LValueCtrl::AddListener(LValueCtrlListener* listener)
{
    if (listener) mListeners.Join(listener);
}

void LValueCtrl::RemoveListener(LValueCtrlListener* listener)
{
    if (!listener) return;
    (void)mListeners.Leave(listener);
    if (mPrimary == listener) mPrimary = nullptr;
}

void LValueCtrl::Assign(int32_t value)
{
    const int32_t before = GetValue(0);
    int32_t min = 0, max = 0;
    GetRange(min, max);
    if (value < min) value = min;
    if (value > max) value = max;
    SetRaw(value);
    if (before != value) {
        for (LValueCtrlListener* l = mListeners.First(); l; l = mListeners.Next()) l->OnValueSet();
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
    const std::span<std::byte> data = stream.Refs().Data(stream.ReadU32());
    if constexpr (sizeof(T) == 2) {
        mMin = stream.ReadI16();
        mMax = stream.ReadI16();
    } else {
        mMin = stream.ReadI8();
        mMax = stream.ReadI8();
    }
    UseData(data);
}

template <class T>
void LValueCtrlElements<T>::UseData(std::span<std::byte> data)
{
    if (data.empty()) {
        mData = std::span<std::byte>(mOwn, sizeof(T));
        const auto start = static_cast<T>(mMin);
        std::memcpy(mOwn, &start, sizeof(T));
    } else {
        mData = data;
    }
}

template <class T>
int32_t LValueCtrlElements<T>::GetRaw(int32_t element) const
{
    // The index word counts bytes, the element number elements.
    const int64_t offset = static_cast<int64_t>(*mIndex) + static_cast<int64_t>(element) * sizeof(T);
    if (offset < 0 || offset + static_cast<int64_t>(sizeof(T)) > static_cast<int64_t>(mData.size())) return 0;
    T v{};
    std::memcpy(&v, mData.data() + offset, sizeof(T));
    return v;
}

template <class T>
void LValueCtrlElements<T>::SetRaw(int32_t raw)
{
    const int64_t offset = *mIndex;
    if (offset < 0 || offset + static_cast<int64_t>(sizeof(T)) > static_cast<int64_t>(mData.size())) return;
    const auto v = static_cast<T>(raw);
    std::memcpy(mData.data() + offset, &v, sizeof(T));
}

template class LValueCtrlElements<int16_t>;
template class LValueCtrlElements<int8_t>;

LValueCtrlDummy& LValueCtrlDummy::Get()
{
    static LValueCtrlDummy dummy;
    return dummy;
}

LValueCtrlOwner::LValueCtrlOwner(LPane* owningPane) : mCurrent(&LValueCtrlDummy::Get()), mOwningPane(owningPane) {}

LValueCtrlOwner::~LValueCtrlOwner()
{
    mCurrent->RemoveListener(this);
    DeleteOwned();
}

void LValueCtrlOwner::DeleteOwned()
{
    if (!mOwned) return;
    LValueCtrl* owned = mOwned;
    mOwned = nullptr;
    if (mCurrent == owned) {
        owned->RemoveListener(this);
        mCurrent = &LValueCtrlDummy::Get();
    }
    owned->Delete();
}

int32_t LValueCtrlOwner::SetValue(int32_t value) { return mCurrent->SetValue(value); }
int32_t LValueCtrlOwner::GetValue(int32_t element) const { return mCurrent->GetValue(element); }
int32_t LValueCtrlOwner::GetDisplayValue() const { return GetValue(0) + mValueOffset; }
void LValueCtrlOwner::OnAttached(LValueCtrl&) { mCurrent->OnOwnerHook(); }

void LValueCtrlOwner::OnValueChanged(int32_t value)
{
    if (mCallback) mCallback(*this, value);
}

void LValueCtrlOwner::OnCtrlGone(LValueCtrl& ctrl)
{
    if (mCurrent == &ctrl) mCurrent = &LValueCtrlDummy::Get();
    if (mOwned == &ctrl) mOwned = nullptr;
}

void LValueCtrlOwner::Attach(LValueCtrl& ctrl)
{
    mCurrent->RemoveListener(this);
    mCurrent = &ctrl;
    ctrl.AddListener(this);
    OnAttached(ctrl);
}

void LValueCtrlOwner::SetOwnedCtrl(LDataStreamPane& stream, LValueCtrl* ctrl)
{
    DeleteOwned();
    mOwned = ctrl;
    if (!ctrl) return;
    ctrl->ReadProperties(stream);
    Attach(*ctrl);
    ctrl->SetPrimaryListener(this);
}

void LValueCtrlOwner::ReadCtrl(LDataStreamPane& stream)
{
    const uint32_t index = stream.ReadU32();
    LValueCtrl* ctrl = nullptr;
    if (index != 0) {
        if (const LValueCtrlFactory factory = stream.Refs().CtrlFactory(index)) {
            ctrl = factory(stream);
        } else {
            (void)stream.SetResult(LDataStreamResult::kShortRead);
        }
    }
    SetOwnedCtrl(stream, ctrl);
}
