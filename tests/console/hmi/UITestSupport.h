#pragma once

// Doubles of the interaction tests: a running periodical service that tests
// tick by hand, a pane that is a cursor, a key manager with a small key
// table, and a manager that records what reaches it.

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICrsMoveEvaluator.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIManager.h"
#include "console/hmi/CHMIPane.h"
#include "console/runtime/CPeriodicalService.h"
#include "tests/console/hmi/HMITestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace test {

// A running 10 ms service made current for the objects built after it.
class CTickService {
public:
    CTickService() { CHMIPeriodicalService::SetCurrent(&service); }
    ~CTickService() { CHMIPeriodicalService::SetCurrent(nullptr); }
    CTickService(const CTickService&) = delete;
    CTickService& operator=(const CTickService&) = delete;

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            service.TickAll();
        }
    }

    CHMIPeriodicalService service{false, true};
};

// A sized pane that is its own cursor, with an id of its own.
class CCrsPane : public CHMIPaneRect, public CHMICursor {
public:
    CCrsPane(CDataStream& stream, CHMIPane* parent)
        : CHMIPaneRect(stream, parent), CHMICursor(this, nullptr), m_id(HMIReadS16(stream))
    {
        HMIBuildContext().pane = this;
    }
    ~CCrsPane() override { Detach(); }

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CCrsPane>(stream, parent); }
    static void WriteRecord(CHMILayoutBuilder& b, std::int16_t id, SRect16 rect)
    {
        CHMIPaneRect::WriteRecord(b, rect.left, rect.top, rect.Width(), rect.Height());
        b.S16(id);
    }

    [[nodiscard]] std::int32_t GetId() override { return m_id; }
    void DrawSelf(CHMIGraphPort& /*port*/) override { ++draws; }
    void OnEnter() override { ++enters; }
    void OnStateChanged() override
    {
        ++stateChanges;
        CHMICursor::OnStateChanged();
    }

    int enters = 0;
    int stateChanges = 0;
    int draws = 0;

private:
    std::int16_t m_id;
};

// Keys of the test table: group 1 holds the cursor keys, ENTER, EXIT, INC,
// DEC and a modifier; the code is group << 7 | index.
enum : std::int32_t {
    kKeyUp = 0x80,
    kKeyDown = 0x81,
    kKeyLeft = 0x82,
    kKeyRight = 0x83,
    kKeyEnter = 0x84,
    kKeyExit = 0x85,
    kKeyInc = 0x86,
    kKeyDec = 0x87,
    kKeyShift = 0x88,
    kKeyOther = 0x89,
};

class CTestKeyManager : public CHMIKeyManager {
public:
    static constexpr std::uint16_t kShiftModifier = 0x1000;

    CTestKeyManager() : CHMIKeyManager(256) {}

    [[nodiscard]] int GetKeyGroup(std::int32_t code) override { return (KeyIdentity(code) >> 7) & 0x1F; }
    [[nodiscard]] int GetKeyIndex(std::int32_t code) override { return KeyIdentity(code) & 0x7F; }
    [[nodiscard]] bool IsEnterKey(std::int32_t code) override { return KeyIdentity(code) == kKeyEnter; }
    [[nodiscard]] bool IsExitKey(std::int32_t code) override { return KeyIdentity(code) == kKeyExit; }
    [[nodiscard]] bool GetCursorDirection(std::int32_t code, int& direction) override
    {
        const std::int32_t key = KeyIdentity(code);
        if (key < kKeyUp || key > kKeyRight) {
            return false;
        }
        direction = key - kKeyUp;
        return true;
    }
    [[nodiscard]] bool GetStepDirection(std::int32_t code, std::int32_t& step) override
    {
        const std::int32_t key = KeyIdentity(code);
        if (key != kKeyInc && key != kKeyDec) {
            return false;
        }
        step = key == kKeyInc ? 1 : -1;
        return true;
    }
    [[nodiscard]] bool IsModifierKey(std::int32_t code) override { return KeyIdentity(code) == kKeyShift; }
    [[nodiscard]] std::uint16_t GetShiftFlag() override { return kShiftModifier; }
    void ModifierKeyDown(std::int32_t /*code*/) override
    {
        SetModifiers(static_cast<std::uint16_t>(GetModifiers() | kShiftModifier));
    }
    void ModifierKeyUp(std::int32_t /*code*/) override
    {
        if (!toggle) {
            SetModifiers(static_cast<std::uint16_t>(GetModifiers() & ~kShiftModifier));
        }
    }
    [[nodiscard]] bool IsShiftToggle() override { return toggle; }
    [[nodiscard]] bool IsModifierHeld() override { return modifierHeld; }
    [[nodiscard]] bool IsHostControlDown() override { return hostControl; }
    [[nodiscard]] bool IsHostShiftDown() override { return hostShift; }
    void OnFlagsChanged(std::uint16_t oldFlags) override { flagChanges.push_back(oldFlags); }
    // The console never fills the repeatable set; tests of the mechanism do.
    void MakeRepeatable(std::int32_t code) { SetKeyBit(EKeySet::kRepeatable, GetKeyGroup(code), GetKeyIndex(code), true); }

