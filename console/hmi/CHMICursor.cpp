#include "console/hmi/CHMICursor.h"

#include "console/hmi/CHMIStream.h"

CHMICursor::CHMICursor() noexcept
{
    HMIBuildContext().cursor = this;
}

CHMICursor::~CHMICursor()
{
    if (HMIBuildContext().cursor == this) {
        HMIBuildContext().cursor = nullptr;
    }
}
