#pragma once

// Value visitors: what a library walk does with each element of a record.
// A walker (LibWalkers.h) hands every element with its own descriptor and
// its place in the record; the visitor reads or writes it. An element
// without a place is never handed on; a skip predicate leaves parameters
// alone.

#include "console/params/PrmRecordLayout.h"
#include "console/params/SPrmDesc.h"

#include <cstdint>
#include <span>
#include <vector>

class CSceneRW;

class CLibValueCtrl {
public:
    using SkipFn = bool (*)(int param);

    explicit CLibValueCtrl(SkipFn skip = nullptr) noexcept : m_skip(skip) {}
    virtual ~CLibValueCtrl() = default;
    CLibValueCtrl(const CLibValueCtrl&) = delete;
    CLibValueCtrl& operator=(const CLibValueCtrl&) = delete;

    // Leaves skipped parameters and elements without a place alone, else VisitValue.
    virtual void Visit(const SPrmDesc* desc, void* member, int param, int element);
    virtual void VisitValue(const SPrmDesc* desc, void* member, int param, int element) = 0;

    void SetSkip(SkipFn skip) noexcept { m_skip = skip; }

private:
    SkipFn m_skip;
};

// The descriptor default into the member; in big-endian form for records
// that are being read or written.
class CLibValueCtrlInit : public CLibValueCtrl {
public:
    explicit CLibValueCtrlInit(bool bigEndian = false) noexcept : m_bigEndian(bigEndian) {}
    void VisitValue(const SPrmDesc* desc, void* member, int param, int element) override;

private:
    bool m_bigEndian;
};

// Host order to big-endian and back: the same swap both ways.
class CLibValueCtrlConvEndian : public CLibValueCtrl {
public:
    void VisitValue(const SPrmDesc* desc, void* member, int param, int element) override;
};

// Capture: the target strip's current value of (parameter, element) into the member.
class CLibValueCtrlCh : public CLibValueCtrl {
public:
    CLibValueCtrlCh(CSceneRW& store, int kind, int index, SkipFn skip = nullptr) noexcept
        : CLibValueCtrl(skip), m_store(store), m_kind(kind), m_index(index)
    {
    }
    void VisitValue(const SPrmDesc* desc, void* member, int param, int element) override;

protected:
    [[nodiscard]] prm::Address Address(int param, int element) const noexcept;
    // True when the target strip has the parameter.
    [[nodiscard]] bool TargetHas(int param, int element) const;
    [[nodiscard]] CSceneRW& Store() const noexcept { return m_store; }

private:
    CSceneRW& m_store;
    int m_kind;
    int m_index;
};

// Apply: the member onto the target strip through the write with flags.
class CLibValueCtrlChWrite : public CLibValueCtrlCh {
public:
    static constexpr std::uint32_t kStripFlags = 13; // clamp, forward, ask the checkers

    CLibValueCtrlChWrite(CSceneRW& store, int kind, int index, std::uint32_t flags = kStripFlags,
                         SkipFn skip = nullptr) noexcept
        : CLibValueCtrlCh(store, kind, index, skip), m_flags(flags)
    {
    }
    void VisitValue(const SPrmDesc* desc, void* member, int param, int element) override;

private:
    std::uint32_t m_flags;
};

// Capture for output strips: what the bus lacks gets the generic default.
class CLibValueCtrlOutCh : public CLibValueCtrlCh {
public:
    using CLibValueCtrlCh::CLibValueCtrlCh;
    void VisitValue(const SPrmDesc* desc, void* member, int param, int element) override;
};

// Apply for output strips: only what the bus has is written.
class CLibValueCtrlOutChWrite : public CLibValueCtrlChWrite {
public:
    using CLibValueCtrlChWrite::CLibValueCtrlChWrite;
    void VisitValue(const SPrmDesc* desc, void* member, int param, int element) override;
};

// One element of a patch (block 3 input patch, block 12 output patch) at an index.
class CLibValueCtrlPatch : public CLibValueCtrl {
public:
    CLibValueCtrlPatch(CSceneRW& store, int block, int index) noexcept : m_store(store), m_block(block), m_index(index) {}
    void VisitValue(const SPrmDesc* desc, void* member, int param, int element) override;

protected:
    [[nodiscard]] prm::Address Address(int param) const noexcept;
    [[nodiscard]] CSceneRW& Store() const noexcept { return m_store; }

private:
    CSceneRW& m_store;
    int m_block;
    int m_index;
};

class CLibValueCtrlPatchWrite : public CLibValueCtrlPatch {
public:
    static constexpr std::uint32_t kPatchFlags = 15;

    using CLibValueCtrlPatch::CLibValueCtrlPatch;
    void VisitValue(const SPrmDesc* desc, void* member, int param, int element) override;
};

