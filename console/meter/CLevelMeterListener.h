#pragma once

// Everything that shows a meter binds to a slot through a meter listener:
// a base slot plus an optional slot offset, a small shared value that other
// objects change (the selected channel's odd member of a pair, say); when
// the offset changes, every listener following it moves to its new slot at
// once. A pane's listener (U) makes its meter shown and active and hears its
// level changes; the panel's LED-meter binding (P) only follows its slot.

#include "console/hmi/CHMIStream.h"
#include "console/runtime/CObjList.h"
#include "console/runtime/SWatchedValue.h"

#include <cstdint>

class CHMILayoutBuilder;
class CHMIPane;
class CLevelMeter;

// A slot offset: a value and the listeners that follow it.
using SLvMeterOfst = SWatchedValue;

// The base of everything that can follow a slot offset.
class CLvMeterOfstListener : public CValueWatcher {
public:
    void OnWatchedChanged(std::int32_t /*value*/) override { OnOffsetChanged(); }
    virtual void OnOffsetChanged() {}
};

class CLevelMeterListener : public CObjLinker<CLevelMeterListener>, public CLvMeterOfstListener {
public:
    static constexpr std::int32_t kUnbound = -1;

    // Becomes the listener constructed last (see AttachMeterOffsetCmd).
    CLevelMeterListener() noexcept;
    // Stops being the listener constructed last.
    ~CLevelMeterListener() override;

    // The base slot (-1: unbound), then a rebind.
    void SetMeterIndex(std::int32_t index);
    // Follows another offset (null: none), then a rebind.
    void SetOffset(SLvMeterOfst* offset);
    [[nodiscard]] std::int32_t GetMeterIndex() const noexcept { return m_meterIndex; }
    [[nodiscard]] SLvMeterOfst* GetOffset() const noexcept { return GetWatched(); }
    [[nodiscard]] CLevelMeter* GetMeter() const noexcept { return m_meter; }
    // The slot the base and offset name (-1 while unbound).
    [[nodiscard]] std::int32_t GetSlot() const noexcept;

    // ---- virtual operations, in their fixed order ----
    virtual void Rebind();
    virtual void OnLevelChanged() = 0;
    virtual void OnMeterChanged() {}
    virtual void OnAttach() = 0;
    virtual void OnDetach() = 0;

    void OnOffsetChanged() override { Rebind(); }
    // The manager's meters are going: the binding is dropped without a detach.
    void ForgetMeter() noexcept { m_meter = nullptr; }

    // The listener constructed last while it lives, else null.
    [[nodiscard]] static CLevelMeterListener* GetLastConstructed() noexcept;

protected:
    // Unbinds (detaching from the meter) and leaves the offset; the
    // destructors of the kinds call it while their detach still exists.
    void Release();

private:
    std::int32_t m_meterIndex = kUnbound;
    CLevelMeter* m_meter = nullptr;
};

// What a pane hears of its listener.
class CLevelMeterView {
public:
    virtual ~CLevelMeterView() = default;
    virtual void OnLevelChanged() = 0;
    virtual void OnMeterChanged() {}
};

// The listener of a pane: it joins its meter's listeners, so the meter is
// shown, active and in the meter request while it is bound.
class CLevelMeterListenerU : public CLevelMeterListener {
public:
    explicit CLevelMeterListenerU(CLevelMeterView* view = nullptr) noexcept : m_view(view) {}
    ~CLevelMeterListenerU() override { Release(); }

    void OnLevelChanged() override;
    void OnMeterChanged() override;
    void OnAttach() override;
    void OnDetach() override;

private:
    CLevelMeterView* m_view;
};

// The panel's LED-meter binding: it follows its slot but neither makes the
// meter shown nor hears its changes.
class CLevelMeterListenerP : public CLevelMeterListener {
public:
    explicit CLevelMeterListenerP(int strip = -1) noexcept : m_strip(strip) {}
    ~CLevelMeterListenerP() override { Release(); }

    void OnLevelChanged() override {}
    void OnAttach() override {}
    void OnDetach() override {}
    [[nodiscard]] int GetStrip() const noexcept { return m_strip; }

private:
    int m_strip;
};

// Layout command: the listener constructed last follows the slot offset the
// record names. It builds no pane; without a live listener it does nothing.
struct AttachMeterOffsetCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, SLvMeterOfst* offset);
};

// The global offset of value 1: the right member of a pair.
[[nodiscard]] SLvMeterOfst& GetMeterOffsetOne() noexcept;
