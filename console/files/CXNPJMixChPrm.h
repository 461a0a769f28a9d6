#pragma once

// The channel strip ("STRP"): a plain container whose named groups of sends
// ("AUXS", "MTXS", "DIR ", "CHRX") are written and read through the strip's
// own count and member operations. A group whose count is 0 on the strip is
// neither written nor looked for.

#include "console/files/CXNPJPrm.h"

#include <array>
#include <cstdint>
#include <vector>

// The strip's groups of sends, in the order written.
enum class EXNPJSends : std::uint8_t { kAux, kMtx, kDirect, kChRx };
inline constexpr std::size_t kXNPJSendGroups = 4;

class CXNPJMixChPrm : public CXNPJContainerPrm {
public:
    explicit CXNPJMixChPrm(CXNPJPrm* parent, const char* tag = "STRP") noexcept : CXNPJContainerPrm(parent, tag) {}
    ~CXNPJMixChPrm() override = default;

    // A strip kind answers with its sends; a strip without any has none.
    [[nodiscard]] virtual std::int32_t GetAuxSendCount() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetMtxSendCount() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetDirectOutCount() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetChRxCount() const { return 0; }
    [[nodiscard]] virtual CXNPJPrm* GetAuxSend(std::int32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual CXNPJPrm* GetMtxSend(std::int32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual CXNPJPrm* GetDirectOut(std::int32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual CXNPJPrm* GetChRx(std::int32_t /*index*/) const { return nullptr; }

    // The count and member operations of one group (a kind that holds its
    // sends by group answers them at once).
    [[nodiscard]] virtual std::int32_t GetSendCount(EXNPJSends group) const;
    [[nodiscard]] virtual CXNPJPrm* GetSend(EXNPJSends group, std::int32_t index) const;
    // The group of a group tag; false for any other tag.
    [[nodiscard]] static bool FindSendGroup(const char* tag, EXNPJSends& group) noexcept;
};

// A named group of a strip's sends: its count and its members are the
// strip's, so the strip kind alone says what the group holds.
class CXNPJMixChSendsPrm : public CXNPJListPrm {
public:
    CXNPJMixChSendsPrm(CXNPJMixChPrm& strip, const char* tag, const char* itemTag, EXNPJSends group) noexcept
        : CXNPJListPrm(&strip, tag, itemTag, EXNPJPattern::kNamedGroup), m_strip(strip), m_group(group)
    {
    }
    ~CXNPJMixChSendsPrm() override = default;

    [[nodiscard]] CXNPJPrm* GetChild(std::int32_t index) const override { return m_strip.GetSend(m_group, index); }
    [[nodiscard]] std::int32_t GetChildCount() const override { return m_strip.GetSendCount(m_group); }

private:
    CXNPJMixChPrm& m_strip;
    EXNPJSends m_group;
};

// A strip of one kind as the project tree builds it: the sends of each
// group are its own member sections, as many as the tree's table gives the
// kind.
class CXNPJMixChKindPrm : public CXNPJMixChPrm {
public:
    explicit CXNPJMixChKindPrm(CXNPJPrm* parent, const char* tag = "STRP") noexcept : CXNPJMixChPrm(parent, tag) {}
    ~CXNPJMixChKindPrm() override = default;

    void AddSend(EXNPJSends group, CXNPJPrm& send) { m_sends[static_cast<std::size_t>(group)].push_back(&send); }

    [[nodiscard]] std::int32_t GetAuxSendCount() const override { return Count(EXNPJSends::kAux); }
    [[nodiscard]] std::int32_t GetMtxSendCount() const override { return Count(EXNPJSends::kMtx); }
    [[nodiscard]] std::int32_t GetDirectOutCount() const override { return Count(EXNPJSends::kDirect); }
    [[nodiscard]] std::int32_t GetChRxCount() const override { return Count(EXNPJSends::kChRx); }
    [[nodiscard]] CXNPJPrm* GetAuxSend(std::int32_t index) const override { return Member(EXNPJSends::kAux, index); }
    [[nodiscard]] CXNPJPrm* GetMtxSend(std::int32_t index) const override { return Member(EXNPJSends::kMtx, index); }
    [[nodiscard]] CXNPJPrm* GetDirectOut(std::int32_t index) const override
    {
        return Member(EXNPJSends::kDirect, index);
    }
    [[nodiscard]] CXNPJPrm* GetChRx(std::int32_t index) const override { return Member(EXNPJSends::kChRx, index); }
    [[nodiscard]] std::int32_t GetSendCount(EXNPJSends group) const override { return Count(group); }
    [[nodiscard]] CXNPJPrm* GetSend(EXNPJSends group, std::int32_t index) const override
    {
        return Member(group, index);
    }

private:
    [[nodiscard]] std::int32_t Count(EXNPJSends group) const
    {
        return static_cast<std::int32_t>(m_sends[static_cast<std::size_t>(group)].size());
    }
    [[nodiscard]] CXNPJPrm* Member(EXNPJSends group, std::int32_t index) const
    {
        const std::vector<CXNPJPrm*>& sends = m_sends[static_cast<std::size_t>(group)];
        return index >= 0 && index < static_cast<std::int32_t>(sends.size()) ? sends[static_cast<std::size_t>(index)]
                                                                             : nullptr;
    }

    std::array<std::vector<CXNPJPrm*>, kXNPJSendGroups> m_sends;
};
