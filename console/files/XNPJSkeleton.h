#pragma once

// Section objects for the whole project tree, built from the tree table with
// every record at its defaults (all bytes 0, names of spaces). Writing gives
// a complete project file that carries no console state; reading walks any
// project file with the format's tolerance and keeps the records as raw
// bytes. It shows the tree's shape in bytes (and makes whole-file seeds and
// checks); the converters give the records their meaning. The library packs,
// the global recall filter and the console's users belong to their own
// records and are left out.

#include "console/files/CXNPJNamePrm.h"
#include "console/files/CXNPJPrm.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace files {

// Where a section stands in the tree: its tags from the top, joined by '/'
// ("MIX /SCN /CH  /STRP/EQ  /BAND"), and the item numbers of the lists on the
// way, outermost first.
struct SXNPJPlace {
    std::string path;
    std::vector<int> items;
    std::uint16_t size = 0;
    std::uint8_t flags = 0;
    std::uint8_t stripKind = 0; // inside a strip
    CXNPJNameExtPrm* extension = nullptr; // a name's extension byte
};

// Gives sections their meaning while the tree is built: a section of its own
// for a place, or a converter bound to the one the table builds.
class CXNPJSectionBinder {
public:
    virtual ~CXNPJSectionBinder() = default;
    // None builds the table's section.
    [[nodiscard]] virtual std::unique_ptr<CXNPJPrm> MakeSection(const SXNPJPlace& /*place*/, CXNPJPrm* /*parent*/)
    {
        return nullptr;
    }
    virtual void BindSection(const SXNPJPlace& /*place*/, CXNPJPrm& /*section*/) {}
    // Whether a top section is built at all.
    [[nodiscard]] virtual bool WantsTopSection(const char* /*tag*/) const { return true; }
    // Whether a section below the top is built, and with it what stands below it.
    [[nodiscard]] virtual bool WantsSection(const SXNPJPlace& /*place*/) const { return true; }
};

class XNPJSkeleton {
public:
    // Online adds the sections that travel only while the console is
    // connected. The root, when given, answers for every missing top section.
    explicit XNPJSkeleton(bool online, CXNPJPrm* root = nullptr, CXNPJSectionBinder* binder = nullptr);
    XNPJSkeleton(const XNPJSkeleton&) = delete;
    XNPJSkeleton& operator=(const XNPJSkeleton&) = delete;
    ~XNPJSkeleton();

    // The "XNPJ" chunk, "PROJ" and the top sections in the written order.
    [[nodiscard]] bool Write(CDataStreamRW& stream);
    // 0 when every top section was read or forgiven; -100 when the stream
    // holds no project; else the first unforgiven result.
    [[nodiscard]] std::int32_t Read(CDataStreamRW& stream);

    [[nodiscard]] std::size_t GetSectionCount() const noexcept { return m_sections.size(); }
    // The top sections in the written order.
    [[nodiscard]] const std::vector<CXNPJPrm*>& GetTopSections() const noexcept { return m_top; }
    // The top section of that tag, none when it was not built.
    [[nodiscard]] CXNPJPrm* FindTop(const char* tag) const noexcept;

private:
    struct SRow;
    class Builder;

    std::vector<std::unique_ptr<CXNPJPrm>> m_sections;
    std::vector<CXNPJPrm*> m_top;
};

} // namespace files
