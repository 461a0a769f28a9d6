#pragma once

// Writes the table stream of the user buttons' function tree at compile
// time, one call per node, so that the table reads like the tree: a node
// is its kind's reference and its name's text reference, then its own
// fields; an element list is opened by its node and closed by a 0 word.
// Texts are looked up by content in the tree's text table; a text missing
// from it stops the compilation.

#include "console/surface/CUserDTree.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

// Kind: the enumeration whose values are the tree's factory references.
template <std::size_t N, class Kind = EUserDTree>
class CUserDTreeBuilder {
public:
    // The root (an element list without a name).
    constexpr explicit CUserDTreeBuilder(std::span<const char* const> texts) : m_texts(texts) { U32(0); }

    // A node without fields.
    constexpr CUserDTreeBuilder& Leaf(Kind kind, std::string_view name)
    {
        Head(kind, name);
        return *this;
    }
    // A node with a signed code byte.
    constexpr CUserDTreeBuilder& Code(Kind kind, std::string_view name, int code)
    {
        Head(kind, name);
        U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(code)));
        return *this;
    }
    // A node with a target channel (kind, index).
    constexpr CUserDTreeBuilder& Target(Kind kind, std::string_view name, int targetKind, int targetIndex)
    {
        Head(kind, name);
        U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(targetKind)));
        U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(targetIndex)));
        return *this;
    }
    // A counted list labelled by a format.
    constexpr CUserDTreeBuilder& Format(Kind kind, std::string_view name, int count, std::string_view format)
    {
        Head(kind, name);
        U16(static_cast<std::uint16_t>(count));
        U32(TextRef(format));
        return *this;
    }
    // A node whose children are plain named nodes.
    constexpr CUserDTreeBuilder& Strings(Kind kind, std::string_view name,
                                        std::initializer_list<std::string_view> items)
    {
        Head(kind, name);
        for (std::string_view item : items) {
            U32(TextRef(item));
        }
        U32(0);
        return *this;
    }
    // A node whose element list follows up to the matching Close.
    constexpr CUserDTreeBuilder& Open(Kind kind, std::string_view name) { return Leaf(kind, name); }
    constexpr CUserDTreeBuilder& Close()
    {
        U32(0);
        return *this;
    }

    // Closes the root; the stream and its length.
    constexpr CUserDTreeBuilder& Finish() { return Close(); }
    [[nodiscard]] constexpr const std::array<std::uint8_t, N>& Bytes() const noexcept { return m_bytes; }
    [[nodiscard]] constexpr std::size_t Size() const noexcept { return m_size; }

private:
    constexpr void Head(Kind kind, std::string_view name)
    {
        U32(static_cast<std::uint32_t>(kind));
        U32(TextRef(name));
    }
    // Text k of the table is reference k + 1.
    [[nodiscard]] constexpr std::uint32_t TextRef(std::string_view text) const
    {
        for (std::size_t i = 0; i < m_texts.size(); ++i) {
            if (std::string_view(m_texts[i]) == text) {
                return static_cast<std::uint32_t>(i + 1);
            }
        }
        return TableFault(); // a text missing from the tree's text table
    }
    constexpr void U8(std::uint8_t v)
    {
        if (m_size >= N) {
            (void)TableFault(); // the stream is longer than its array
            return;
        }
        m_bytes[m_size++] = v;
    }
    constexpr void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    constexpr void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }

    // Not constexpr: reached while building the table, it stops the compilation.
    static std::uint32_t TableFault() noexcept { return 0; }

    std::span<const char* const> m_texts;
    std::array<std::uint8_t, N> m_bytes{};
    std::size_t m_size = 0;
};
