/*
 * Holds the run's model information as one file-scope pointer, read back with a null check that
 * turns an unbound state into an empty name. Listeners join a list on construction and leave it on
 * destruction, and a change notice walks that list.
 */
#include "console/lcd/CUIModelInfo.h"

namespace {

const CUIModelInfo* g_info = nullptr;

CObjAnchor<CUIModelInfoListener>& Listeners()
{
    // A function-local static is built on first use, so listeners constructed during static
    // start-up still find the list.
    static CObjAnchor<CUIModelInfoListener> listeners;
    return listeners;
}

} // namespace

CUIModelInfoListener::CUIModelInfoListener() noexcept
{
    Listeners().Append(this);
}

CUIModelInfoListener::~CUIModelInfoListener()
{
    (void)Listeners().Remove(this);
}

void BindUIModelInfo(const CUIModelInfo* info) noexcept
{
    g_info = info;
}

const CUIModelInfo* GetUIModelInfo() noexcept
{
    return g_info;
}

const char* GetUIModelName() noexcept
{
    return g_info != nullptr ? g_info->GetModelName() : "";
}

void NotifyUIModelChanged()
{
    Listeners().ForEach([](CUIModelInfoListener& listener) { listener.OnModelChanged(); });
}
