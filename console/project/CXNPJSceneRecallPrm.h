#pragma once

// How scenes are recalled, in the project file. "RCL " travels in every
// stored scene after its mix and carries the scene's fade, recall filter,
// KP-9 memory link, recall sections and status, all packed in the scene's
// 18-byte info. "GFLT" travels once in "SCN " after the scene pack and
// carries the global recall filter: 84 bytes of the system image, one byte
// per flag or value.

#include "console/files/CXNPJPrm.h"

#include <cstdint>
#include <memory>

namespace project {

// The global filter block in the console memory (system image byte 13).
inline constexpr int kGlobalFilterOffset = 14993;
inline constexpr int kGlobalFilterSize = 84;

class CXNPJConvSceneRecallPrm : public CXNPJContainerPrm {
public:
    // info: the scene's 18-byte info, host order; the caller's.
    CXNPJConvSceneRecallPrm(CXNPJPrm* parent, std::uint8_t* info);
    ~CXNPJConvSceneRecallPrm() override;

private:
    struct SParts;
    std::unique_ptr<SParts> m_parts;
};

class CXNPJConvSceneGlobalFltPrm : public CXNPJContainerPrm {
public:
    // block: the 84-byte global filter block; the caller's.
    CXNPJConvSceneGlobalFltPrm(CXNPJPrm* parent, std::uint8_t* block);
    ~CXNPJConvSceneGlobalFltPrm() override;

private:
    struct SParts;
    std::unique_ptr<SParts> m_parts;
};

} // namespace project