    bool toggle = false;
    bool modifierHeld = false;
    bool hostControl = false;
    bool hostShift = false;
    std::vector<std::uint16_t> flagChanges;
};

// Records the codes that reach it and routes presses into the current
// window group.
class CRecManager : public CHMIManager {
public:
    void OnKeyDown(std::int32_t key) override
    {
        downs.push_back(key);
        if (route && GetCurrentWindowGroup() != nullptr) {
            (void)GetCurrentWindowGroup()->KeyDown(key);
        }
    }
    void OnKeyUp(std::int32_t key) override { ups.push_back(key); }

    bool route = false;
    std::vector<std::int32_t> downs;
    std::vector<std::int32_t> ups;
};

// Moves an LCD-style mouse (one with a position setter) to a point.
template <class Mouse>
void MouseMoveTo(Mouse& mouse, std::int16_t x, std::int16_t y)
{
    mouse.SetPosition({x, y});
    mouse.PointerMoved({x, y});
}

// Moves there and presses button 0.
template <class Mouse>
void MousePress(Mouse& mouse, std::int16_t x, std::int16_t y)
{
    MouseMoveTo(mouse, x, y);
    mouse.ButtonDown(0);
}

// The cursor-move evaluators as the toolkit installs them.
struct SCrsEvaluators {
    CHMICrsMoveEvaluator plain;
    CHMICrsMoveEvalUp up;
    CHMICrsMoveEvalDown down;
    CHMICrsMoveEvalLeft left;
    CHMICrsMoveEvalRight right;
};

// Current key manager, HMI manager, window group and cursor-move
// evaluators for one test.
class CCurrentGuard {
public:
    CCurrentGuard(CHMIKeyManager* keys, CHMIManager* manager, CHMIWindowGroup* group)
    {
        SetCurrentKeyManager(keys);
        SetCurrentHMIManager(manager);
        SetCurrentWindowGroup(group);
        SetCrsMoveEvaluators({&m_evaluators.plain, {&m_evaluators.up, &m_evaluators.down, &m_evaluators.left,
                                                    &m_evaluators.right}});
    }
    ~CCurrentGuard()
    {
        SetCrsMoveEvaluators({});
        SetCurrentWindowGroup(nullptr);
        SetCurrentHMIManager(nullptr);
        SetCurrentKeyManager(nullptr);
    }
    CCurrentGuard(const CCurrentGuard&) = delete;
    CCurrentGuard& operator=(const CCurrentGuard&) = delete;

private:
    SCrsEvaluators m_evaluators;
};

// The world of an interaction test: a running tick service, a 64 x 32
// window group, the test key manager and a recording manager, all current
// with the cursor-move evaluators.
class CUITest : public testing::Test {
protected:
    CTickService service;
    CTestGroup group;
    CTestKeyManager keys;
    CRecManager manager;
    CCurrentGuard guard{&keys, &manager, &group};
};

} // namespace test
