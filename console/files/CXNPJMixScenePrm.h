#pragma once

// The current mix's scene ("SCN "): a plain container whose named groups
// (strips of each kind, mute and DCA groups, effect and graphic-EQ units,
// external inserts) are counted and reached through the scene's count and
// member operations; and its oscillator, whose group of further
// oscillators is reached the same way.

#include "console/files/CXNPJPrm.h"

#include <array>
#include <cstdint>

// The scene's named groups, in the order of their operations.
enum class EXNPJSceneGroup : std::uint8_t { kCh, kRtn, kMain, kAux, kMtx, kMuteGrp, kDcaGrp, kFx, kGeq, kExtIns };
inline constexpr std::size_t kXNPJSceneGroups = 10;

class CXNPJMixScenePrm : public CXNPJContainerPrm {
public:
    explicit CXNPJMixScenePrm(CXNPJPrm* parent, const char* tag = "SCN ") noexcept : CXNPJContainerPrm(parent, tag) {}
    ~CXNPJMixScenePrm() override = default;

    // A scene without groups has no members.
    [[nodiscard]] virtual std::int32_t GetChCount() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetRtnCount() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetMainCount() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetAuxCount() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetMtxCount() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetMuteGrpCount() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetDcaGrpCount() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetFxCount() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetGeqCount() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetExtInsCount() const { return 0; }
    [[nodiscard]] virtual CXNPJPrm* GetCh(std::int32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual CXNPJPrm* GetRtn(std::int32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual CXNPJPrm* GetMain(std::int32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual CXNPJPrm* GetAux(std::int32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual CXNPJPrm* GetMtx(std::int32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual CXNPJPrm* GetMuteGrp(std::int32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual CXNPJPrm* GetDcaGrp(std::int32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual CXNPJPrm* GetFx(std::int32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual CXNPJPrm* GetGeq(std::int32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual CXNPJPrm* GetExtIns(std::int32_t /*index*/) const { return nullptr; }

    // The group of a group tag; false for any other tag.
    [[nodiscard]] static bool FindSceneGroup(const char* tag, EXNPJSceneGroup& group) noexcept;
};

// The scene as the project tree builds it: each operation answers from the
// group list the tree's table made, with as many members as the table
// gives; a group the table leaves without members answers 0.
class CXNPJMixSceneKindPrm : public CXNPJMixScenePrm {
public:
    explicit CXNPJMixSceneKindPrm(CXNPJPrm* parent, const char* tag = "SCN ") noexcept : CXNPJMixScenePrm(parent, tag)
    {
    }
    ~CXNPJMixSceneKindPrm() override = default;

    void SetGroup(EXNPJSceneGroup group, CXNPJListPrm& list) noexcept { m_groups[Index(group)] = &list; }

    [[nodiscard]] std::int32_t GetChCount() const override { return Count(EXNPJSceneGroup::kCh); }
    [[nodiscard]] std::int32_t GetRtnCount() const override { return Count(EXNPJSceneGroup::kRtn); }
    [[nodiscard]] std::int32_t GetMainCount() const override { return Count(EXNPJSceneGroup::kMain); }
    [[nodiscard]] std::int32_t GetAuxCount() const override { return Count(EXNPJSceneGroup::kAux); }
    [[nodiscard]] std::int32_t GetMtxCount() const override { return Count(EXNPJSceneGroup::kMtx); }
    [[nodiscard]] std::int32_t GetMuteGrpCount() const override { return Count(EXNPJSceneGroup::kMuteGrp); }
    [[nodiscard]] std::int32_t GetDcaGrpCount() const override { return Count(EXNPJSceneGroup::kDcaGrp); }
    [[nodiscard]] std::int32_t GetFxCount() const override { return Count(EXNPJSceneGroup::kFx); }
    [[nodiscard]] std::int32_t GetGeqCount() const override { return Count(EXNPJSceneGroup::kGeq); }
    [[nodiscard]] std::int32_t GetExtInsCount() const override { return Count(EXNPJSceneGroup::kExtIns); }
    [[nodiscard]] CXNPJPrm* GetCh(std::int32_t i) const override { return Member(EXNPJSceneGroup::kCh, i); }
    [[nodiscard]] CXNPJPrm* GetRtn(std::int32_t i) const override { return Member(EXNPJSceneGroup::kRtn, i); }
    [[nodiscard]] CXNPJPrm* GetMain(std::int32_t i) const override { return Member(EXNPJSceneGroup::kMain, i); }
    [[nodiscard]] CXNPJPrm* GetAux(std::int32_t i) const override { return Member(EXNPJSceneGroup::kAux, i); }
    [[nodiscard]] CXNPJPrm* GetMtx(std::int32_t i) const override { return Member(EXNPJSceneGroup::kMtx, i); }
    [[nodiscard]] CXNPJPrm* GetMuteGrp(std::int32_t i) const override { return Member(EXNPJSceneGroup::kMuteGrp, i); }
    [[nodiscard]] CXNPJPrm* GetDcaGrp(std::int32_t i) const override { return Member(EXNPJSceneGroup::kDcaGrp, i); }
    [[nodiscard]] CXNPJPrm* GetFx(std::int32_t i) const override { return Member(EXNPJSceneGroup::kFx, i); }
    [[nodiscard]] CXNPJPrm* GetGeq(std::int32_t i) const override { return Member(EXNPJSceneGroup::kGeq, i); }
    [[nodiscard]] CXNPJPrm* GetExtIns(std::int32_t i) const override { return Member(EXNPJSceneGroup::kExtIns, i); }

private:
    static constexpr std::size_t Index(EXNPJSceneGroup group) noexcept { return static_cast<std::size_t>(group); }
    [[nodiscard]] std::int32_t Count(EXNPJSceneGroup group) const
    {
        const CXNPJListPrm* list = m_groups[Index(group)];
        return list != nullptr ? list->GetChildCount() : 0;
    }
    [[nodiscard]] CXNPJPrm* Member(EXNPJSceneGroup group, std::int32_t index) const
    {
        const CXNPJListPrm* list = m_groups[Index(group)];
        return list != nullptr ? list->GetChild(index) : nullptr;
    }

    std::array<CXNPJListPrm*, kXNPJSceneGroups> m_groups{};
};

// The oscillator ("OSC "): further oscillators stand in its "EXT " group,
// reached through its count and member operations (none on this console).
class CXNPJMixOscPrm : public CXNPJContainerPrm {
public:
    explicit CXNPJMixOscPrm(CXNPJPrm* parent, const char* tag = "OSC ") noexcept : CXNPJContainerPrm(parent, tag) {}
    ~CXNPJMixOscPrm() override = default;

    [[nodiscard]] virtual std::int32_t GetExtCount() const { return m_ext != nullptr ? m_ext->GetChildCount() : 0; }
    [[nodiscard]] virtual CXNPJPrm* GetExt(std::int32_t index) const
    {
        return m_ext != nullptr ? m_ext->GetChild(index) : nullptr;
    }
    // The group list the tree's table made.
    void SetExt(CXNPJListPrm& list) noexcept { m_ext = &list; }

private:
    CXNPJListPrm* m_ext = nullptr;
};
