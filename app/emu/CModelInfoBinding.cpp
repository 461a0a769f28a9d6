/*
 * Registers itself as the console's model-information view on construction and unregisters only if
 * it is still the registered one.
 */
#include "app/emu/CModelInfoBinding.h"

CModelInfoBinding::CModelInfoBinding(CModelInfoServer& server) : CModelInfoListener(server), m_server(server)
{
    BindUIModelInfo(this);
}

CModelInfoBinding::~CModelInfoBinding()
{
    if (GetUIModelInfo() == this) {
        BindUIModelInfo(nullptr);
    }
}
