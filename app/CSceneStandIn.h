#pragma once

// Stand-in for the scene memory's target scene until the scene memory
// exists: it keeps the number of the scene last asked to become current.

#include <cstdint>

class CTargetScene {
public:
    // Makes the scene current on the UI task.
    static void PostSetCurrentScene(int32_t number, int32_t, int32_t);
    // The scene last asked for; -1 before any.
    [[nodiscard]] static int32_t GetRequestedScene() noexcept;
};
