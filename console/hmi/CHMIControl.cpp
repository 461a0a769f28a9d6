/*
 * Implements the editable values behind LCD items: a base control that clamps a step index into
 * its range, converts it to a raw value through its stepper and stores it, and subclasses that
 * keep that raw value in a signed byte or 16-bit cell, one bit of a word, or a console parameter.
 * SetValue is the one write path. The lock may veto it; otherwise the raw value is stored, the
 * change callback and listeners run, and any overshoot goes to the holder. Those callbacks may
 * destroy the control, so a life token is checked before the control is touched again. Each stream
 * constructor reads the fields in the order its WriteRecord writes them.
 */
#include "console/hmi/CHMIControl.h"

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"

#include <cstring>
#include <vector>

namespace {

// The shared default lock. Every control starts on it, and SetLock or AdoptLock fall back to it
// when given null.
constinit CHMICtrlLock g_openLock;

// Typed access to a cell that may be unaligned (stream records point anywhere).
template <class T>
T LoadCell(const void* cell) noexcept
{
    T value{};
    if (cell != nullptr) {
        std::memcpy(&value, cell, sizeof value);
    }
    return value;
}

template <class T>
void StoreCell(void* cell, T value) noexcept
{
    // A null cell turns the write into a no-op.
    if (cell != nullptr) {
        std::memcpy(cell, &value, sizeof value);
    }
}

} // namespace

// Tells whether the control it was made for still exists. The token is created on first use, and
// only the control's shared pointer holds it, so destroying the control expires every guard's weak
// reference.
class CHMIControl::CAliveGuard {
public:
    explicit CAliveGuard(CHMIControl& control)
    {
        if (!control.m_lifeToken) {
            control.m_lifeToken = std::make_shared<bool>(true);
        }
        m_life = control.m_lifeToken;
    }
    CAliveGuard(const CAliveGuard&) = delete;
    CAliveGuard& operator=(const CAliveGuard&) = delete;
    [[nodiscard]] bool Alive() const noexcept { return !m_life.expired(); }

private:
    std::weak_ptr<bool> m_life;
};

CHMICtrlLock& GetOpenCtrlLock() noexcept
{
    return g_openLock;
}

// ---- CHMIControl ------------------------------------------------------------------

CHMIControl::CHMIControl(CHMICtrlHolder* holder) noexcept
    : m_holder(holder), m_lock(&g_openLock), m_stepper(&GetIdentityValueStepper())
{
    // The destructor clears this registration only while it still points at this control.
    HMIBuildContext().control = this;
}

CHMIControl::~CHMIControl()
{
    m_listeners.ForEach([](CHMICtrlListener& listener) { listener.DetachFromControl(); });
    SHMIBuildContext& context = HMIBuildContext();
    if (context.control == this) {
        context.control = nullptr;
    }
}

void CHMIControl::SetLock(CHMICtrlLock* lock) noexcept
{
    m_lock = lock != nullptr ? lock : &g_openLock;
}

void CHMIControl::AdoptLock(std::unique_ptr<CHMICtrlLock> lock) noexcept
{
    m_ownedLock = std::move(lock);
    // Moving into m_ownedLock deletes any lock owned before. m_lock is repointed in the same call,
    // so it is not left on the deleted lock.
    m_lock = m_ownedLock != nullptr ? m_ownedLock.get() : &g_openLock;
}

void* CHMIControl::GetCell() const noexcept
{
    // With the default zero base, the offset is the cell's absolute address. With a base set by
    // SetValueBase, the cell moves with the base.
    const std::uintptr_t address = *m_valueBase + m_valueOffset;
    return address != 0 ? reinterpret_cast<void*>(address) : nullptr;
}

