/*
 * Root pane of the main window. It draws the panel backdrop images, builds the main window's
 * script under itself once its properties are read, and forwards keyboard and wheel input to the
 * emulator. It attaches as a listener to the window at construction and detaches on destruction.
 */
#include "app/panel/CPaneRoot.h"

#include "app/bridge/EmuBridge.h"
#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"
#include "framework/LKeyManager.h"
#include "framework/LPaneScript.h"

namespace {

constexpr int32_t kBackgroundT = 164;
constexpr int32_t kBackgroundC = 166;
constexpr int32_t kBackgroundL = 167;
constexpr int32_t kBackgroundR = 168;

// Only Shift and Control count as modifier keys here.
bool IsModifierKey(int32_t code) { return code == kLKeyShift || code == kLKeyControl; }

} // namespace

CPaneRoot::CPaneRoot(LWindow* window, const LRect& rect, std::span<const uint8_t> script)
    : LPaneRoot(window, rect), m_script(script)
{
    if (window) Attach(*window);
}

CPaneRoot::~CPaneRoot() { Detach(); }

void CPaneRoot::ReadProperties(LDataStreamPane& stream)
{
    LPaneRoot::ReadProperties(stream);
    // An empty script builds nothing; the build result is discarded.
    if (!m_script.empty()) (void)BuildSubPanes(this, m_script);
}

void CPaneRoot::OnDraw(LGraphPort& port)
{
    // The fill comes first, so areas without an image keep the panel colour.
    port.FillRect(GetLocalRect(), kPanelFill);
    LImageBank& images = LDrawServices::Get().Images();
    LImageData* left = images.Find(kBackgroundL);
    LImageData* top = images.Find(kBackgroundT);
    const LSize l = left ? left->GetImage().GetSize() : LSize{};
    const LSize t = top ? top->GetImage().GetSize() : LSize{};
    if (left) {
        const LPoint at{0, 0};
        left->DrawAt(port, nullptr, &at);
    }
    if (top) {
        const LPoint at{l.width, 0};
        top->DrawAt(port, nullptr, &at);
    }
    if (LImageData* right = images.Find(kBackgroundR)) {
        // The right image follows the left and top widths, e.g. 11 + 800 places it at x 811; a
        // missing image counts as width 0.
        const LPoint at{l.width + t.width, 0};
        right->DrawAt(port, nullptr, &at);
    }
    if (LImageData* centre = images.Find(kBackgroundC)) {
        // The centre image sits right of the left image with its bottom level with the left
        // image's bottom.
        const LPoint at{l.width, l.height - centre->GetImage().GetHeight()};
        centre->DrawAt(port, nullptr, &at);
    }
}

bool CPaneRoot::KeyDown(int32_t& code)
{
    // Only the low 16 bits form the key id; a Shift or Control change is reported before the key
    // is forwarded.
    const int32_t id = code & 0xFFFF;
    if (IsModifierKey(id)) OnModifiersChanged();
    // The quiet key's key down is consumed without reaching the console.
    if (id == kHostQuietKey) return true;
    EmuKeyDown(static_cast<uint16_t>(id));
    return true;
}

bool CPaneRoot::KeyUp(int32_t& code)
{
    const int32_t id = code & 0xFFFF;
    if (IsModifierKey(id)) OnModifiersChanged();
    EmuKeyUp(static_cast<uint16_t>(id));
    return true;
}

void CPaneRoot::OnModifiersChanged() { EmuModifiersChanged(); }

// The cast truncates toward zero, e.g. 2.7 gives 324 then 2, and -1.5 gives -180 then -1.
int32_t CPaneRoot::WheelSteps(double delta) { return static_cast<int32_t>(delta * 120) / 120; }

bool CPaneRoot::MouseWheel(uint32_t, double delta, LPoint point)
{
    // The position is not used by the console.
    (void)point;
    // The delta is passed scaled by 120 and truncated, e.g. 0.5 sends 60; every wheel event is
    // reported as handled.
    EmuMouseWheel(0, static_cast<int32_t>(delta * 120));
    return true;
}
