#pragma once

// Setuppers supply the content of one library message: its four start
// address bytes, its data (read when the message is built) and the fields of
// its information header. The message classes stay the same for every kind;
// what a kind reads, and from where, is its setupper's job alone.

#include "console/link/LibMsgFrames.h"

#include <cstdint>
#include <span>
#include <vector>

class CSceneRW;

class CLibSetupper {
public:
    CLibSetupper(std::int32_t kind, std::int32_t entry) noexcept : m_kind(kind), m_entry(entry) {}
    virtual ~CLibSetupper() = default;
    CLibSetupper(const CLibSetupper&) = delete;
    CLibSetupper& operator=(const CLibSetupper&) = delete;

    // Byte i (0-3) of the message's start address: area, kind, 0, 0.
    [[nodiscard]] virtual std::uint8_t GetAddressByte(int i) const;
    // Reads the content; false when it cannot be read (nothing is sent then).
    [[nodiscard]] virtual bool Prepare() = 0;
    // The prepared data (null when there is none).
    [[nodiscard]] virtual const std::uint8_t* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }

    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }
    [[nodiscard]] std::int32_t GetEntry() const noexcept { return m_entry; }
    [[nodiscard]] std::int32_t GetDataLength() const noexcept { return static_cast<std::int32_t>(m_data.size()); }
    [[nodiscard]] std::uint16_t GetFormat() const noexcept { return m_format; }
    [[nodiscard]] bool IsLocked() const noexcept { return m_locked; }
    // An entry that is not used travels as the empty header alone.
    [[nodiscard]] bool IsEmpty() const noexcept { return m_empty; }
    [[nodiscard]] std::span<const std::uint8_t> Data() const noexcept { return m_data; }
    // The four address bytes as one packed address.
    [[nodiscard]] std::int32_t GetAddress() const;
    // The 16-byte information header of the prepared content.
    [[nodiscard]] virtual libmsg::Bytes MakeHeader(std::uint32_t packedLength) const;

protected:
    [[nodiscard]] virtual std::uint8_t Area() const { return libmsg::kAreaEntry; }
    void SetContent(std::vector<std::uint8_t> data, bool locked = false, std::uint16_t format = 0);
    void SetEmpty() noexcept;

private:
    std::int32_t m_kind;
    std::int32_t m_entry;
    std::vector<std::uint8_t> m_data;
    std::uint16_t m_format = 0;
    bool m_locked = false;
    bool m_empty = false;
};

// A stored library entry: empty when the entry is not used, else its
// stored form and lock state.
class CLibSetupperGen : public CLibSetupper {
public:
    using CLibSetupper::CLibSetupper;
    [[nodiscard]] bool Prepare() override;

protected:
    // Takes the stored form of a used entry as the content.
    [[nodiscard]] virtual bool TakeForm(std::vector<std::uint8_t> form, bool locked);
};

// The current effect (kind 66) or GEQ (kind 68) rack, entry = rack, in its
// library's record format.
class CLibCurSetupperGen : public CLibSetupper {
public:
    using CLibSetupper::CLibSetupper;
    [[nodiscard]] bool Prepare() override;
};

// The current mix (kind 64, entry 0) as a scene entry: the image followed by
// the current scene's name and information.
class CLibCurSceneSetupper : public CLibSetupper {
public:
    explicit CLibCurSceneSetupper(const CSceneRW* current) noexcept
        : CLibSetupper(libmsg::kKindCurrentScene, 0), m_current(current)
    {
    }
    [[nodiscard]] bool Prepare() override;

private:
    const CSceneRW* m_current;
};

// Edit types and what they carry.
namespace libedit {
inline constexpr int kRename = 0;
inline constexpr int kDelete = 1;
inline constexpr int kReplace = 2;
inline constexpr int kInsert = 3;
inline constexpr int kClear = 4;
inline constexpr int kLock = 5;
inline constexpr int kRecallNotice = 6;
inline constexpr int kReplaceRaw = 7;
inline constexpr int kSceneInfo = 8;
inline constexpr std::size_t kSceneInfoSize = 18;
} // namespace libedit

// An edit (area 0x23): delete and clear carry nothing, a recall notice is
// never sent; this kind has no data for the other types (an empty edit).
class CLibEditSetupper : public CLibSetupper {
public:
    CLibEditSetupper(std::int32_t kind, std::int32_t entry, std::int32_t editType) noexcept
        : CLibSetupper(kind, entry), m_editType(editType)
    {
    }
    [[nodiscard]] bool Prepare() override;
    [[nodiscard]] std::int32_t GetEditType() const noexcept { return m_editType; }
    [[nodiscard]] libmsg::Bytes MakeHeader(std::uint32_t packedLength) const override;

protected:
    [[nodiscard]] std::uint8_t Area() const override { return libmsg::kAreaEdit; }
    // The data of an edit type that needs some; false when there is none.
    [[nodiscard]] virtual bool PrepareData(std::int32_t /*editType*/) { return false; }

private:
    std::int32_t m_editType;
};

// A library's edit: the name (0), the stored form (2, 3, 7), the lock state (5).
class CLibEditSetupperGen : public CLibEditSetupper {
public:
    using CLibEditSetupper::CLibEditSetupper;

protected:
    [[nodiscard]] bool PrepareData(std::int32_t editType) override;
};

// A scene memory edit: the library's, and the 18-byte scene information (8).
class CLibEditSceneSetupper : public CLibEditSetupperGen {
public:
    CLibEditSceneSetupper(std::int32_t entry, std::int32_t editType) noexcept : CLibEditSetupperGen(0, entry, editType) {}

protected:
    [[nodiscard]] bool PrepareData(std::int32_t editType) override;
};

