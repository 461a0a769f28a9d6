#pragma once

// What shows a control and what listens to it. A control listener is
// attached to at most one control; a holder owns its control, is its
// listener, and knows the cursor that edits it. The pane form redraws itself
// when the control changes.

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIPane.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <memory>

class CDataStream;
class CHMICursor;
class CHMILayoutBuilder;

class CHMICtrlListener : public CObjLinker<CHMICtrlListener> {
public:
    CHMICtrlListener() noexcept = default;
    CHMICtrlListener(const CHMICtrlListener&) = delete;
    CHMICtrlListener& operator=(const CHMICtrlListener&) = delete;
    // Leaves the control it is attached to.
    virtual ~CHMICtrlListener();

    // ---- virtual operations, in their fixed order ----------------------------------
    // The control's value changed (step index).
    virtual void OnChanged(std::int32_t /*index*/) {}
    // The control's source changed from outside.
    virtual void Refresh() {}
    // Leaves the control it was attached to and joins the new one's list (null: none).
    virtual void Attach(CHMIControl* control);

    [[nodiscard]] CHMIControl* GetAttachedControl() const noexcept { return m_control; }
    // The control is going away before its listener.
    void DetachFromControl() noexcept { m_control = nullptr; }

private:
    CHMIControl* m_control = nullptr;
};

class CHMICtrlHolder : public CHMICtrlListener {
public:
    // No control yet.
    CHMICtrlHolder() noexcept = default;
    // Reads a control factory word (0: a CHMICtrlChar) and builds the control
    // from the record that follows.
    explicit CHMICtrlHolder(CDataStream& stream);
    // Deletes its control.
    ~CHMICtrlHolder() override;

    // ---- virtual operations, in their fixed order ----------------------------------
    // The control changed: the cursor refreshes.
    void OnChanged(std::int32_t index) override;
    [[nodiscard]] virtual CHMIControl* GetControl() const { return m_control.get(); }
    // The old control is deleted; the holder listens to the new one.
    virtual void SetControl(std::unique_ptr<CHMIControl> control);
    virtual void SetValue(std::int32_t& index);
    [[nodiscard]] virtual std::int32_t GetValueIndex();
    virtual bool ResetToDefault();
    // Told the step index before a set.
    virtual void OnSetValue(std::int32_t /*index*/) {}
    // A set value hit a range limit: the cursor is told.
    virtual void OnValueLimit(std::int32_t overshoot);
    // The control steps by step x multiplier.
    virtual void StepValue(std::int32_t step, std::int32_t extra);

    [[nodiscard]] std::int32_t GetStepMultiplier() const noexcept { return m_multiplier; }
    void SetStepMultiplier(std::int32_t multiplier) noexcept { m_multiplier = multiplier; }
    [[nodiscard]] CHMICursor* GetCursor() const noexcept { return m_cursor; }
    void SetCursor(CHMICursor* cursor) noexcept { m_cursor = cursor; }

    // Record of the holder part: the control factory (its record follows).
    static void WriteHolderRecord(CHMILayoutBuilder& builder, CHMIControl::Factory factory);

private:
    std::int32_t m_multiplier = 1;
    std::unique_ptr<CHMIControl> m_control;
    CHMICursor* m_cursor = nullptr;
};

// A pane that shows a control: redraws when the control changes, through
// it or from outside (its parameter or variable written elsewhere).
class CHMIPaneCtrlHolder : public CHMIPane, public CHMICtrlHolder {
public:
    // Record: the pane's, then the control factory and the control's record.
    CHMIPaneCtrlHolder(CDataStream& stream, CHMIPane* parent);
    ~CHMIPaneCtrlHolder() override;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHMIPaneCtrlHolder>(stream, parent);
    }
    // The pane and holder part; the control's record is written after it.
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                            CHMIControl::Factory factory);

    void OnChanged(std::int32_t index) override;
    void Refresh() override;
};
