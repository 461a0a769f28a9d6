// The help topics as compiled in: their titles and the element stream of the
// topic tree, written one call per topic. The pages come from the page files,
// compiled in by the build in the same order as the titles.

#include "console/screens/help/CHelpTopics.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

namespace {

// The titles; the pages follow them in the text references, in the same order.
constexpr const char* kTitles[] = {
    "KQ-52 OVERVIEW",
    "QUICKSTART",
    "NAVIGATING THE KQ-52",
    "PATCHBAY",
    "PREAMP GAIN CONTROL",
    "EQ AND FILTER",
    "GATE",
    "COMPRESSOR",
    "PANNING CHANNELS",
    "AUX BUS SENDS FROM CHANNELS",
    "INSERT SENDS",
    "DCA GROUPS",
    "MUTE GROUPS",
    "LINKING CHANNELS",
    "CHANNEL COPY AND CHANNEL NAME",
    "LIBRARIES",
    "BUSES",
    "MATRIX",
    "EFFECTS",
    "METERS",
    "MONITOR AND SOLO",
    "TALKBACK AND OSCILLATOR",
    "SCENE MEMORY",
    "USB MEMORY RECORDER",
    "USER SETUP AND USER BUTTONS, FADERS AND PREFERENCES",
    "SYSTEM SETUP",
    "LCR LEFT CENTER RIGHT CHANNEL CONTROL",
    "KP-9 PERSONAL MIXER MANAGER",
};
constexpr std::size_t kPageBase = kHelpTopicCount;
static_assert(std::size(kTitles) == kPageBase);

// The only factory: a topic.
enum class EHelpNode : std::uint32_t { kTopic = 1 };

// Writes the topic stream: per topic its factory, title, page and value;
// a 0 word ends the list. A title missing from the text table stops the
// compilation.
template <std::size_t N>
class CHelpTopicBuilder {
public:
    constexpr CHelpTopicBuilder() { U32(0); } // the root's own (empty) name
    constexpr CHelpTopicBuilder& Topic(std::string_view title, std::uint16_t value)
    {
        const std::uint32_t ref = TextRef(title);
        U32(static_cast<std::uint32_t>(EHelpNode::kTopic));
        U32(ref);
        U32(ref + static_cast<std::uint32_t>(kPageBase));
        U8(static_cast<std::uint8_t>(value));
        U8(static_cast<std::uint8_t>(value >> 8));
        return *this;
    }
    constexpr CHelpTopicBuilder& Finish()
    {
        U32(0);
        return *this;
    }
    [[nodiscard]] constexpr const std::array<std::uint8_t, N>& Bytes() const noexcept { return m_bytes; }
    [[nodiscard]] constexpr std::size_t Size() const noexcept { return m_size; }

private:
    [[nodiscard]] static constexpr std::uint32_t TextRef(std::string_view title)
    {
        for (std::size_t i = 0; i < kPageBase; ++i) {
            if (std::string_view(kTitles[i]) == title) return static_cast<std::uint32_t>(i + 1);
        }
        return Fault();
    }
    constexpr void U32(std::uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8) U8(static_cast<std::uint8_t>(v >> shift));
    }
    constexpr void U8(std::uint8_t v)
    {
        if (m_size >= N) {
            (void)Fault();
            return;
        }
        m_bytes[m_size++] = v;
    }
    // Not constexpr: reached while building the stream, it stops the compilation.
    static std::uint32_t Fault() noexcept { return 0; }

    std::array<std::uint8_t, N> m_bytes{};
    std::size_t m_size = 0;
};

constexpr auto kBuilt = [] {
    CHelpTopicBuilder<512> b;
    b.Topic("KQ-52 OVERVIEW", 0xFFFF);
    b.Topic("QUICKSTART", 0xFFFF);
    b.Topic("NAVIGATING THE KQ-52", 0xFFFF);
    b.Topic("PATCHBAY", 0x0104);
    b.Topic("PREAMP GAIN CONTROL", 0xFFFF);
    b.Topic("EQ AND FILTER", 0x0182);
    b.Topic("GATE", 0x0180);
    b.Topic("COMPRESSOR", 0x0181);
    b.Topic("PANNING CHANNELS", 0xFFFF);
    b.Topic("AUX BUS SENDS FROM CHANNELS", 0x0183);
    b.Topic("INSERT SENDS", 0x0103);
    b.Topic("DCA GROUPS", 0x0105);
    b.Topic("MUTE GROUPS", 0x0106);
    b.Topic("LINKING CHANNELS", 0xFFFF);
    b.Topic("CHANNEL COPY AND CHANNEL NAME", 0xFFFF);
    b.Topic("LIBRARIES", 0xFFFF);
    b.Topic("BUSES", 0xFFFF);
    b.Topic("MATRIX", 0xFFFF);
    b.Topic("EFFECTS", 0x0102);
    b.Topic("METERS", 0x0100);
    b.Topic("MONITOR AND SOLO", 0x010C);
    b.Topic("TALKBACK AND OSCILLATOR", 0x010B);
    b.Topic("SCENE MEMORY", 0x0107);
    b.Topic("USB MEMORY RECORDER", 0x010A);
    b.Topic("USER SETUP AND USER BUTTONS, FADERS AND PREFERENCES", 0x0109);
    b.Topic("SYSTEM SETUP", 0x0108);
    b.Topic("LCR LEFT CENTER RIGHT CHANNEL CONTROL", 0xFFFF);
    b.Topic("KP-9 PERSONAL MIXER MANAGER", 0xFFFF);
    b.Finish();
    return b;
}();

constexpr auto kBytes = [] {
    std::array<std::uint8_t, kBuilt.Size()> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = kBuilt.Bytes()[i];
    return bytes;
}();

std::unique_ptr<CDataTree> MakeTopic() { return std::make_unique<CHelpDTreeContents>(); }

constexpr DataTreeFactory kFactories[] = {&MakeTopic};

// Titles, then pages: the references the stream uses.
std::array<const char*, 2 * kPageBase> AllTexts() noexcept
{
    std::array<const char*, 2 * kPageBase> texts{};
    const std::span<const char* const> pages = HelpPageTexts();
    for (std::size_t i = 0; i < kPageBase; ++i) {
        texts[i] = kTitles[i];
        texts[kPageBase + i] = i < pages.size() ? pages[i] : nullptr;
    }
    return texts;
}

} // namespace

std::span<const std::uint8_t> HelpTopicStream() noexcept { return kBytes; }

const SDataTreeRefs& HelpTopicRefs() noexcept
{
    static const std::array<const char*, 2 * kPageBase> texts = AllTexts();
    static const SDataTreeRefs refs{texts, kFactories};
    return refs;
}
