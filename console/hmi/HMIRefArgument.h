#pragma once

// The argument word that names an object for a soft-key callback (a page to
// open or switch to, a value to edit): its reference index in the run's
// registry, 0 for null. HMIRefOfArgument reads it back.

#include "console/hmi/CHMIRefRegistry.h"

#include <cstdint>
#include <type_traits>

template <class T>
    requires(!std::is_function_v<T>)
[[nodiscard]] std::int32_t HMIRefArgument(T* object)
{
    return static_cast<std::int32_t>(GetHMIRefRegistry().Add(object));
}