void CHMIControl::SetValue(std::int32_t& index)
{
    // Read before the lock check. After the write it decides whether OnChanged fires, so an edit
    // that lands on the same raw value notifies nobody.
    const std::int32_t before = GetRaw();
    if (m_lock->CheckAndReport()) {
        return;
    }
    if (m_holder != nullptr) {
        // The holder is told before the range check, so it sees the index as requested.
        m_holder->OnSetValue(index);
    }
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    GetStepRange(lo, hi);
    std::int32_t overshoot = 0;
    // Clamps the index and records how far past the end the request went. For step range 0..10,
    // index 13 gives index 10 and overshoot 3, and index -2 gives index 0 and overshoot -2. The
    // caller's index holds the clamped value afterwards.
    if (index < lo) {
        overshoot = index - lo;
        index = lo;
    } else if (index > hi) {
        overshoot = index - hi;
        index = hi;
    }
    const std::int32_t raw = m_stepper->IndexToValue(index);
    SetRaw(raw);
    // Taken after the write. OnChanged may destroy the control, and the guard then keeps OnLimit
    // from touching it.
    CAliveGuard guard(*this);
    if (raw != before) {
        OnChanged(index);
    }
    if (overshoot != 0 && guard.Alive()) {
        OnLimit(overshoot);
    }
}

void CHMIControl::StepValue(std::int32_t step, std::int32_t extra)
{
    m_stepper->Step(*this, step, extra);
}

bool CHMIControl::ResetToDefault()
{
    if (!HasDefault()) {
        return false;
    }
    // The default is a step index, so it passes through the same clamping, lock and notifications
    // as a user edit.
    std::int32_t value = GetDefault();
    SetValue(value);
    return true;
}

void CHMIControl::GetRange(std::int32_t& minimum, std::int32_t& maximum)
{
    minimum = m_minimum;
    maximum = m_maximum;
}

void CHMIControl::SetRange(std::int32_t minimum, std::int32_t maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void CHMIControl::OnChanged(std::int32_t index)
{
    CAliveGuard guard(*this);
    if (m_callback != nullptr) {
        m_callback(this, index);
    }
    // The list lives in the control, so the walk keeps its own copy and
    // stops as soon as the control is gone; listeners that left are skipped.
    std::vector<CHMICtrlListener*> listeners;
    for (CHMICtrlListener* it = m_listeners.Head(); it != nullptr; it = it->GetNextLinked()) {
        listeners.push_back(it);
    }
    for (CHMICtrlListener* listener : listeners) {
        if (!guard.Alive()) {
            return;
        }
        if (m_listeners.Contains(listener)) {
            listener->OnChanged(index);
        }
    }
}

void CHMIControl::OnLimit(std::int32_t overshoot)
{
    // Without a holder, an overshoot is dropped.
    if (m_holder != nullptr) {
        m_holder->OnValueLimit(overshoot);
    }
}

std::int32_t CHMIControl::GetValueIndex()
{
    return m_stepper->ValueToIndex(GetRaw());
}

void CHMIControl::GetStepRange(std::int32_t& minimum, std::int32_t& maximum)
{
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    GetRange(lo, hi);
    // The raw range ends are converted through the stepper, so SetValue clamps in index space. A
    // subclass that overrides GetRange, such as the parameter control, changes this range too.
    const SRange32 range = m_stepper->RangeToIndex({lo, hi});
    minimum = range.min;
    maximum = range.max;
}

// ---- byte and 16-bit controls -----------------------------------------------------

namespace {

template <class T>
T ReadCellValue(CDataStream& stream)
{
    // Chosen at compile time: one-byte types read a signed byte, and other types a signed 16-bit
    // value.
    if constexpr (sizeof(T) == 1) {
        return HMIReadS8(stream);
    } else {
        return HMIReadS16(stream);
    }
}

} // namespace

template <class T>
CHMICtrlCell<T>::CHMICtrlCell(CDataStream& stream, CHMICtrlHolder* holder) : CHMIControl(holder)
{
    // Reads address, minimum and maximum, the order WriteRecord writes.
    auto* cell = HMIReadRef<T>(stream);
    const T minimum = ReadCellValue<T>(stream);
    const T maximum = ReadCellValue<T>(stream);
    Init(cell, minimum, maximum);
}

template <class T>
CHMICtrlCell<T>::CHMICtrlCell(CHMICtrlHolder* holder, T* cell, T minimum, T maximum) noexcept
    : CHMIControl(holder)
{
    Init(cell, minimum, maximum);
}

template <class T>
void CHMICtrlCell<T>::Init(T* cell, std::int32_t minimum, std::int32_t maximum) noexcept
{
    SetRange(minimum, maximum);
    // Without an external cell, the control uses its own, which starts at the range minimum.
    if (cell == nullptr) {
        m_own = static_cast<T>(minimum);
        cell = &m_own;
    }
    SetValueAddress(cell);
}

template <class T>
void CHMICtrlCell<T>::WriteRecord(CHMILayoutBuilder& builder, T* cell, T minimum, T maximum)
{
    builder.Ref(cell);
    if constexpr (sizeof(T) == 1) {
        builder.S8(minimum).S8(maximum);
    } else {
        builder.S16(minimum).S16(maximum);
    }
}

template <class T>
std::int32_t CHMICtrlCell<T>::GetRaw()
{
    // The T is sign-extended into the 32-bit raw value, so an int8 cell holding -1 reads as -1.
    return LoadCell<T>(GetCell());
}

template <class T>
void CHMICtrlCell<T>::SetRaw(std::int32_t raw)
{
    StoreCell(GetCell(), static_cast<T>(raw));
}

// Explicit instantiations that back the extern declarations in the header.
template class CHMICtrlCell<std::int8_t>;
template class CHMICtrlCell<std::int16_t>;

CHMIControl* CHMICtrlChar::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    // The caller owns the returned control.
    return std::make_unique<CHMICtrlChar>(stream, holder).release();
}

