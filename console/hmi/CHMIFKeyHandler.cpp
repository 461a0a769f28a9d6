#include "console/hmi/CHMIFKeyHandler.h"

#include "console/hmi/CHMIStream.h"

CHMIFKeyHandler::CHMIFKeyHandler() noexcept
{
    HMIBuildContext().fkeyHandler = this;
}

CHMIFKeyHandler::~CHMIFKeyHandler()
{
    if (HMIBuildContext().fkeyHandler == this) {
        HMIBuildContext().fkeyHandler = nullptr;
    }
}
