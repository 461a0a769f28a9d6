#pragma once

#include "framework/LObjLinker.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

class LDataStreamPane;
class LValueCtrl;
class LPane;

// Converts between a control's stored (raw) value and its shown value; the
// base is the identity.
class LValueStepper {
public:
    virtual ~LValueStepper() = default;
    virtual int32_t ToValue(int32_t raw) const { return raw; }
    virtual int32_t ToRaw(int32_t value) const { return value; }
    virtual void ToValueRange(int32_t& min, int32_t& max) const;
    virtual void Step(LValueCtrl& ctrl, int32_t delta) const;

    // The framework's identity stepper.
    static LValueStepper& GetIdentity();
};

// Told of a control's changes; panes that show a value are listeners.
class LValueCtrlListener : public LObjLinker<LValueCtrlListener> {
public:
    virtual ~LValueCtrlListener() = default;
    virtual void OnValueSet() {}
    virtual void OnOverflow(int32_t) {}
    virtual void OnValueChanged(int32_t) {}
    // The control listened to is being deleted.
    virtual void OnCtrlGone(LValueCtrl&) {}
};

// The integer behind a desktop control: where it is stored, its range, its
// stepper and its listeners. SetValue is the user's change (clamped, reports
// overflow, runs the callback); Assign is the program's (redisplay only).
class LValueCtrl {
public:
    using Callback = std::function<void(LValueCtrl&, int32_t)>;

    LValueCtrl(int32_t min, int32_t max);
    virtual ~LValueCtrl();
    LValueCtrl(const LValueCtrl&) = delete;
    LValueCtrl& operator=(const LValueCtrl&) = delete;

    virtual void SetPrimaryListener(LValueCtrlListener* listener) { m_primary = listener; }
    virtual void ReadProperties(LDataStreamPane&) {}
    virtual void Delete() { delete this; }
    virtual int32_t GetValue(int32_t element) const;
    virtual int32_t SetValue(int32_t value);
    virtual bool AddValue(double delta);
    virtual int32_t GetRaw(int32_t element) const = 0;
    virtual void SetRaw(int32_t raw) = 0;
    virtual void GetRange(int32_t& min, int32_t& max) const;
    virtual int32_t ReadRaw(int32_t element) const { return GetRaw(element); }
    virtual bool SetRawChanged(int32_t raw);
    virtual void GetRawRange(int32_t& min, int32_t& max) const;
    virtual void SetRawRange(int32_t min, int32_t max);
    virtual void OnOwnerHook() {}
    virtual void OnChanged(int32_t value);
    virtual void AddListener(LValueCtrlListener* listener);
    virtual void RemoveListener(LValueCtrlListener* listener);

    // The program's assignment: clamped, stored without the stepper, every
    // listener redisplays when it changed; no callback, no overflow.
    void Assign(int32_t value);

    int32_t GetId() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    LValueCtrlListener* GetPrimaryListener() const { return m_primary; }
    void SetCallback(Callback callback) { m_callback = std::move(callback); }
    void SetStepper(LValueStepper* stepper) { m_stepper = stepper ? stepper : &LValueStepper::GetIdentity(); }
    LValueStepper& GetStepper() const { return *m_stepper; }
    // A byte offset into the data, shared by reference.
    void SetIndexWord(const int32_t* index);
    int32_t CountListeners() const { return m_listeners.Count(); }

    // The framework's zero index word.
    static const int32_t& GetZeroIndex();

protected:
    int32_t m_id = -1;
    LValueCtrlListener* m_primary = nullptr;
    LObjAnchor<LValueCtrlListener> m_listeners;
    int32_t m_min;
    int32_t m_max;
    std::span<std::byte> m_data;
    const int32_t* m_index;
    Callback m_callback;
    LValueStepper* m_stepper;
};

// Elements of a fixed width at byte offset index + element x width of the
// data; the own storage when the script's data reference is 0.
template <class T>
class LValueCtrlElements : public LValueCtrl {
public:
    // Own storage unless data is given; own storage starts at the minimum.
    LValueCtrlElements(int32_t min, int32_t max, std::span<std::byte> data = {});
    // Reads the data reference, then the minimum and maximum in the element width.
    explicit LValueCtrlElements(LDataStreamPane& stream);

    int32_t GetRaw(int32_t element) const override;
    void SetRaw(int32_t raw) override;

private:
    void UseData(std::span<std::byte> data);

    alignas(T) std::byte m_own[sizeof(T)] = {};
};

// 16-bit signed elements.
class LValueCtrlShort : public LValueCtrlElements<int16_t> {
public:
    using LValueCtrlElements::LValueCtrlElements;
    static LValueCtrl* Factory(LDataStreamPane& stream) { return new LValueCtrlShort(stream); }
};

// 8-bit signed elements.
class LValueCtrlChar : public LValueCtrlElements<int8_t> {
public:
    using LValueCtrlElements::LValueCtrlElements;
    static LValueCtrl* Factory(LDataStreamPane& stream) { return new LValueCtrlChar(stream); }
};

// Stores nothing: reads 0, ignores writes, keeps no listeners, never deleted.
class LValueCtrlDummy final : public LValueCtrl {
public:
    LValueCtrlDummy() : LValueCtrl(0, 0) {}
    void Delete() override {}
    int32_t GetRaw(int32_t) const override { return 0; }
    void SetRaw(int32_t) override {}
    void AddListener(LValueCtrlListener*) override {}
    void RemoveListener(LValueCtrlListener*) override {}

    // The current control of every owner that has none.
    static LValueCtrlDummy& Get();
};

// A listener that shows one control and may own the control its pane read
// from its script.
class LValueCtrlOwner : public LValueCtrlListener {
public:
    using Callback = std::function<void(LValueCtrlOwner&, int32_t)>;

    explicit LValueCtrlOwner(LPane* owningPane = nullptr);
    ~LValueCtrlOwner() override;

    virtual int32_t SetValue(int32_t value);
    virtual int32_t GetValue(int32_t element) const;
    virtual int32_t GetDisplayValue() const;
    virtual void OnAttached(LValueCtrl& ctrl);
    void OnValueSet() override {}
    void OnOverflow(int32_t) override {}
    virtual void Hook8() {}
    void OnValueChanged(int32_t value) override;
    void OnCtrlGone(LValueCtrl& ctrl) override;

    // Listens to the control instead of the current one.
    void Attach(LValueCtrl& ctrl);
    // Deletes the owned control and takes the new one (none allowed).
    void SetOwnedCtrl(LDataStreamPane& stream, LValueCtrl* ctrl);
    // Reads a control factory reference (0: none) and the control's fields.
    void ReadCtrl(LDataStreamPane& stream);

    LValueCtrl& GetCurrentCtrl() const { return *m_current; }
    LValueCtrl* GetOwnedCtrl() const { return m_owned; }
    LPane* GetOwningPane() const { return m_owningPane; }
    int32_t GetValueOffset() const { return m_valueOffset; }
    void SetValueOffset(int32_t offset) { m_valueOffset = offset; }
    void SetCallback(Callback callback) { m_callback = std::move(callback); }

private:
    void DeleteOwned();

    LValueCtrl* m_current;
    int32_t m_valueOffset = 0;
    LPane* m_owningPane;
    LValueCtrl* m_owned = nullptr;
    Callback m_callback;
};