CHMIControl* CHMICtrlShort::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CHMICtrlShort>(stream, holder).release();
}

// ---- bit controls -----------------------------------------------------------------

CHMICtrlBit::CHMICtrlBit(CHMICtrlHolder* holder) noexcept : CHMIControl(holder)
{
    // A bit control has the fixed range 0..1.
    SetRange(0, 1);
}

CHMICtrlBit::CHMICtrlBit(CDataStream& stream, CHMICtrlHolder* holder) : CHMICtrlBit(holder)
{
    void* cell = HMIReadRef<std::uint32_t>(stream);
    InitBit(&m_own, cell, HMIReadU8(stream));
}

CHMICtrlBit::CHMICtrlBit(CHMICtrlHolder* holder, void* cell, int bit) noexcept : CHMICtrlBit(holder)
{
    InitBit(&m_own, cell, bit);
}

void CHMICtrlBit::InitBit(void* ownCell, void* cell, int bit) noexcept
{
    // Bits past the word's width would shift by more than the type holds.
    m_bit = bit & 31;
    // A null cell selects the own cell passed in, which for the sized kinds is the subclass's own
    // T. The mask above turns bit 33 into 1.
    SetValueAddress(cell != nullptr ? cell : ownCell);
}

CHMIControl* CHMICtrlBit::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CHMICtrlBit>(stream, holder).release();
}

void CHMICtrlBit::WriteRecord(CHMILayoutBuilder& builder, void* cell, std::uint8_t bit)
{
    builder.Ref(static_cast<std::uint32_t*>(cell)).U8(bit);
}

std::uint32_t CHMICtrlBit::GetWord()
{
    return LoadCell<std::uint32_t>(GetCell());
}

void CHMICtrlBit::SetWord(std::uint32_t word)
{
    StoreCell(GetCell(), word);
}

std::int32_t CHMICtrlBit::GetRaw()
{
    // For example, word 0x28 with bit 3 gives 1.
    return static_cast<std::int32_t>((GetWord() >> m_bit) & 1u);
}

void CHMICtrlBit::SetRaw(std::int32_t raw)
{
    // Any nonzero raw value sets the bit and zero clears it; the other bits of the word are kept.
    // For example, bit 3 on word 0x21 with raw 5 gives 0x29.
    const std::uint32_t mask = 1u << m_bit;
    const std::uint32_t word = GetWord();
    SetWord(raw != 0 ? (word | mask) : (word & ~mask));
}

