#include "console/hmi/CHMIStreamCmd.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"

#include <array>

CHMIPane* SetPaneIdCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::int16_t id = HMIReadS16(stream);
    if (CHMIPane* pane = HMIBuildContext().pane; pane != nullptr) {
        pane->SetId(id);
    }
    return nullptr;
}

void SetPaneIdCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t id)
{
    builder.S16(id);
}

CHMIPane* SetPaneSizeCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::int16_t width = HMIReadS16(stream);
    const std::int16_t height = HMIReadS16(stream);
    if (CHMIPane* pane = HMIBuildContext().pane; pane != nullptr) {
        SRect16 rect = pane->GetRect();
        if (width >= 0) {
            rect.right = static_cast<std::int16_t>(rect.left + width);
        }
        if (height >= 0) {
            rect.bottom = static_cast<std::int16_t>(rect.top + height);
        }
        pane->SetRect(rect);
    }
    return nullptr;
}

void SetPaneSizeCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t width, std::int16_t height)
{
    builder.S16(width).S16(height);
}

CHMIPane* CallFunctionCmd::Create(CHMIPaneStream& stream, CHMIPane* parent)
{
    const HMIStreamFunction function = HMIReadFnRef<HMIStreamFunction>(stream);
    if (function != nullptr) {
        function(stream, parent);
    }
    return nullptr;
}

void CallFunctionCmd::WriteRecord(CHMILayoutBuilder& builder, HMIStreamFunction function)
{
    builder.Fn(function);
}

CHMIPane* SetWindowEventCallbackCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const auto callback = HMIReadFnRef<CHMIWindow::EventCallback>(stream);
    if (CHMIWindow* window = HMIBuildContext().window; window != nullptr) {
        window->SetEventCallback(callback);
    }
    return nullptr;
}

void SetWindowEventCallbackCmd::WriteRecord(CHMILayoutBuilder& builder, CHMIWindow::EventCallback callback)
{
    builder.Fn(callback);
}

CHMIPane* SetWindowKeyCallbackCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const auto callback = HMIReadFnRef<CHMIWindow::KeyCallback>(stream);
    if (CHMIWindow* window = HMIBuildContext().window; window != nullptr) {
        window->SetKeyDownCallback(callback);
    }
    return nullptr;
}

void SetWindowKeyCallbackCmd::WriteRecord(CHMILayoutBuilder& builder, CHMIWindow::KeyCallback callback)
{
    builder.Fn(callback);
}

CHMIPane* SetWindowFocusMemoryCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    SHMICrsMemory* memory = HMIReadRef<SHMICrsMemory>(stream);
    if (CHMIWindow* window = HMIBuildContext().window; window != nullptr && memory != nullptr) {
        window->SetFocusMemory(memory);
    }
    return nullptr;
}

void SetWindowFocusMemoryCmd::WriteRecord(CHMILayoutBuilder& builder, SHMICrsMemory* memory)
{
    builder.Ref(memory);
}

CHMIPane* SetWindowLedCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::int16_t led = HMIReadS16(stream);
    if (CHMIWindow* window = HMIBuildContext().window; window != nullptr) {
        window->SetLed(led < 0 ? static_cast<std::int16_t>(-1) : led);
    }
    return nullptr;
}

void SetWindowLedCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t led)
{
    builder.S16(led);
}

CHMIPane* SetCursorFlagsCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::int16_t flags = HMIReadS16(stream);
    if (CHMICursor* cursor = HMIBuildContext().cursor; cursor != nullptr) {
        cursor->AddRefreshFlags(flags);
    }
    return nullptr;
}

void SetCursorFlagsCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t flags)
{
    builder.S16(flags);
}

CHMIPane* SetCursorNeighboursCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::uint8_t n = HMIReadU8(stream);
    std::array<std::int16_t, 4> ids{};
    const int count = (n & kAllFour) != 0 ? 4 : 1;
    for (int i = 0; i < count; ++i) {
        ids[static_cast<std::size_t>(i)] = HMIReadS16(stream);
    }
    CHMICursor* cursor = HMIBuildContext().cursor;
    if (cursor == nullptr || stream.IsFailure()) {
        return nullptr;
    }
    if (count == 4) {
        for (int direction = 0; direction < 4; ++direction) {
            cursor->SetNeighbour(direction, ids[static_cast<std::size_t>(direction)]);
        }
    } else {
        cursor->SetNeighbour(n, ids[0]); // a direction above 3 changes nothing
    }
    return nullptr;
}

void SetCursorNeighboursCmd::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t direction, std::int16_t id)
{
    builder.U8(direction).S16(id);
}

void SetCursorNeighboursCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t up, std::int16_t down,
                                         std::int16_t left, std::int16_t right)
{
    builder.U8(kAllFour).S16(up).S16(down).S16(left).S16(right);
}

CHMIPane* LatchFKeyCmdrCmd::Create(CHMIPaneStream& /*stream*/, CHMIPane* /*parent*/)
{
    if (CHMIFKeyCmdr* commander = HMIBuildContext().fkeyCommander; commander != nullptr) {
        commander->SetLatched(true);
    }
    return nullptr;
}

void LatchFKeyCmdrCmd::WriteRecord(CHMILayoutBuilder& /*builder*/) {}
