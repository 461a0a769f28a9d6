// An NB-70M configuration file as the drive may hold it: any bytes through
// the reader, once over a stream that knows its end and once over one that
// does not (as the drive's file stream). A read that succeeds must write
// back the image it read: the written file reads again to the same image,
// and writing that image gives the same file.

#include "console/files/CDataZKT70Cfg.h"
#include "console/runtime/CDataStreamBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Image = std::array<std::uint8_t, zkt70cfg::kImageSize>;

// A stream that does not know how many bytes follow, as a file on the drive.
class UnsizedStream : public CDataStreamBuffer {
public:
    using CDataStreamBuffer::CDataStreamBuffer;
    [[nodiscard]] std::int64_t GetRemaining() override { return -1; }
};

std::vector<std::uint8_t> Write(const Image& image)
{
    CDataStreamBuffer stream;
    CDataWriteZKT70Cfg writer(stream, image);
    if (!stream.BeginWrite() || writer.Execute() != 0) {
        std::abort(); // an image that was read does not save
    }
    return {stream.GetData(), stream.GetData() + stream.GetLength()};
}

std::int32_t Read(std::vector<std::uint8_t> bytes, Image& image, bool sized)
{
    const auto size = static_cast<std::uint32_t>(bytes.size());
    if (sized) {
        CDataStreamBuffer stream(bytes.data(), size);
        return CDataReadZKT70Cfg(stream, image).Execute();
    }
    UnsizedStream stream(bytes.data(), size);
    return CDataReadZKT70Cfg(stream, image).Execute();
}

void CheckRoundTrip(const Image& read)
{
    const std::vector<std::uint8_t> file = Write(read);
    Image again = read;
    if (Read(file, again, true) != 0 || again != read) {
        std::abort(); // the written file does not read back to the image
    }
    if (Write(again) != file) {
        std::abort(); // the image saves differently the second time
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> input(data, data + size);
    for (const bool sized : {true, false}) {
        // The image the unit had: what the file does not carry stays.
        Image image{};
        for (std::size_t i = 0; i < image.size(); ++i) {
            image[i] = static_cast<std::uint8_t>(i % 41); // patches in range
        }
        if (Read(input, image, sized) == 0) {
            CheckRoundTrip(image);
        }
    }
    return 0;
}
