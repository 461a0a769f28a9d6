/*
 * Parameter listeners that hang on the KP-9 notifier and read and write through the current KP-9
 * store. Name listeners read one character per address, kCharStep apart. GetName copies the cached
 * text and strips trailing blanks.
 */
#include "console/kp9/CPrmListenerZKT09.h"

#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"

#include <cstring>

namespace {
// Consecutive characters of a KP-9 name are one sub-index apart.
constexpr prm::Address kCharStep = 0x80;
} // namespace

// Each constructor sets the KP-9 notifier after its base is built.
CPrmListenerZKT09::CPrmListenerZKT09() noexcept { SetNotifier(GetZKT09PrmNotifier()); }

CPrmListenerZKT09::CPrmListenerZKT09(CPrmListener* handler) noexcept : CPrmListener(handler)
{
    SetNotifier(GetZKT09PrmNotifier());
}

CPrmListenerZKT09::CPrmListenerZKT09(CHMIPane* pane) noexcept : CPrmListener(pane)
{
    SetNotifier(GetZKT09PrmNotifier());
}

CPrmRW& CPrmListenerZKT09::GetStore() { return GetCurZKT09PrmRW(); }

CPrmListenerZKT09Sub::CPrmListenerZKT09Sub(CPrmListener* handler) noexcept : CPrmListenerSub(handler)
{
    SetNotifier(GetZKT09PrmNotifier());
}

CPrmRW& CPrmListenerZKT09Sub::GetStore() { return GetCurZKT09PrmRW(); }

CPrmListenerZKT09NameBase::CPrmListenerZKT09NameBase(int length, CHMIPane* pane)
    : CPrmListenerName(length, kCharStep, pane)
{
    SetNotifier(GetZKT09PrmNotifier());
}

CPrmRW& CPrmListenerZKT09NameBase::GetStore() { return GetCurZKT09PrmRW(); }

void CPrmListenerZKT09NameBase::GetName(char* out) const
{
    const std::string& text = GetText();
    const auto length = static_cast<int>(text.size());
    // out must hold the text's size plus one byte.
    std::memcpy(out, text.data(), text.size());
    out[length] = '\0';
    // The loop stops at index 1, so an all-blank name keeps its first blank: "   " becomes " ".
    for (int i = length - 1; i > 0 && out[i] == ' '; --i) out[i] = '\0';
}

CPrmListenerZKT09Name::CPrmListenerZKT09Name(CHMIPane* pane)
    : CPrmListenerZKT09NameBase(zkt09::kUnitNameLength, pane)
{
}

CPrmListenerZKT09GrpName::CPrmListenerZKT09GrpName(CHMIPane* pane)
    : CPrmListenerZKT09NameBase(zkt09::kGroupNameLength, pane)
{
}
