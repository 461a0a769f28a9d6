#pragma once

// A small section tree shaped like a piece of the project tree, for the
// section machinery's tests and the damaged-file seeds:
//   "MIX " { "METR" [r 8]; "MON " { "COM " [r 6]; "BAND" [r 8] }; "MGRP" list of 3 "GRP " [r 4] }
// under a root that judges missing sections the way the project's creator
// record does: forgiven when the section refuses the file's version or when
// the file is known to be complete-or-not by its writer.

#include "console/files/CXNPJPrm.h"

#include "tests/console/files/FilesTestSupport.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace test {

// Answers for the top of the tree; it has no chunk of its own.
class JudgePrm : public CXNPJPrm {
public:
    JudgePrm() noexcept : CXNPJPrm(nullptr, nullptr) {}

    bool OnChildResult(std::int32_t result, CXNPJPrm* child) override
    {
        ++asked;
        if (result == kReadAbsent && (forgiveAbsent || (child != nullptr && !child->AcceptsVersion(0x1500, 0)))) {
            return true;
        }
        if (forgiveEverything) {
            return true;
        }
        return result == kReadDone;
    }
    std::int32_t ReadPayload(CXNPJDataStreamChunk&) override { return kReadDone; }
    bool WritePayload(CXNPJDataStreamChunk&) override { return true; }

    bool forgiveAbsent = false;
    // A rule that would take any result as success.
    bool forgiveEverything = false;
    int asked = 0;
};

// Lays defaults of its own over every other byte of a record, behind the
// record's own, and says whether they stay in the record as asked: when
// they do not, the record's defaults are laid before every read, as they
// always were; when they do, a read puts them off.
class LaidConv : public CXNPJConv {
public:
    explicit LaidConv(bool stayInRecord) noexcept : m_stayInRecord(stayInRecord) {}
    void Defaults(CXNPJPrm& section) override
    {
        auto& record = static_cast<CXNPJRecordPrm&>(section);
        for (std::uint32_t i = 1; i < record.GetRecordSize(); i += 2) {
            record.GetRecord()[i] = static_cast<std::uint8_t>(0xC0 + i);
        }
    }
    [[nodiscard]] bool DefaultsStayInRecord() const noexcept override { return m_stayInRecord; }
    void Export(CXNPJPrm& /*section*/) override {}
    void Import(CXNPJPrm& /*section*/) override {}

private:
    bool m_stayInRecord;
};

// A record of 16-bit fields with host-order defaults, counting its imports.
template <std::size_t N>
class WordsPrm : public CXNPJRecordPrm {
public:
    static constexpr std::array<std::uint8_t, N> kFields = [] {
        std::array<std::uint8_t, N> widths{};
        widths.fill(2);
        return widths;
    }();

    WordsPrm(CXNPJPrm* parent, const char* tag, std::array<std::uint16_t, N> defaults = {})
        : CXNPJRecordPrm(parent, tag, kFields), m_defaults(defaults)
    {
    }

    void SetDefaults() override { std::memcpy(GetRecord(), m_defaults.data(), sizeof(m_defaults)); }
    void ImportRecord() override
    {
        std::memcpy(imported.data(), GetRecord(), sizeof(imported));
        ++imports;
    }
    void ExportRecord() override { std::memcpy(GetRecord(), exported.data(), sizeof(exported)); }

    std::array<std::uint16_t, N> exported{};
    std::array<std::uint16_t, N> imported{};
    int imports = 0;
    bool acceptsVersion = true;
    bool AcceptsVersion(std::uint16_t, std::int16_t) const override { return acceptsVersion; }

private:
    std::array<std::uint16_t, N> m_defaults;
};

struct MixTree {
    explicit MixTree(CXNPJPrm* root)
        : mix(root, "MIX "), mon(&mix, "MON "), groups(&mix, "MGRP", "GRP ", EXNPJPattern::kNamedGroup)
    {
        mix.AddChild(meter);
        mix.AddChild(mon);
        mix.AddChild(groups);
        mon.AddChild(common);
        mon.AddChild(band);
        for (auto& group : group) {
            groups.AddItem(group);
        }
    }

    CXNPJContainerPrm mix;
    WordsPrm<4> meter{&mix, "METR"};
    CXNPJContainerPrm mon;
    WordsPrm<3> common{&mon, "COM "};
    // An EQ band: gain, frequency index, then frequency 1000 and Q 71.
    WordsPrm<4> band{&mon, "BAND", {0, 0, 1000, 71}};
    CXNPJItemListPrm groups;
    std::array<WordsPrm<2>, 3> group{WordsPrm<2>{&groups, "GRP "}, WordsPrm<2>{&groups, "GRP "},
                                     WordsPrm<2>{&groups, "GRP "}};
};

// The tree's chunks as written, the groups with count items.
inline Bytes MeterBytes()
{
    return Section("METR", Words({1, 2, 3, 4}));
}

inline Bytes MonitorBytes()
{
    return Section("MON ", Cat({Section("COM ", Words({5, 6, 7})), Section("BAND", Words({8, 9, 10, 11}))}));
}

inline Bytes GroupsBytes(std::uint16_t count)
{
    Bytes items;
    for (std::uint16_t i = 0; i < count; ++i) {
        items = Cat({items, Section("GRP ", Words({static_cast<std::uint16_t>(20 + i), 0}))});
    }
    return Section("MGRP", Cat({U16(count), items}));
}

} // namespace test
