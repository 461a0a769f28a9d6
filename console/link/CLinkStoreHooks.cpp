/*
 * Connects the link to the scene and system parameter stores. Install registers this object as
 * both stores' hooks, and forwarded writes go to the sender. The destructor clears only the hooks
 * that still point here.
 */
#include "console/link/CLinkStoreHooks.h"

void CLinkStoreHooks::Install() noexcept
{
    SetSceneStoreHooks(this);
    SetSysStoreHooks(this);
    m_installed = true;
}

CLinkStoreHooks::~CLinkStoreHooks()
{
    if (!m_installed) return;
    if (&GetSceneStoreHooks() == this) SetSceneStoreHooks(nullptr);
    if (&GetSysStoreHooks() == this) SetSysStoreHooks(nullptr);
}

void CLinkStoreHooks::MarkSceneModified(prm::Address address)
{
    if (m_sceneMemory != nullptr) m_sceneMemory->MarkSceneModified(address);
}