// The split units of a ZIRA port (area 0x30, kind = port << 6 | model):
// 12 bytes per unit; only KP-9 lists.
class CZiraUnitListSetupper : public CLibSetupper {
public:
    static constexpr std::int32_t kModelKP9 = 5;

    CZiraUnitListSetupper(std::int32_t port, std::int32_t model) noexcept
        : CLibSetupper((port & 1) << 6 | (model & 0x3F), 0), m_port(port & 1), m_model(model)
    {
    }
    [[nodiscard]] bool Prepare() override;
    [[nodiscard]] std::int32_t GetUnitCount() const noexcept { return m_count; }
    [[nodiscard]] libmsg::Bytes MakeHeader(std::uint32_t packedLength) const override;

protected:
    [[nodiscard]] std::uint8_t Area() const override { return libmsg::kAreaUnitList; }

private:
    std::int32_t m_port;
    std::int32_t m_model;
    std::int32_t m_count = 0;
};

// A KP-9 library message to one unit (address: port, 0x10 | type, 0, 0); the
// format word is the data's first 16-bit word. The data is the unit's image
// part in the byte order the unit takes.
class CZKT09LibSetupper : public CLibSetupper {
public:
    CZKT09LibSetupper(std::int32_t port, std::int32_t unit, std::int32_t type, std::int32_t entry) noexcept
        : CLibSetupper(type, entry), m_port(port & 1), m_unit(unit)
    {
    }
    [[nodiscard]] std::uint8_t GetAddressByte(int i) const override;
    [[nodiscard]] bool Prepare() override;

protected:
    // The unit's image (null when the unit has none).
    [[nodiscard]] const std::uint8_t* UnitImage() const;
    // The content from the unit's image; false without one.
    [[nodiscard]] virtual bool ReadContent(const std::uint8_t* image, std::vector<std::uint8_t>& data) const = 0;

private:
    std::int32_t m_port;
    std::int32_t m_unit;
};

// One KP-9 type's setupper: (port, unit, entry).
template <std::int32_t Type>
class CZKT09LibSetupperOf : public CZKT09LibSetupper {
public:
    CZKT09LibSetupperOf(std::int32_t port, std::int32_t unit, std::int32_t entry) noexcept
        : CZKT09LibSetupper(port, unit, Type, entry)
    {
    }
};

// Type 0: the unit's current mix.
class CZKT09LibCurSceneSetupper : public CZKT09LibSetupperOf<0> {
public:
    using CZKT09LibSetupperOf::CZKT09LibSetupperOf;

protected:
    [[nodiscard]] bool ReadContent(const std::uint8_t* image, std::vector<std::uint8_t>& data) const override;
};

// Type 2: the unit's system settings.
class CZKT09LibSystemSetupper : public CZKT09LibSetupperOf<2> {
public:
    using CZKT09LibSetupperOf::CZKT09LibSetupperOf;

protected:
    [[nodiscard]] bool ReadContent(const std::uint8_t* image, std::vector<std::uint8_t>& data) const override;
};

// Type 3: a memory name (entry 0 the mix's name, 1-16 memory n), 16
// characters as the memory code gives them.
class CZKT09LibMemoryNameSetupper : public CZKT09LibSetupperOf<3> {
public:
    using CZKT09LibSetupperOf::CZKT09LibSetupperOf;
    // The name to send (16 characters; null: none, nothing is sent).
    void SetName(const char* name16) noexcept { m_name = name16; }
    [[nodiscard]] bool Prepare() override;

protected:
    [[nodiscard]] bool ReadContent(const std::uint8_t* image, std::vector<std::uint8_t>& data) const override;

private:
    const char* m_name = nullptr;
};

// Type 4: the unit's whole parameter image.
class CZKT09LibMixAndSystemSetupper : public CZKT09LibSetupperOf<4> {
public:
    using CZKT09LibSetupperOf::CZKT09LibSetupperOf;

protected:
    [[nodiscard]] bool ReadContent(const std::uint8_t* image, std::vector<std::uint8_t>& data) const override;
};

// Type 5: all memories (the mix part's size).
class CZKT09LibAllMemorySetupper : public CZKT09LibSetupperOf<5> {
public:
    using CZKT09LibSetupperOf::CZKT09LibSetupperOf;

protected:
    [[nodiscard]] bool ReadContent(const std::uint8_t* image, std::vector<std::uint8_t>& data) const override;
};

// An entry's information (area 0x24): its first eight bytes and its name
// chunk (id 0xFF). No message carries it yet.
class CLibInfoSetupperGen : public CLibSetupperGen {
public:
    using CLibSetupperGen::CLibSetupperGen;

protected:
    [[nodiscard]] bool TakeForm(std::vector<std::uint8_t> form, bool locked) override;
    [[nodiscard]] std::uint8_t Area() const override { return kAreaInfo; }
    // Whether a top-level chunk of this id belongs to the information.
    [[nodiscard]] virtual bool IsInfoChunk(std::uint8_t id) const { return id == 0xFF; }
    // How many such chunks are taken at most.
    [[nodiscard]] virtual int InfoChunks() const { return 1; }

private:
    static constexpr std::uint8_t kAreaInfo = 0x24;
};

// A scene's information: the first eight bytes and its first two chunks with
// an id of 0 or 255 (the information and the name).
class CLibInfoSceneSetupper : public CLibInfoSetupperGen {
public:
    explicit CLibInfoSceneSetupper(std::int32_t entry) noexcept : CLibInfoSetupperGen(0, entry) {}

protected:
    [[nodiscard]] bool IsInfoChunk(std::uint8_t id) const override { return id == 0 || id > 254; }
    [[nodiscard]] int InfoChunks() const override { return 2; }
};
