/*
 * Turns the console model information into positioned texts and draws them: the constructor and
 * OnModelChanged copy the version, build number and model code into fields, Texts lays them out,
 * and DrawSelf erases the pane and draws each text left- or right-aligned.
 */
#include "console/screens/system/CLCDPaneVersionInfo.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"

namespace {

constexpr int kModelMargin = 20;

// Model code 1 gets the shorter kind text; every other code, including the default 2, gets the
// longer one.
const char* KindText(int model) { return model == 1 ? "MIXING CONSOLE" : "LIVE MIXING CONSOLE"; }

const char* ModelText(int model)
{
    switch (model) {
    case 0: return "KQ-64";
    case 1: return "KQ-58";
    // Any code other than 0 and 1 falls here.
    default: return "KQ-52";
    }
}

} // namespace

std::string FormatVersionWord(std::uint16_t word)
{
    std::string text;
    // Digits run from the highest nibble down: 0x0123 yields '0', '.', '1', '2', '3', so "0.123".
    for (int shift = 12; shift >= 0; shift -= 4) {
        text.push_back(static_cast<char>(0x30 + ((word >> shift) & 0xF)));
        if (shift == 12) {
            text.push_back('.');
        }
    }
    return text;
}

CLCDPaneVersionInfo::CLCDPaneVersionInfo(CDataStream& stream, CHMIPane* parent) : CHMIPaneRect(stream, parent)
{
    ReadModelInfo();
}

void CLCDPaneVersionInfo::ReadModelInfo()
{
    // Without model information the fields keep their values, which at first are the defaults.
    if (const CUIModelInfo* info = GetUIModelInfo(); info != nullptr) {
        m_systemVersion = static_cast<std::uint16_t>(info->GetVersionWord());
        // Only the low byte of the build number is kept: 0x1234 becomes 52.
        m_buildNumber = static_cast<std::uint16_t>(info->GetBuildNumber() & 0xFF);
        m_modelCode = info->GetModelCode();
    }
}

void CLCDPaneVersionInfo::OnModelChanged()
{
    ReadModelInfo();
    RequestRedraw();
}

std::vector<SVersionInfoText> CLCDPaneVersionInfo::Texts() const
{
    std::vector<SVersionInfoText> texts;
    texts.push_back({static_cast<std::int16_t>(m_modelCode == 1 ? 20 : 0), 0, KindText(m_modelCode)});
    texts.push_back({static_cast<std::int16_t>(Width() - kModelMargin), 0, ModelText(m_modelCode), true});
    texts.push_back({20, 20, "System Version:"});
    // A build number of 0 counts as none; with one, the version text starts at 134 instead of 150,
    // for example "1.500-52".
    if (m_buildNumber != 0) {
        texts.push_back({134, 20, FormatVersionWord(m_systemVersion) + "-" + std::to_string(m_buildNumber)});
    } else {
        texts.push_back({150, 20, FormatVersionWord(m_systemVersion)});
    }
    texts.push_back({20, 40, "Panel Version:"});
    texts.push_back({150, 40, FormatVersionWord(m_panelVersion)});
    texts.push_back({20, 60, "Lithium Battery:"});
    texts.push_back({150, 60, m_battery ? "OK" : "NG"});
    return texts;
}

void CLCDPaneVersionInfo::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    port.EraseRect(GetSizeRect());
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        port.SetFont(objects->fonts.font14pl);
    }
    for (const SVersionInfoText& line : Texts()) {
        port.MoveTo(line.x, line.y);
        if (line.right) {
            port.DrawStringRight(line.text.c_str());
        } else {
            port.DrawString(line.text.c_str());
        }
    }
}
