#pragma once

// The recall categories of a scene's info: which parts of the mix a
// filtered recall keeps. Each category is judged on one info record in
// memory (a set bit keeps the current value): state 0 nothing kept, 1 all
// kept, 2 part of its channels kept. The same checkers give the scene
// list's columns and the recall parameter popups' buttons.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace scene {

inline constexpr int kCategoryCount = 9;
inline constexpr int kStateNone = 0;
inline constexpr int kStateAll = 1;
inline constexpr int kStatePart = 2;

// Info byte 0.
inline constexpr std::uint8_t kInfoFade = 0x01;
inline constexpr std::uint8_t kInfoFilter = 0x02;
inline constexpr std::uint8_t kInfoKP9 = 0x04;
inline constexpr std::uint8_t kInfoPan = 0x40;
inline constexpr std::uint8_t kInfoEditedBits = kInfoFade | kInfoFilter | kInfoKP9 | kInfoPan;
inline constexpr int kInfoKP9Memory = 1;
inline constexpr int kInfoFadeTime = 2;
inline constexpr int kInfoCategoryBits = 4;

// One run of channel bits of a category: first info byte and bit count.
struct SSceneChannelBits {
    std::uint8_t firstByte;
    std::uint8_t count;
};

// A row of the category table, in the order of the buttons, the list
// columns and the state bytes.
struct SSceneCategory {
    const char* column;
    const char* label1;
    const char* label2;
    std::uint16_t mask;
    std::uint8_t subCount;
    std::array<SSceneChannelBits, 3> subs;
};

[[nodiscard]] const std::array<SSceneCategory, kCategoryCount>& SceneCategories() noexcept;

} // namespace scene

class CSceneFltChecker {
public:
    CSceneFltChecker() = default;
    CSceneFltChecker(const CSceneFltChecker&) = delete;
    CSceneFltChecker& operator=(const CSceneFltChecker&) = delete;
    virtual ~CSceneFltChecker() = default;

    [[nodiscard]] virtual int GetState() const = 0;
};

// A run of bits: none set 0, all set 1, else 2 (0 for no bits).
class CSceneFltCheckerSub : public CSceneFltChecker {
public:
    explicit CSceneFltCheckerSub(int count) noexcept : m_count(count) {}
    [[nodiscard]] int GetState() const override;
    [[nodiscard]] virtual bool TestBit(int j) const = 0;
    virtual bool SetBit(int j, bool on) = 0;
    [[nodiscard]] int GetCount() const noexcept { return m_count; }

private:
    int m_count;
};

class CSceneFltCheckerBitMap : public CSceneFltCheckerSub {
public:
    CSceneFltCheckerBitMap(std::uint8_t* bytes, int count) noexcept : CSceneFltCheckerSub(count), m_bytes(bytes) {}
    [[nodiscard]] bool TestBit(int j) const override;
    // False when j is outside the run.
    bool SetBit(int j, bool on) override;
    [[nodiscard]] std::uint8_t* GetBytes() const noexcept { return m_bytes; }

private:
    std::uint8_t* m_bytes;
};

// A category over the info: its mask in the 15 category bits (bytes 4-5).
class CSceneFltCheckerCate : public CSceneFltChecker {
public:
    CSceneFltCheckerCate(std::uint8_t* info, std::uint16_t mask) noexcept : m_info(info), m_mask(mask) {}
    [[nodiscard]] virtual CSceneFltCheckerSub* GetSub(int /*n*/) const { return nullptr; }
    [[nodiscard]] virtual int GetSubCount() const { return 0; }
    [[nodiscard]] std::uint16_t GetMask() const noexcept { return m_mask; }
    // Sets or clears every mask bit.
    void WriteMask(bool on) const;

protected:
    // 1 when any mask bit is set.
    [[nodiscard]] int MaskState() const;

private:
    std::uint8_t* m_info;
    std::uint16_t m_mask;
};

template <unsigned long Mask>
class CSceneFltCheckerCatePrm : public CSceneFltCheckerCate {
public:
    explicit CSceneFltCheckerCatePrm(std::uint8_t* info) noexcept
        : CSceneFltCheckerCate(info, static_cast<std::uint16_t>(Mask))
    {
    }
    [[nodiscard]] int GetState() const override { return MaskState(); }
};

// A category with channel bits: judged by its runs of bits alone.
class CSceneFltCheckerCateDetail : public CSceneFltCheckerCate {
public:
    CSceneFltCheckerCateDetail(std::uint8_t* info, const scene::SSceneCategory& row);
    [[nodiscard]] int GetState() const override;
    [[nodiscard]] CSceneFltCheckerSub* GetSub(int n) const override;
    [[nodiscard]] int GetSubCount() const override { return static_cast<int>(m_subs.size()); }

private:
    std::vector<std::unique_ptr<CSceneFltCheckerBitMap>> m_subs;
};

class CSceneFltCheckerCateCh : public CSceneFltCheckerCateDetail {
public:
    using CSceneFltCheckerCateDetail::CSceneFltCheckerCateDetail;
};
class CSceneFltCheckerCateOutCh : public CSceneFltCheckerCateDetail {
public:
    using CSceneFltCheckerCateDetail::CSceneFltCheckerCateDetail;
};
class CSceneFltCheckerCateFx : public CSceneFltCheckerCateDetail {
public:
    using CSceneFltCheckerCateDetail::CSceneFltCheckerCateDetail;
};
class CSceneFltCheckerCateGrp : public CSceneFltCheckerCateDetail {
public:
    using CSceneFltCheckerCateDetail::CSceneFltCheckerCateDetail;
};

// The nine categories of one info record.
class CUISceneRecallPrm {
public:
    explicit CUISceneRecallPrm(std::uint8_t* info);

    [[nodiscard]] int GetState(int category) const;
    [[nodiscard]] CSceneFltCheckerCate& Category(int category) const { return *m_categories.at(category); }
    [[nodiscard]] std::uint8_t* GetInfo() const noexcept { return m_info; }

private:
    std::uint8_t* m_info;
    std::array<std::unique_ptr<CSceneFltCheckerCate>, scene::kCategoryCount> m_categories;
};