template <class T>
CHMICtrlBitSized<T>::CHMICtrlBitSized(CDataStream& stream, CHMICtrlHolder* holder) : CHMICtrlBit(holder)
{
    void* cell = HMIReadRef<T>(stream);
    // The bit number is first reduced to the cell's width, so bit 9 of a byte becomes 1, and
    // InitBit's mask then leaves it unchanged.
    InitBit(&m_own, cell, HMIReadU8(stream) & kBitMask);
}

template <class T>
CHMICtrlBitSized<T>::CHMICtrlBitSized(CHMICtrlHolder* holder, T* cell, int bit) noexcept : CHMICtrlBit(holder)
{
    InitBit(&m_own, cell, bit & kBitMask);
}

template <class T>
CHMIControl* CHMICtrlBitSized<T>::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CHMICtrlBitSized<T>>(stream, holder).release();
}

template <class T>
void CHMICtrlBitSized<T>::WriteRecord(CHMILayoutBuilder& builder, T* cell, std::uint8_t bit)
{
    builder.Ref(cell).U8(bit);
}

template <class T>
std::uint32_t CHMICtrlBitSized<T>::GetWord()
{
    // Zero-extends the T into the 32-bit word that the base bit logic works on.
    return LoadCell<T>(GetCell());
}

template <class T>
void CHMICtrlBitSized<T>::SetWord(std::uint32_t word)
{
    // Narrowed back to T. The bits above T's width are zero from GetWord, so a SetRaw on a bit
    // within the width keeps every bit of the cell.
    StoreCell(GetCell(), static_cast<T>(word));
}

template class CHMICtrlBitSized<std::uint8_t>;
template class CHMICtrlBitSized<std::uint32_t>;

// ---- parameter controls ------------------------------------------------------------

CHMICtrlPrm::CHMICtrlPrm(CDataStream& stream, CHMICtrlHolder* holder) : CHMIControl(holder), CPrmListener(stream, nullptr)
{
}

CHMICtrlPrm::CHMICtrlPrm(CHMICtrlHolder* holder, prm::Address address, SPrmOffset* cell)
    : CHMIControl(holder), CPrmListener(address, cell, nullptr)
{
}

CHMICtrlPrm::CHMICtrlPrm(CHMICtrlHolder* holder) noexcept : CHMIControl(holder) {}

CHMIControl* CHMICtrlPrm::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CHMICtrlPrm>(stream, holder).release();
}

void CHMICtrlPrm::WriteRecord(CHMILayoutBuilder& builder, prm::Address address)
{
    builder.U32(static_cast<std::uint32_t>(address));
}

std::int32_t CHMICtrlPrm::GetRaw()
{
    return Read();
}

void CHMICtrlPrm::SetRaw(std::int32_t raw)
{
    (void)Write(raw);
}

// Replaces the control's stored range with the parameter's, so GetStepRange and SetValue clamp
// against it. The listener's result is ignored.
void CHMICtrlPrm::GetRange(std::int32_t& minimum, std::int32_t& maximum)
{
    (void)CPrmListener::GetRange(minimum, maximum);
}

void CHMICtrlPrm::OnValueChanged()
{
    // An outside change refreshes each listener but runs neither the change callback nor
    // OnChanged.
    GetListeners().ForEach([](CHMICtrlListener& listener) { listener.Refresh(); });
}

CHMICtrlPrmPtrID::CHMICtrlPrmPtrID(CDataStream& stream, CHMICtrlHolder* holder) : CHMICtrlPrm(holder)
{
    // A null address record leaves the control unbound.
    if (const SPrmOfstAddr* address = HMIReadRef<SPrmOfstAddr>(stream); address != nullptr) {
        (void)Bind(address->base, address->cell);
    }
}

CHMIControl* CHMICtrlPrmPtrID::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CHMICtrlPrmPtrID>(stream, holder).release();
}

void CHMICtrlPrmPtrID::WriteRecord(CHMILayoutBuilder& builder, SPrmOfstAddr* address)
{
    builder.Ref(address);
}
