/*
 * Draws the analyser source label in its value box in one of three ways: a negative value shows
 * the box's own channel as "SELF", a source that maps to a channel shows that channel, and any
 * other source shows its fixed name. Every path also sets the box's channel mark without
 * notifying. A source without a channel clears the mark to none.
 */
#include "console/meter/AnalyzerSourceText.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/library/CLibDataCh.h"
#include "console/meter/CUIAnalyzerManager.h"
#include "console/params/CTargetCh.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

using namespace analyzer_text;

void DrawRight(CHMIGraphPort& port, int endX, const char* text)
{
    port.MoveTo(endX, kRow);
    port.DrawStringRight(text);
}

void DrawChannel(CHMIGraphPort& port, std::int16_t boxWidth, const CTargetCh& channel)
{
    const std::string kindName = channel.GetName();
    // The kind name is right-aligned to end at kKindEnd. The colon is then drawn starting at that
    // same x.
    DrawRight(port, kKindEnd, kindName.c_str());
    port.MoveTo(kKindEnd, kRow);
    port.DrawString(":");
    std::array<char, 8> name{};
    // The channel's own name is drawn only when ReadTargetChName succeeds.
    if (ReadTargetChName(channel.GetKind(), channel.GetIndex(), name)) {
        DrawRight(port, boxWidth - kRightMargin, name.data());
    }
}

void DrawSelf(CHMIGraphPort& port, std::int16_t boxWidth, CTargetCh& mark, const CTargetCh* self)
{
    // snprintf truncates a long channel name to fit the 32 bytes.
    std::array<char, 32> text{};
    if (self != nullptr && self->IsValid()) {
        (void)std::snprintf(text.data(), text.size(), "%s (%s)", "SELF", self->GetName().c_str());
        (void)mark.SetSilent(self->GetKind(), self->GetIndex());
    } else {
        (void)std::snprintf(text.data(), text.size(), "%s (NONE)", "SELF");
        (void)mark.SetSilent(CTargetCh::kNone, -1);
    }
    DrawRight(port, boxWidth - kRightMargin, text.data());
}

} // namespace

void DrawAnalyzerSource(CHMIGraphPort& port, std::int16_t boxWidth, std::int32_t value, CTargetCh& mark,
                        const CTargetCh* self)
{
    if (value < 0) {
        DrawSelf(port, boxWidth, mark, self);
        return;
    }
    int kind = CTargetCh::kNone;
    int index = -1;
    if (CUIAnalyzerManager::TargetOfSource(value, kind, index)) {
        (void)mark.SetSilent(kind, index);
        DrawChannel(port, boxWidth, CTargetCh(kind, index));
        return;
    }
    (void)mark.SetSilent(CTargetCh::kNone, -1);
    const char* name = CUIAnalyzerManager::SourceName(value);
    // An empty fixed name draws nothing; the mark has already been cleared.
    if (name[0] != '\0') {
        DrawRight(port, boxWidth - kRightMargin, name);
    }
}
