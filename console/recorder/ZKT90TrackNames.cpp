/*
 * Builds six-character recorder track names from the current scene's patching.
 * BuildRecorderTrackNames reads the source groups of units 2 and 3. For each track it passes the
 * source to SourceName, which maps it either to a console input port named by
 * FormatConsoleInputName or, through the output patch, to an output source named by
 * OutputSourceName. OutputSourceName falls back to the monitor port names and then to the namer
 * set with SetTrackPortNamer; a track still unnamed becomes Trnn.
 */
#include "console/recorder/ZKT90TrackNames.h"

#include "console/library/CLibDataCh.h"
#include "console/library/LibTarget.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSceneRW.h"
#include "console/params/CTargetCh.h"
#include "console/recorder/CZKT90PrmRW.h"
#include "console/surface/CPrmListenerZKT90.h"

#include <array>
#include <cstdio>

namespace {

constexpr int kInputChannels = 32;
constexpr int kPortsPerGroup = 40;
constexpr int kNameLength = 6;
constexpr prm::Address kInputPatch = 0x03000000;
constexpr prm::Address kOutputPatch = 0x0C000000;

TrackPortNamer g_portNamer = nullptr;

[[nodiscard]] std::int32_t SceneGet(prm::Address address)
{
    CSceneRW* scene = lib::CurrentSceneStore();
    // -1 without a scene, so no patch lookup matches a port.
    return scene != nullptr ? scene->Get(address) : -1;
}

[[nodiscard]] std::string Format(const char* format, const char* word, int number)
{
    // snprintf cuts the text at 15 characters.
    std::array<char, 16> text{};
    (void)std::snprintf(text.data(), text.size(), format, word, number);
    return text.data();
}

[[nodiscard]] std::string Format(const char* word, const char* side)
{
    std::array<char, 16> text{};
    (void)std::snprintf(text.data(), text.size(), "%s %s", word, side);
    return text.data();
}

// The name of output source l.
[[nodiscard]] std::string OutputSourceName(int l)
{
    const char* side = (l % 2) == 0 ? "L" : "R";
    // Even codes are L and odd codes are R, and each FX takes two codes: 56 and 57 are FX1, 62 and
    // 63 are FX4.
    if (l >= 56 && l <= 63) {
        std::array<char, 16> text{};
        (void)std::snprintf(text.data(), text.size(), "%s%d %s", "FX", (l - 56) / 2 + 1, side);
        return text.data();
    }
    if (l == 64 || l == 65) {
        return Format("PLAY", side);
    }
    if (l == 66 || l == 67) {
        return Format("USB", side);
    }
    if (l >= 68 && l <= 159) {
        return FormatConsoleInputName(l - 68);
    }
    if (const char* fixed = GetMonitorPortName(l)) {
        return fixed;
    }
    std::array<char, 16> text{};
    // Only 8 characters are kept, and the terminator is forced in case the namer fills the buffer.
    if (g_portNamer != nullptr && g_portNamer(l, text.data(), 9)) {
        text[8] = '\0';
        return text.data();
    }
    return {};
}

// The name of the track's source, empty when nothing names it.
[[nodiscard]] std::string SourceName(int source, std::int32_t g2, std::int32_t g3)
{
    if (source < 0) {
        return {};
    }
    const int group = source / kPortsPerGroup;
    const int r = source % kPortsPerGroup;
    if (group == g2 || group == g3) {
        // g2 is tested first, so when g2 equals g3 the source counts as g2's. For example, source
        // 85 with g2 = 2 gives v = 5, which is looked up in the output patch.
        const int v = group == g2 ? r : kPortsPerGroup + r;
        if (v >= 8 && v <= 23) {
            return FormatConsoleInputName(v - 8);
        }
        if (v >= 24 && v <= 31) {
            // v 24-31 maps to input ports 40-47.
            return FormatConsoleInputName(v + 16);
        }
        if (v >= 32 && v <= 39) {
            return {};
        }
        const std::int32_t l = SceneGet(kOutputPatch | static_cast<prm::Address>(v) << 16);
        return l >= 0 ? OutputSourceName(l) : std::string{};
    }
    // Two groups past a source group, r is a console input port directly. For example, g2 = 1 and
    // source 130 give port 10.
    if (g2 >= 0 && group == g2 + 2) {
        return FormatConsoleInputName(r);
    }
    if (g3 >= 0 && group == g3 + 2) {
        return FormatConsoleInputName(kPortsPerGroup + r);
    }
    return {};
}

} // namespace

std::string FormatConsoleInputName(int port)
{
    for (int ch = 0; ch < kInputChannels; ++ch) {
        // Channels are scanned in order. A patched channel whose name cannot be read is passed
        // over for the next one.
        if (SceneGet(kInputPatch | static_cast<prm::Address>(ch) << 16) != port) {
            continue;
        }
        std::array<char, kNameLength + 2> name{};
        if (ReadTargetChName(CTargetCh::kCh, ch, name)) {
            return std::string(name.data()).substr(0, kNameLength);
        }
    }
    std::string text;
    if (port >= 0 && port <= 39) {
        // %2d pads one-digit numbers, so port 0 becomes "A IN 1", still 6 characters.
        text = Format("%s IN%2d", "A", port + 1);
    } else if (port >= 40 && port <= 79) {
        text = Format("%s IN%2d", "B", port - 39);
    } else if (port >= 80 && port <= 91) {
        text = Format("%s IN%2d", "C", port - 79);
    }
    return text.substr(0, kNameLength);
}

void SetTrackPortNamer(TrackPortNamer namer) noexcept { g_portNamer = namer; }

void BuildRecorderTrackNames(int unit)
{
    // Any other store type leaves the names unwritten.
    auto* store = dynamic_cast<CEveryZKT90PrmRW*>(&GetZKT90PrmRW());
    if (store == nullptr) {
        return;
    }
    const std::int32_t g2 = store->Get(zkt90::UnitAddress(2, zkt90::kSourceGroup));
    const std::int32_t g3 = store->Get(zkt90::UnitAddress(3, zkt90::kSourceGroup));
    if (g2 < 0 && g3 < 0) {
        return;
    }
    for (int t = 0; t < zkt90::kTrackCount; ++t) {
        const prm::Address track = zkt90::UnitAddress(unit, static_cast<prm::Address>(t) << 16);
        std::string name = SourceName(store->Get(track | zkt90::kTrackSource), g2, g3);
        if (name.empty()) {
            std::array<char, 8> text{};
            (void)std::snprintf(text.data(), text.size(), "Tr%02d", t + 1);
            name = text.data();
        }
        // Names shorter than 6 characters, such as "Tr01", are padded with spaces, so the whole
        // field is overwritten. The step of 256 moves one element per character.
        name.resize(kNameLength, ' ');
        (void)WritePrmString(*store, track | zkt90::kTrackName, 256, name.c_str(), kNameLength);
    }
}
