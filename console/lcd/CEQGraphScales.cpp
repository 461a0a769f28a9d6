/*
 * Builds four label scripts in the small font when constructed and registers the object as the
 * current scales. Destroying it restores the scales that were current before. The two axes get
 * fixed Hz ranges and no table; a graph pane sets their count later.
 */
#include "console/lcd/CEQGraphScales.h"

#include "console/lcd/CLCDDrawObjects.h"

#include <array>
#include <span>

namespace {

// The current scales. Nested instances chain through m_previous.
CEQGraphScales* g_scales = nullptr;

// A label at (x, y): a text, or a single sign or digit drawn as a character
// so that the numbers line up on their digits.
struct SLabel {
    std::int16_t x;
    std::int16_t y;
    const char* text;
};

// All labels sit on row 0; x are pixel offsets within the script.
constexpr std::array<SLabel, 10> kWideFreq{{{-1, 0, "20"},
                                           {79, 0, "50"},
                                           {137, 0, "100"},
                                           {196, 0, "200"},
                                           {276, 0, "500"},
                                           {340, 0, "1k"},
                                           {399, 0, "2k"},
                                           {479, 0, "5k"},
                                           {537, 0, "10k"},
                                           {596, 0, "20k"}}};

constexpr std::array<SLabel, 10> kNarrowFreq{{{-1, 0, "20"},
                                             {35, 0, "50"},
                                             {60, 0, "100"},
                                             {86, 0, "200"},
                                             {122, 0, "500"},
                                             {153, 0, "1k"},
                                             {179, 0, "2k"},
                                             {215, 0, "5k"},
                                             {241, 0, "10k"},
                                             {267, 0, "20k"}}};

// "+15", "+10", "-10" and "-15" are split into a sign and a number at x 6 so the digits line up.
// Rows step 20 pixels per 5 dB, with 0 dB at y 80.
constexpr std::array<SLabel, 13> kLevel20{{{-1, 0, "+20"},
                                          {-1, 20, "+"},
                                          {6, 20, "15"},
                                          {-1, 40, "+"},
                                          {6, 40, "10"},
                                          {-1, 60, "+5"},
                                          {5, 80, "0"},
                                          {0, 100, "-5"},
                                          {0, 120, "-"},
                                          {6, 120, "10"},
                                          {0, 140, "-"},
                                          {6, 140, "15"},
                                          {0, 160, "-20"}}};

// The same layout at 10 pixels per 10 dB, with 0 dB at y 20.
constexpr std::array<SLabel, 7> kLevel10{{{-1, 0, "+20"},
                                         {-1, 10, "+"},
                                         {6, 10, "10"},
                                         {5, 20, "0"},
                                         {0, 30, "-"},
                                         {6, 30, "10"},
                                         {0, 40, "-20"}}};

void Write(CHMIDrawScriptData& script, const CHMITextFont& font, std::span<const SLabel> labels)
{
    CHMIDrawScriptBuilder b;
    b.Font(&font);
    for (const SLabel& label : labels) {
        // Reading text[1] requires every label text to have at least one character.
        if (label.text[1] == '\0') {
            b.CharAt(label.x, label.y, static_cast<std::uint8_t>(label.text[0]));
        } else {
            b.TextAt(label.x, label.y, label.text);
        }
    }
    // The script is ended before it is built into its data.
    b.End();
    b.BuildInto(script);
}

} // namespace

CEQGraphScales* GetEQGraphScales() noexcept { return g_scales; }

// The previous scales are saved before this object replaces them.
CEQGraphScales::CEQGraphScales(const CLCDDrawObjects& objects) : m_previous(g_scales)
{
    // The scripts refer to this font, so the drawing objects must outlive the scales.
    const CHMITextFont& font = objects.fonts.font5x9pl;
    Write(m_wideFreq, font, kWideFreq);
    Write(m_narrowFreq, font, kNarrowFreq);
    Write(m_level20, font, kLevel20);
    Write(m_level10, font, kLevel10);
    // Registered only after all four scripts are built.
    g_scales = this;
}

CEQGraphScales::~CEQGraphScales()
{
    // If a newer scales object is current, it stays current.
    if (g_scales == this) {
        g_scales = m_previous;
    }
}
