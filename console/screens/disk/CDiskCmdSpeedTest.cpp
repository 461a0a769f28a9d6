/*
 * Rates the current drive by writing a pattern-filled buffer to a test file once per pass, reading
 * the start of that file back once per pass, and then deleting it. Execute runs WritePasses and
 * then ReadPasses, and both share the path and m_buffer. The per-pass time vectors have one slot
 * per pass; the passes write them and Finish reads them, so Finish has to run after Execute. On
 * success, Finish turns each vector into a bytes-per-second figure, marks it OK or FAILED against
 * kThreshold, and shows both lines in a RESULT window built from SpeedTestResultLayout.
 */
#include "console/screens/disk/CDiskCmdSpeedTest.h"

#include "console/disk/CDiskFile.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CUIMsgWinRequest.h"

#include <array>
#include <cstdio>

namespace {

// Indexed by the division count from ScaleByteCount (0 to 4). Four divisions also read "GB".
constexpr std::array<const char*, 5> kUnits{"B", "KB", "MB", "GB", "GB"};
constexpr std::uint8_t kPattern = 0xA5;

// A failed transfer's code; a transfer that failed without one reads as a
// short write or read, which is a failure all the same.
std::int32_t FailureCode(const CDiskFile& file, std::int32_t fallback)
{
    const std::int32_t code = file.GetResult();
    return code != 0 ? code : fallback;
}

} // namespace

// Each later time is averaged with the running value, so later passes weigh more. Example: {100,
// 200, 300} gives 100, then 150, then 225; 0x60000 bytes * 1000 / 225 = 1747626 bytes/sec. An
// empty span or a zero average is treated as 1 ms. The 64-bit product keeps bytes * 1000 from
// overflowing 32 bits.
std::int32_t AverageSpeed(std::span<const std::int32_t> times, std::int32_t bytes)
{
    std::int32_t average = times.empty() ? 0 : times[0];
    for (std::size_t i = 1; i < times.size(); ++i) {
        average = (average + times[i]) / 2;
    }
    if (average == 0) {
        average = 1;
    }
    return static_cast<std::int32_t>(static_cast<std::int64_t>(bytes) * 1000 / average);
}

int ScaleByteCount(std::int32_t& value)
{
    int divisions = 0;
    // Integer division truncates toward zero. Example: 1747626 / 1024 = 1706, which is within
    // ±10239, so the loop stops after one division ("KB").
    while ((value < -10239 || value > 10239) && divisions < 4) {
        value /= 1024;
        ++divisions;
    }
    return divisions;
}

std::string FormatSpeedLine(const char* caption, std::int32_t speed, std::int32_t threshold)
{
    std::int32_t shown = speed;
    const int unit = ScaleByteCount(shown);
    // "Recording speed:" with FAILED and a four-digit figure needs 36 characters plus the
    // terminator. snprintf cuts off anything longer.
    std::array<char, 37> line{};
    (void)std::snprintf(line.data(), line.size(), "%s %s (%4d%s/sec)", caption, speed >= threshold ? "OK" : "FAILED",
                        static_cast<int>(shown), kUnits[static_cast<std::size_t>(unit)]);
    return line.data();
}

// A pass count of zero or less becomes 1, so each time vector has at least one slot.
CDiskCmdSpeedTest::CDiskCmdSpeedTest(std::int32_t passes)
    : m_passes(passes > 0 ? passes : 1), m_buffer(speed_test::kWriteSize, kPattern),
      m_writeTimes(static_cast<std::size_t>(m_passes), 0), m_readTimes(static_cast<std::size_t>(m_passes), 0)
{
}

std::int32_t CDiskCmdSpeedTest::WritePasses(CDiskPath& path, bool& keepFile)
{
    for (std::int32_t pass = 0; pass < m_passes; ++pass) {
        (void)path.Remove();
        CDiskFile file(path);
        const bool written = file.OpenWrite() && file.WriteAll(m_buffer.data(), speed_test::kWriteSize);
        const std::int32_t code = written ? 0 : file.GetResult();
        // Close runs before the result is acted on, so the file is closed on both the success and
        // failure paths.
        file.Close();
        if (!written) {
            // A failed write with no result code sets keepFile and returns 0. Execute then goes on
            // to the read passes.
            if (code == 0) {
                keepFile = true;
                return 0;
            }
            return code;
        }
        m_writeTimes[static_cast<std::size_t>(pass)] = 0;
    }
    return 0;
}

std::int32_t CDiskCmdSpeedTest::ReadPasses(CDiskPath& path)
{
    for (std::int32_t pass = 0; pass < m_passes; ++pass) {
        CDiskFile file(path);
        // Only kReadSize bytes are read, which is the start of the kWriteSize-byte file, into the
        // same buffer.
        const bool read = file.OpenRead() && file.ReadAll(m_buffer.data(), speed_test::kReadSize);
        const std::int32_t code = read ? 0 : FailureCode(file, CDiskCmdHandler::kResultReadError);
        file.Close();
        if (!read) {
            return code;
        }
        m_readTimes[static_cast<std::size_t>(pass)] = 0;
    }
    return 0;
}

std::int32_t CDiskCmdSpeedTest::Execute(std::intptr_t /*argument*/)
{
    CDiskPath path(GetCurrentDrive());
    (void)path.SetPath(speed_test::kFileName, true, 0);
    bool keepFile = false;
    // Every return after the write passes removes the test file first.
    if (const std::int32_t code = WritePasses(path, keepFile); code != 0) {
        (void)path.Remove();
        return code;
    }
    const std::int32_t result = ReadPasses(path);
    (void)path.Remove();
    return result;
}

void CDiskCmdSpeedTest::Finish(std::int32_t result)
{
    if (result == 0) {
        const std::string playing =
            FormatSpeedLine("Playing speed:  ", AverageSpeed(m_readTimes, speed_test::kReadSize), speed_test::kThreshold);
        const std::string recording = FormatSpeedLine(
            "Recording speed:", AverageSpeed(m_writeTimes, speed_test::kWriteSize), speed_test::kThreshold);
        CUIMsgWinRequest request;
        request.title = "RESULT";
        request.text1 = playing.c_str();
        request.text2 = recording.c_str();
        // The text pointers refer to the local strings, which live until Open returns.
        request.body1 = &SpeedTestResultLayout();
        (void)request.Open(nullptr);
    }
    // The base Finish runs whatever the result, after the window is opened.
    CDiskCmdHandler::Finish(result);
}

const CHMILayout& SpeedTestResultLayout()
{
    static CHMILayout layout;
    // The layout is built on first use only. Its frame has -1 width and height, and it has a
    // latched soft key 7 labelled CLOSE.
    if (layout.Bytes().empty()) {
        CHMILayoutBuilder b;
        b.Add<CLCDPaneFrameBlueB>(std::int16_t{0}, std::int16_t{0}, std::int16_t{-1}, std::int16_t{-1},
                                  static_cast<const SHMIDrawScript*>(nullptr));
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.Add<LatchFKeyCmdrCmd>();
        b.End();
        b.BuildInto(layout);
    }
    return layout;
}
