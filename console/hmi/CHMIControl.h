#pragma once

// A control is the value behind an editable item of the LCD: a byte, a
// 16-bit value or a bit in memory, or a console parameter. Keys, encoders
// and the mouse set it by step index; the value stepper converts between
// indexes and raw values, and the lock may veto every edit.

#include "console/hmi/CHMICtrlLock.h"
#include "console/hmi/CHMIValueStepper.h"
#include "console/params/CPrmListener.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <memory>

class CDataStream;
class CHMICtrlHolder;
class CHMICtrlListener;
class CHMILayoutBuilder;

class CHMIControl : public CObjLinker<CHMIControl> {
public:
    using ChangeCallback = void (*)(CHMIControl* control, std::int32_t value);
    // A control factory named in a holder's stream record.
    using Factory = CHMIControl* (*)(CDataStream& stream, CHMICtrlHolder* holder);

    // Id -1, the open lock, the identity stepper, no cell; becomes the
    // build's current control.
    explicit CHMIControl(CHMICtrlHolder* holder) noexcept;
    CHMIControl(const CHMIControl&) = delete;
    CHMIControl& operator=(const CHMIControl&) = delete;
    // Its listeners are left unattached.
    virtual ~CHMIControl();

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void Rebind() {}
    [[nodiscard]] virtual std::int16_t GetId() const { return m_id; }
    // Sets the step index (clamped into the range; the clamped index is
    // stored back). Nothing is written when the lock vetoes.
    virtual void SetValue(std::int32_t& index);
    virtual void StepValue(std::int32_t step, std::int32_t extra);
    [[nodiscard]] virtual bool HasDefault() const { return m_hasDefault; }
    [[nodiscard]] virtual std::int32_t GetDefault() const { return m_default; }
    // False without a default; otherwise sets it and answers true.
    virtual bool ResetToDefault();
    [[nodiscard]] virtual std::int32_t GetRaw() = 0;
    virtual void SetRaw(std::int32_t raw) = 0;
    virtual void GetRange(std::int32_t& minimum, std::int32_t& maximum);
    virtual void SetRange(std::int32_t minimum, std::int32_t maximum);
    // The change callback, then every listener.
    virtual void OnChanged(std::int32_t index);
    // A set value overshot the range by the amount (the holder is told).
    virtual void OnLimit(std::int32_t overshoot);
    virtual void OnReserved() {}

    // ---- helpers ----------------------------------------------------------------
    // The current raw value as a step index.
    [[nodiscard]] std::int32_t GetValueIndex();
    // The raw range as step indexes.
    void GetStepRange(std::int32_t& minimum, std::int32_t& maximum);

    void SetId(std::int16_t id) noexcept { m_id = id; }
    [[nodiscard]] CHMICtrlHolder* GetHolder() const noexcept { return m_holder; }
    void SetHolder(CHMICtrlHolder* holder) noexcept { m_holder = holder; }
    // A lock not owned by the control (null: the open lock).
    void SetLock(CHMICtrlLock* lock) noexcept;
    // A lock the control owns and uses; the lock it owned before is deleted.
    void AdoptLock(std::unique_ptr<CHMICtrlLock> lock) noexcept;
    [[nodiscard]] CHMICtrlLock& GetLock() const noexcept { return *m_lock; }
    void SetStepper(CHMIValueStepper* stepper) noexcept
    {
        m_stepper = stepper != nullptr ? stepper : &GetIdentityValueStepper();
    }
    [[nodiscard]] CHMIValueStepper& GetStepper() const noexcept { return *m_stepper; }
    void SetChangeCallback(ChangeCallback callback) noexcept { m_callback = callback; }
    void SetDefault(std::int32_t value) noexcept
    {
        m_hasDefault = true;
        m_default = value;
    }
    [[nodiscard]] CObjAnchor<CHMICtrlListener>& GetListeners() noexcept { return m_listeners; }

    // The value cell is base + offset; the base is a zero cell unless a
    // moving base is given, so the offset alone is an absolute address.
    void SetValueAddress(void* cell) noexcept { m_valueOffset = reinterpret_cast<std::uintptr_t>(cell); }
    void SetValueBase(const std::uintptr_t* base) noexcept { m_valueBase = base != nullptr ? base : &s_zeroBase; }
    // The cell, or null when base + offset is 0.
    [[nodiscard]] void* GetCell() const noexcept;

protected:
    std::int32_t m_minimum = 0;
    std::int32_t m_maximum = 0;

private:
    static constexpr std::uintptr_t s_zeroBase = 0;

    // Held while callbacks run: a callback may delete the control (its
    // window closes), and the caller must then stop touching it. The token
    // lives as long as the control; a guard watches it through a weak
    // reference, so nothing on the stack is linked into the control.
    class CAliveGuard;
    std::shared_ptr<bool> m_lifeToken;

