#pragma once

// The console's name for one strip of the mix: a (kind, index) pair that
// turns (index, parameter, sub-index) into parameter addresses and gives the
// strip's name, number text, colour, meter slot and group-assignment
// addresses. Panes, strips, locks and listeners hold it as a value.

#include "console/params/SPrmDesc.h"

#include <cstdint>
#include <span>
#include <string>

class CDataStream;

class CTargetCh {
public:
    enum EKind : int {
        kNone = -1,
        kCh = 0,
        kAux = 1,
        kMain = 2,
        kDca = 3,
        kMute = 4,
        kMtx = 5,
        kMainC = 6,
    };
    static constexpr int kKindTotal = 7;
    static constexpr int kNameLength = 6;
    // The kind-flag bit that only a stereo-linked strip keeps.
    static constexpr std::uint32_t kFlagBalance = 0x1000;

    // Kind none, index 0.
    CTargetCh() noexcept = default;
    CTargetCh(int kind, int index) noexcept : m_kind(kind), m_index(index) {}
    CTargetCh(const CTargetCh&) = default;
    CTargetCh& operator=(const CTargetCh&) = default;
    virtual ~CTargetCh() = default;

    // ---- virtual operations, in their fixed order ----------------------------------
    // A kind outside 0-6 becomes none (index -1); the index is clamped into
    // the kind's range. True when nothing had to change.
    [[nodiscard]] virtual bool Validate(int& kind, int& index) const;
    // Refused (false, nothing told) for a pair Validate changes or the pair
    // already held; otherwise stores it, OnChanged, then OnKindChanged when
    // the kind changed.
    virtual bool Set(int kind, int index);
    // The same without telling anybody.
    virtual bool SetSilent(int kind, int index);
    // "CH5", "AUX1", "MAIN L", "MAIN C", "DCA2", "MUTE4", "MTX3"; empty for none.
    [[nodiscard]] virtual std::string GetName() const;
    // index + 1; "C" for MAIN C; "L", "R" or "?" for MAIN; empty for none.
    [[nodiscard]] virtual std::string GetNumberText() const;
    [[nodiscard]] virtual std::string GetDisplayName() const { return GetName(); }
    virtual void OnKindChanged() {}
    virtual void OnChanged() {}
    // Kind's block << 24 | index << 16 | sub << 8 | parameter (low 8 bits of
    // each); MAIN C is always element 0; 0 for none or an invalid kind.
    [[nodiscard]] virtual prm::Address MakePrmAddress(int index, int param, int sub) const;
    // The strip's assignment to DCA g (group kind 3) or mute group g (4); 0
    // for other group kinds and for strips that cannot be assigned.
    [[nodiscard]] virtual prm::Address GetGroupAssignAddress(int groupKind, int groupIndex, bool lead) const;
    [[nodiscard]] virtual bool IsChKind() const { return m_kind == kCh; }
    [[nodiscard]] virtual bool IsOutputKind() const;
    // MAIN always; strips with a link parameter when it is on in the current store.
    [[nodiscard]] virtual bool IsStereoLinked() const;
    [[nodiscard]] virtual int GetKindTotal() const { return kKindTotal; }
    [[nodiscard]] virtual int GetKindCount(int kind) const { return CountOfKind(kind); }

    // ---- plain operations -----------------------------------------------------------
    // Kind none (index kept); when that changed, OnKindChanged then OnChanged.
    bool Clear();
    bool ClearSilent();
    // Stores the pair as it is, telling nobody.
    void InitKindIndex(int kind, int index) noexcept
    {
        m_kind = kind;
        m_index = index;
    }
    // One signed byte of kind and one of index, then Set (SetSilent when silent).
    bool Load(CDataStream& stream, bool silent);

    [[nodiscard]] int GetKind() const noexcept { return m_kind; }
    [[nodiscard]] int GetIndex() const noexcept { return m_index; }
    [[nodiscard]] bool IsValid() const noexcept { return m_kind >= kCh && m_kind < kKindTotal; }
    [[nodiscard]] bool Equals(int kind, int index) const noexcept { return m_kind == kind && m_index == index; }
    [[nodiscard]] bool operator==(const CTargetCh& other) const noexcept { return Equals(other.m_kind, other.m_index); }
    // The strip's own address of a parameter.
    [[nodiscard]] prm::Address PrmAddress(int param, int sub = 0) const { return MakePrmAddress(m_index, param, sub); }
    // The index with bit 0 cleared while linked.
    [[nodiscard]] int GetLeadIndex() const;
    // The screens' flag word of the kind; bit 12 cleared when not stereo linked.
    [[nodiscard]] std::uint32_t GetKindFlags() const;
    [[nodiscard]] std::uint32_t GetSectionMask() const;
    // The meter slot of the strip, -1 none.
    [[nodiscard]] int GetMeterIndex() const;
    // LCD palette index of the strip's colour (parameter 1).
    [[nodiscard]] int GetStripColor() const;
    // The strip's flat number (0-31 CH, 32-33 MAIN, 34-41 AUX, 50-53 MTX, 55
    // MAIN C), -1 for others.
    [[nodiscard]] int GetFlatStrip() const;

    // ---- kinds --------------------------------------------------------------------------
    [[nodiscard]] static int CountOfKind(int kind) noexcept;
    [[nodiscard]] static int BlockOfKind(int kind) noexcept;
    [[nodiscard]] static bool IsOutputKindOf(int kind) noexcept;
    // The palette index of a channel colour value (0-7; others as 0).
    [[nodiscard]] static int ColorOfValue(std::int32_t value) noexcept;
    // Strip numbers first .. first + count - 1 name indexes 0 .. count - 1 of a kind.
    struct SNumberRange {
        int first;
        int kind;
        int count;
    };
    // The target of a number by the first range that holds it; none otherwise.
    [[nodiscard]] static CTargetCh FromNumberRanges(std::span<const SNumberRange> ranges, int number) noexcept;
    // The target of a flat strip number (42-49 also give AUX 0-7); none otherwise.
    [[nodiscard]] static CTargetCh FromFlatStrip(int number) noexcept;
    // What a strip key asks for while `current` is selected: the current
    // strip's own key deselects; the MAIN key steps MAIN L, MAIN R, MAIN C,
    // none; any other key selects its strip.
    [[nodiscard]] static CTargetCh ToggleForKey(const CTargetCh& current, int kind, int index) noexcept;

    // The strip's name: six characters of parameter 0 from the current
    // store, trailing blanks removed; false for an invalid kind.
    [[nodiscard]] static bool ReadStripName(int kind, int index, std::string& name);
    // At most six characters, blank padded, each written with flags 15.
    static bool WriteStripName(int kind, int index, const std::string& name);

private:
    bool Assign(int kind, int index, bool tell);

    int m_kind = kNone;
    int m_index = 0;
};
