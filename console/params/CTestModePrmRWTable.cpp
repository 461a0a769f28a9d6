#include "console/params/CTestModePrmRW.h"

namespace {

constexpr STestPrmDesc Row(std::int32_t mn, std::int32_t mx, std::int32_t def, std::int16_t type, std::int16_t count,
                           std::int16_t offset, std::int16_t stride)
{
    return STestPrmDesc{SPrmDesc{mn, mx, def, type, count}, 1, offset, stride};
}

// Parameters 38 to 60 in order. 38 and 39 hold bytes of 0 to 255 and 59, 60
// words of 0 to 65535: unsigned storage, so that the whole range reads back.
constexpr std::array<STestPrmDesc, 23> kTestDescs = {{
    Row(0, 255, 255, kPrmTypeU8, 6, 0, 1),
    Row(0, 255, 255, kPrmTypeU8, 6, 6, 1),
    Row(0, 1, 0, kPrmTypeS8, 1, 12, 0),
    Row(0, 2, 0, kPrmTypeS8, 1, 13, 0),
    Row(0, 7, 2, kPrmTypeS8, 1, 14, 0),
    Row(0, 6, 1, kPrmTypeS8, 1, 15, 0),
    Row(0, 1, 0, kPrmTypeS8, 1, 16, 0),
    Row(0, 2, 0, kPrmTypeS8, 1, 17, 0),
    Row(0, 2, 0, kPrmTypeS8, 1, 18, 0),
    Row(0, 2, 0, kPrmTypeS8, 1, 19, 0),
    Row(0, 2, 0, kPrmTypeS8, 1, 20, 0),
    Row(0, 7, 2, kPrmTypeS8, 1, 21, 0),
    Row(0, 11, 11, kPrmTypeS8, 1, 22, 0),
    Row(0, 187, 0, kPrmTypeS16, 1, 23, 0),
    Row(10, 1000, 280, kPrmTypeS16, 1, 25, 0),
    Row(-32768, 100, -32768, kPrmTypeS16, 24, 27, 2),
    Row(0, 255, 0, kPrmTypeS16, 24, 75, 2),
    Row(0, 34, 0, kPrmTypeS8, 1, 123, 0),
    Row(0, 127, 0, kPrmTypeS8, 2, 124, 2),
    Row(0, 4, 0, kPrmTypeS8, 1, 128, 0),
    Row(0, 7, 2, kPrmTypeS8, 1, 129, 0),
    Row(0, 65535, 0, kPrmTypeU16, 1, 130, 0),
    Row(0, 65535, 0, kPrmTypeU16, 1, 132, 0),
}};
static_assert(kTestDescs.size() == CTestModePrmRW::kLastParam - CTestModePrmRW::kFirstParam + 1);
static_assert(134 == CTestModePrmRW::kImageSize);

} // namespace

std::span<const STestPrmDesc> CTestModePrmRW::Descriptors() noexcept { return kTestDescs; }
