#pragma once

// The FX EDIT pages of the vintage effect types, registered in the page
// table while this object lives (in place of the generic page): the kit's
// fonts, drawers and panel scripts are built first, so that they exist
// before any page is drawn.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"

#include <memory>
#include <vector>

namespace vfx {
inline constexpr int kKE77Type = 13;
inline constexpr int kKV88Type = 14;
inline constexpr int kKL99Type = 15;
inline constexpr int kKM33Type = 16;
inline constexpr int kKH44Type = 17;
inline constexpr int kKF55Type = 18;
} // namespace vfx

// What the page streams refer to and that lives as long as they do: the
// sub-layouts of the switched blocks and small drawings.
class CVFxPageParts {
public:
    CVFxPageParts() = default;
    CVFxPageParts(const CVFxPageParts&) = delete;
    CVFxPageParts& operator=(const CVFxPageParts&) = delete;

    [[nodiscard]] const CHMILayout* Keep(CHMILayoutBuilder& builder);
    [[nodiscard]] const SHMIDrawScript* Keep(CHMIDrawScriptBuilder& builder);

private:
    std::vector<std::unique_ptr<CHMILayout>> m_layouts;
    std::vector<std::unique_ptr<CHMIDrawScriptData>> m_drawings;
};

class CVFxPages {
public:
    CVFxPages();
    ~CVFxPages();
    CVFxPages(const CVFxPages&) = delete;
    CVFxPages& operator=(const CVFxPages&) = delete;

private:
    void Register(int type, CHMILayoutBuilder& builder);

    struct SPage {
        int type;
        std::unique_ptr<CHMILayout> layout;
    };
    std::vector<SPage> m_pages;
    CVFxPageParts m_parts;
};

// The page streams, each written into the builder.
void WriteVFxKM33Page(CHMILayoutBuilder& b);
void WriteVFxKH44Page(CHMILayoutBuilder& b);
void WriteVFxKF55Page(CHMILayoutBuilder& b);
void WriteVFxKE77Page(CHMILayoutBuilder& b);
void WriteVFxKL99Page(CHMILayoutBuilder& b, CVFxPageParts& parts);
void WriteVFxKV88Page(CHMILayoutBuilder& b, CVFxPageParts& parts);
