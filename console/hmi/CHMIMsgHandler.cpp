/*
 * Keeps one global list of message handlers: each constructor appends itself and each destructor
 * removes it.
 */
#include "console/hmi/CHMIMsgHandler.h"

namespace {

constinit CObjAnchor<CHMIMsgHandler> g_handlers;

} // namespace

CObjAnchor<CHMIMsgHandler>& GetHMIMsgHandlers() noexcept
{
    return g_handlers;
}

CHMIMsgHandler::CHMIMsgHandler() noexcept
{
    g_handlers.Append(this);
}

CHMIMsgHandler::~CHMIMsgHandler()
{
    (void)g_handlers.Remove(this);
}
