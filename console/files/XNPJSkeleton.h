#pragma once

// Section objects for the whole project tree, built from the tree table with
// every record at its defaults (all bytes 0, names of spaces). Writing gives
// a complete project file that carries no console state; reading walks any
// project file with the format's tolerance and keeps the records as raw
// bytes. It shows the tree's shape in bytes (and makes whole-file seeds and
// checks); the converters give the records their meaning. The library packs,
// the global recall filter and the console's users belong to their own
// records and are left out.

#include "console/files/CXNPJPrm.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace files {

class XNPJSkeleton {
public:
    // Online adds the sections that travel only while the console is
    // connected. The root, when given, answers for every missing top section.
    explicit XNPJSkeleton(bool online, CXNPJPrm* root = nullptr);
    XNPJSkeleton(const XNPJSkeleton&) = delete;
    XNPJSkeleton& operator=(const XNPJSkeleton&) = delete;
    ~XNPJSkeleton();

    // The "XNPJ" chunk, "PROJ" and the top sections in the written order.
    [[nodiscard]] bool Write(CDataStreamRW& stream);
    // 0 when every top section was read or forgiven; -100 when the stream
    // holds no project; else the first unforgiven result.
    [[nodiscard]] std::int32_t Read(CDataStreamRW& stream);

    [[nodiscard]] std::size_t GetSectionCount() const noexcept { return m_sections.size(); }

private:
    struct SRow;
    class Builder;

    std::vector<std::unique_ptr<CXNPJPrm>> m_sections;
    std::vector<CXNPJPrm*> m_top;
};

} // namespace files
