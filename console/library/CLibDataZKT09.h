#pragma once

// The KP-9 library: one personal mixer's 2,042-byte unit image (memory part
// 0-2009 with the name at 2-17, unit part 2010-2041). The images and their
// byte order belong to the personal-mixer store; this kind reaches them
// through CLibZKT09Images, which the personal-mixer manager provides. Without
// one nothing can be converted, captured or applied, and every such
// operation answers failure.

#include "console/library/CLibData.h"
#include "console/library/LibRecords.h"

class CLibZKT09Images {
public:
    static constexpr int kImageSize = 2042;
    static constexpr int kSectionCount = 4;

    virtual ~CLibZKT09Images() = default;
    // Copies unit (port 0 or 1, unit 0 to 127); false out of range.
    [[nodiscard]] virtual bool CopyUnitImage(int port, int unit, std::span<std::uint8_t> image) = 0;
    // Replaces the unit's image and tells the store.
    [[nodiscard]] virtual bool SetUnitImage(int port, int unit, std::span<const std::uint8_t> image) = 0;
    // Host order to big-endian and back, in place (the image operation's mode 2).
    virtual void ConvertByteOrder(std::span<std::uint8_t> image) = 0;
    // Recall section 0 to 3 from the source into the destination image.
    virtual void CopySection(int section, std::span<const std::uint8_t> source, std::span<std::uint8_t> destination) = 0;
};

class CLibDataZKT09 : public CLibDataGen<SLibZKT09Prm> {
public:
    explicit CLibDataZKT09(CLibDataInfo& info, CLibZKT09Images* images = nullptr) noexcept
        : CLibDataGen(info), m_images(images)
    {
    }

    void SetImages(CLibZKT09Images* images) noexcept { m_images = images; }
    // Entry n's name; "No Data" and false for an entry without one.
    bool GetStoreName(int n, std::span<char> buffer) override;

protected:
    // Chunk 0 (unit part) and chunk 1 (memory part); the name chunk is not
    // read, the name being part of the memory part.
    [[nodiscard]] int ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record) override;
    [[nodiscard]] bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                   const std::uint8_t* extra) override;
    [[nodiscard]] bool ConvertByteOrder(std::span<std::uint8_t> record) override;
    // kind: the ZIRA port, index: the unit.
    [[nodiscard]] bool CaptureValues(std::span<std::uint8_t> record, int port, int unit) override;
    [[nodiscard]] bool ApplyValues(std::span<const std::uint8_t> record, int port, int unit,
                                   const CLibRecallFilter* filter) override;

private:
    CLibZKT09Images* m_images;
};