    std::int16_t m_id = -1;
    CHMICtrlHolder* m_holder;
    CHMICtrlLock* m_lock;
    std::unique_ptr<CHMICtrlLock> m_ownedLock;
    std::uintptr_t m_valueOffset = 0;
    const std::uintptr_t* m_valueBase = &s_zeroBase;
    CHMIValueStepper* m_stepper;
    ChangeCallback m_callback = nullptr;
    bool m_hasDefault = false;
    std::int32_t m_default = 0;
    CObjAnchor<CHMICtrlListener> m_listeners;
};

// A signed value of type T in memory, or the control's own cell: the common
// part of the byte and 16-bit controls. Record: value address (0: own cell),
// minimum, maximum (each a T).
template <class T>
class CHMICtrlCell : public CHMIControl {
public:
    CHMICtrlCell(CDataStream& stream, CHMICtrlHolder* holder);
    CHMICtrlCell(CHMICtrlHolder* holder, T* cell, T minimum, T maximum) noexcept;

    static void WriteRecord(CHMILayoutBuilder& builder, T* cell, T minimum, T maximum);

    [[nodiscard]] std::int32_t GetRaw() override;
    void SetRaw(std::int32_t raw) override;

private:
    void Init(T* cell, std::int32_t minimum, std::int32_t maximum) noexcept;
    T m_own = 0;
};

extern template class CHMICtrlCell<std::int8_t>;
extern template class CHMICtrlCell<std::int16_t>;

// A signed byte in memory, or the control's own byte.
class CHMICtrlChar : public CHMICtrlCell<std::int8_t> {
public:
    using CHMICtrlCell::CHMICtrlCell;
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// A signed 16-bit value in memory, or the control's own cell.
class CHMICtrlShort : public CHMICtrlCell<std::int16_t> {
public:
    using CHMICtrlCell::CHMICtrlCell;
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// One bit of a word: raw 0 or 1. The plain kind holds a 32-bit word.
class CHMICtrlBit : public CHMIControl {
public:
    // Record: value address (0: own word), bit number (1 byte).
    CHMICtrlBit(CDataStream& stream, CHMICtrlHolder* holder);
    CHMICtrlBit(CHMICtrlHolder* holder, void* cell, int bit) noexcept;

    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, void* cell, std::uint8_t bit);

    [[nodiscard]] std::int32_t GetRaw() override;
    void SetRaw(std::int32_t raw) override;
    // The word that holds the bit (0 without a cell).
    [[nodiscard]] virtual std::uint32_t GetWord();
    virtual void SetWord(std::uint32_t word);

    [[nodiscard]] int GetBit() const noexcept { return m_bit; }

protected:
    // For the sized kinds: the cell and bit are read by them.
    explicit CHMICtrlBit(CHMICtrlHolder* holder) noexcept;
    void InitBit(void* ownCell, void* cell, int bit) noexcept;

private:
    std::uint32_t m_own = 0;
    int m_bit = 0;
};

// A bit of a cell of type T (a byte or a 32-bit word); the bit number is
// taken modulo the cell's width.
template <class T>
class CHMICtrlBitSized : public CHMICtrlBit {
public:
    static constexpr int kBitMask = static_cast<int>(sizeof(T) * 8 - 1);

    CHMICtrlBitSized(CDataStream& stream, CHMICtrlHolder* holder);
    CHMICtrlBitSized(CHMICtrlHolder* holder, T* cell, int bit) noexcept;

    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, T* cell, std::uint8_t bit);

    [[nodiscard]] std::uint32_t GetWord() override;
    void SetWord(std::uint32_t word) override;

private:
    T m_own = 0;
};

extern template class CHMICtrlBitSized<std::uint8_t>;
extern template class CHMICtrlBitSized<std::uint32_t>;
using CHMICtrlBitChar = CHMICtrlBitSized<std::uint8_t>;
using CHMICtrlBitLong = CHMICtrlBitSized<std::uint32_t>;

// A console parameter: reads and clamped writes go through its parameter
// listener, the range is the parameter's, and an outside change refreshes
// every control listener.
class CHMICtrlPrm : public CHMIControl, public CPrmListener {
public:
    // Record: the 4-byte parameter address.
    CHMICtrlPrm(CDataStream& stream, CHMICtrlHolder* holder);
    CHMICtrlPrm(CHMICtrlHolder* holder, prm::Address address, SPrmOffset* cell);
    // Unbound; the code binds it later.
    explicit CHMICtrlPrm(CHMICtrlHolder* holder) noexcept;

    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, prm::Address address);

    [[nodiscard]] std::int32_t GetRaw() override;
    void SetRaw(std::int32_t raw) override;
    void GetRange(std::int32_t& minimum, std::int32_t& maximum) override;
    [[nodiscard]] virtual CPrmListener& GetListener() { return *this; }

    // The parameter changed from outside.
    void OnValueChanged() override;
};

// A parameter control whose record names an address record (base and
// offset cell) instead of an address.
class CHMICtrlPrmPtrID : public CHMICtrlPrm {
public:
    CHMICtrlPrmPtrID(CDataStream& stream, CHMICtrlHolder* holder);

    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, SPrmOfstAddr* address);
};
