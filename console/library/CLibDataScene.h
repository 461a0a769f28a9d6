#pragma once

// A scene of the scene memory as library entry kind 0: the whole scene image
// with the scene's name and info. The image is stored block by block; every
// input channel in the channel layout and every bus in the output-channel
// layout (through the bus-image visitors), so a scene entry shares its strip
// chunks with the channel and output-channel libraries.

#include "console/library/CLibData.h"
#include "console/params/SMixScenePrm.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct SLibScenePrm {
    static constexpr int kImageSize = 14924;
    static constexpr int kNameOffset = 14924;
    static constexpr int kInfoOffset = 14940;
    static constexpr int kInfoSize = 18;
    std::array<std::uint8_t, 14960> bytes{};
};
static_assert(sizeof(SLibScenePrm) == 14960);

// The current scene's name and information, which a current-mix entry carries
// behind its image. The scene memory sits above the library and the link that
// send such entries: the start-up installs it here, and without it both stay
// blank.
class CLibCurSceneText {
public:
    static constexpr int kNameSize = SLibScenePrm::kInfoOffset - SLibScenePrm::kNameOffset;

    virtual ~CLibCurSceneText() = default;
    virtual void CopyCurSceneText(std::span<std::uint8_t, kNameSize> name,
                                  std::span<std::uint8_t, SLibScenePrm::kInfoSize> info) const = 0;
};
void SetLibCurSceneText(const CLibCurSceneText* text) noexcept;
[[nodiscard]] const CLibCurSceneText* GetLibCurSceneText() noexcept;

class CLibDataScene : public CLibDataGen<SLibScenePrm> {
public:
    using CLibDataGen::CLibDataGen;

    [[nodiscard]] int NameLength() const override { return kSceneNameLength; }
    [[nodiscard]] int ExtraSize() const override { return kSceneExtraSize; }
    // The stored info of entry n (host order) without decoding the image.
    [[nodiscard]] bool GetInfo(int n, std::span<std::uint8_t> out) override;
    // Stores entry n again with a new info, its date and its lock state.
    [[nodiscard]] bool SetInfo(int n, std::span<const std::uint8_t> info) override;

protected:
    // The image is converted once each way; the buses go through their
    // visitors while it is in host order.
    [[nodiscard]] int ReadBody(CDataStreamRW& stream, std::span<std::uint8_t> record) override;
    [[nodiscard]] bool WriteBody(CDataStreamRW& stream, std::span<std::uint8_t> work, const char* name,
                                 const std::uint8_t* extra) override;
    [[nodiscard]] bool HasSceneInfo() const override { return true; }
    [[nodiscard]] bool CaptureValues(std::span<std::uint8_t> record, int kind, int index) override;
    [[nodiscard]] bool ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                   const CLibRecallFilter* filter) override;
    [[nodiscard]] int ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record) override;
    [[nodiscard]] bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                   const std::uint8_t* extra) override;
    [[nodiscard]] bool ConvertByteOrder(std::span<std::uint8_t> record) override;

private:
    // Over a record and bus records in stored form.
    [[nodiscard]] int ReadSceneChunks(CDataStreamRW& stream, std::span<std::uint8_t> record,
                                      std::vector<std::uint8_t>& buses);
    [[nodiscard]] bool WriteSceneChunks(CDataStreamRW& stream, std::span<std::uint8_t> record,
                                        std::vector<std::uint8_t>& buses, const char* name, const std::uint8_t* extra);
};