class CLibValueCtrlInPb : public CLibValueCtrlPatch {
public:
    CLibValueCtrlInPb(CSceneRW& store, int channel) noexcept : CLibValueCtrlPatch(store, prm::kBlockInPatch, channel) {}
};
class CLibValueCtrlInPbWrite : public CLibValueCtrlPatchWrite {
public:
    CLibValueCtrlInPbWrite(CSceneRW& store, int channel) noexcept
        : CLibValueCtrlPatchWrite(store, prm::kBlockInPatch, channel)
    {
    }
};
class CLibValueCtrlOutPb : public CLibValueCtrlPatch {
public:
    CLibValueCtrlOutPb(CSceneRW& store, int port) noexcept : CLibValueCtrlPatch(store, prm::kBlockOutPatch, port) {}
};
class CLibValueCtrlOutPbWrite : public CLibValueCtrlPatchWrite {
public:
    CLibValueCtrlOutPbWrite(CSceneRW& store, int port) noexcept
        : CLibValueCtrlPatchWrite(store, prm::kBlockOutPatch, port)
    {
    }
};

// Where a parameter element lies in an element image of its block: its own
// descriptor and its offset (-1: the block's images have no place for it).
struct SLibImagePlace {
    const SPrmDesc* own;
    int offset;
};
[[nodiscard]] SLibImagePlace LibImagePlace(int block, int param, int element);

// Copies between a record and an element image of the same family: from the
// image into the record (Read) or from the record into the image (Write).
// Only elements that both describe are copied; elements the image lacks get
// the record's descriptor default when reading.
class CLibValueCtrlImage : public CLibValueCtrl {
public:
    enum class EDirection { kRead, kWrite };

    CLibValueCtrlImage(std::span<std::uint8_t> image, int block, EDirection direction) noexcept
        : m_image(image), m_block(block), m_direction(direction)
    {
    }
    void VisitValue(const SPrmDesc* desc, void* member, int param, int element) override;

protected:
    void SetImage(std::span<std::uint8_t> image) noexcept { m_image = image; }

private:
    std::span<std::uint8_t> m_image;
    int m_block;
    EDirection m_direction;
};

// Capture of an effect or GEQ unit from its element of the current scene image.
class CLibValueCtrlFx : public CLibValueCtrlImage {
public:
    CLibValueCtrlFx(CSceneRW& store, int unit) noexcept;
};
class CLibValueCtrlGeq : public CLibValueCtrlImage {
public:
    CLibValueCtrlGeq(CSceneRW& store, int unit) noexcept;
};

// A fresh unit image filled from a record (its own bytes are zero until then).
class CLibValueCtrlFxWriteBuf : public CLibValueCtrlImage {
public:
    static constexpr int kImageSize = 284;
    CLibValueCtrlFxWriteBuf();
    [[nodiscard]] std::span<const std::uint8_t> GetImage() const noexcept { return m_buffer; }

private:
    std::vector<std::uint8_t> m_buffer;
};
class CLibValueCtrlGeqWriteBuf : public CLibValueCtrlImage {
public:
    static constexpr int kImageSize = 278;
    CLibValueCtrlGeqWriteBuf();
    [[nodiscard]] std::span<const std::uint8_t> GetImage() const noexcept { return m_buffer; }

private:
    std::vector<std::uint8_t> m_buffer;
};

// A channel record into a 210-byte channel image.
class CLibValueCtrlChBuf : public CLibValueCtrlImage {
public:
    explicit CLibValueCtrlChBuf(std::span<std::uint8_t> image) noexcept
        : CLibValueCtrlImage(image, prm::kBlockCh, EDirection::kWrite)
    {
    }
};

// A 164-byte output-channel record into a bus image (only what the bus has).
class CLibValueCtrlAuxBuf : public CLibValueCtrlImage {
public:
    explicit CLibValueCtrlAuxBuf(std::span<std::uint8_t> image) noexcept
        : CLibValueCtrlImage(image, prm::kBlockAux, EDirection::kWrite)
    {
    }
};
class CLibValueCtrlMainBuf : public CLibValueCtrlImage {
public:
    explicit CLibValueCtrlMainBuf(std::span<std::uint8_t> image) noexcept
        : CLibValueCtrlImage(image, prm::kBlockMain, EDirection::kWrite)
    {
    }
};
class CLibValueCtrlMtxBuf : public CLibValueCtrlImage {
public:
    explicit CLibValueCtrlMtxBuf(std::span<std::uint8_t> image) noexcept
        : CLibValueCtrlImage(image, prm::kBlockMtx, EDirection::kWrite)
    {
    }
};

// A 164-byte output-channel record from a bus image; what the bus lacks gets
// the generic default.
class CLibValueCtrlAux : public CLibValueCtrlImage {
public:
    explicit CLibValueCtrlAux(std::span<std::uint8_t> image) noexcept
        : CLibValueCtrlImage(image, prm::kBlockAux, EDirection::kRead)
    {
    }
};
class CLibValueCtrlMain : public CLibValueCtrlImage {
public:
    explicit CLibValueCtrlMain(std::span<std::uint8_t> image) noexcept
        : CLibValueCtrlImage(image, prm::kBlockMain, EDirection::kRead)
    {
    }
};
class CLibValueCtrlMtx : public CLibValueCtrlImage {
public:
    explicit CLibValueCtrlMtx(std::span<std::uint8_t> image) noexcept
        : CLibValueCtrlImage(image, prm::kBlockMtx, EDirection::kRead)
    {
    }
};
