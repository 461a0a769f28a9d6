#pragma once

// The data sections of one library kind's entries: the current mix's own
// section records (a strip, its gate, an effect pattern, a patchbay, a whole
// mix, a KP-9 unit), built at most once per pack over a private console
// image. An entry record is laid into that image before its sections are
// written and taken back out after they were read, so the sections convert
// it exactly as they convert the current mix. The sections are built only
// when an entry is converted: a pack whose entries all come from a cache
// never builds them (a whole mix is some two thousand sections).

#include "console/project/CProjectHost.h"
#include "console/project/XNPJLibKinds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CXNPJPrm;
class CXNPJConv;

namespace files {
class XNPJSkeleton;
}

namespace project {

class CXNPJLibEntryTree {
public:
    // entry: the entry section, parent of the data sections; base: the
    // console state whose system image the sections read (sampling rate).
    CXNPJLibEntryTree(const SXNPJLibKind& kind, CXNPJPrm& entry, const SProjectState& base, bool online);
    ~CXNPJLibEntryTree();
    CXNPJLibEntryTree(const CXNPJLibEntryTree&) = delete;
    CXNPJLibEntryTree& operator=(const CXNPJLibEntryTree&) = delete;

    // Answers from here on as a tree made now over base would: the image and
    // the entry's own bytes laid afresh (a laid image that only the entries'
    // parts changed since is put back by its parts alone), the EQ answer
    // no. Sections built stay built: they convert as late-built ones do.
    void Rebase(const SProjectState& base);

    // The data section, and the one read and written behind it (none).
    [[nodiscard]] CXNPJPrm* GetData();
    [[nodiscard]] CXNPJPrm* GetExtra();
    // The data section's tag, known without building the sections.
    [[nodiscard]] const char* GetDataTag() const noexcept;
    // Whether the sections were built.
    [[nodiscard]] bool IsBuilt() const noexcept { return m_tree != nullptr; }

    // The record's parts into the image, and back.
    void Load(std::span<const std::uint8_t> record);
    void Store(std::span<std::uint8_t> record);
    // The kind's default record: the parts of the default mix, a cleared
    // KP-9 image and a cleared scene info.
    [[nodiscard]] std::span<const std::uint8_t> GetDefaultRecord() const noexcept { return m_default; }
    // Whether a read entry is taken (after Store).
    [[nodiscard]] bool Accepts(std::span<const std::uint8_t> record) const;
    // Everything the sections read besides the record's parts: the image
    // and the entry's own bytes with the parts cleared, and the tree's shape.
    void GetContext(std::vector<std::uint8_t>& context) const;
    // Whether GetContext would give exactly these bytes, found without
    // laying them: a check after each conversion then copies nothing.
    [[nodiscard]] bool HasContext(std::span<const std::uint8_t> context) const;
    // The bytes the image holds at the record's parts, each part in turn,
    // and such bytes laid back: what a read leaves in the parts.
    void TakeParts(std::vector<std::uint8_t>& parts);
    void PutParts(std::span<const std::uint8_t> parts);
    // The record Store gives after PutParts of these parts over the default
    // parts, made in the given vector without laying them into the image.
    void StoreParts(std::span<const std::uint8_t> parts, std::vector<std::uint8_t>& record) const;
    // What a read leaves for the entries after it besides the image: whether
    // the EQ section took its bands, for the kinds that judge entries by it
    // (it stays as it was when an entry's read does not reach the section).
    [[nodiscard]] bool GetBandsTaken() const;
    void SetBandsTaken(bool taken);

private:
    class CBinder;

    [[nodiscard]] std::uint8_t* Area(EXNPJLibArea area) noexcept;
    // The image laid from base: its mix the default one, no KP-9 unit.
    void Lay(const SProjectState& base);
    // The shape a context ends with: the kind's tag, its library and the
    // online flag.
    [[nodiscard]] std::array<std::uint8_t, 6> ContextShape() const noexcept;
    void Build();
    void AddFaderGroup();

    const SXNPJLibKind& m_kind;
    CXNPJPrm& m_entry;
    bool m_online;
    // The EQ answer while the sections are not built: a fresh tree's is no.
    bool m_bandsTaken = false;
    std::unique_ptr<SProjectState> m_image;
    // The base the image was last laid from, the image as laid then, and
    // the generation of the default mix it was laid with.
    std::unique_ptr<SProjectState> m_base;
    std::unique_ptr<SProjectState> m_laid;
    std::uint64_t m_generation = 0;
    std::array<std::uint8_t, kLibExtraSize> m_own{};
    std::unique_ptr<CBinder> m_binder;
    std::unique_ptr<files::XNPJSkeleton> m_tree;
    std::vector<std::unique_ptr<CXNPJPrm>> m_sections;
    std::unique_ptr<CXNPJConv> m_faderConv;
    CXNPJPrm* m_data = nullptr;
    CXNPJPrm* m_extra = nullptr;
    std::vector<std::uint8_t> m_default;
};

} // namespace project
