/*
 * Implements the non-virtual helpers of the window-system seam. They cover rectangle intersection,
 * which control kinds take actions, turning message text and flag bits into a MessageBoxSpec, and
 * appending a save extension. It also keeps the installed WindowSystem that Windows() answers,
 * falling back to a function-local headless one until something is installed.
 */
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cctype>

#include "platform/HeadlessWindowSystem.h"

namespace platform {

IntRect IntRect::Intersect(const IntRect& other) const
{
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int right = std::min(Right(), other.Right());
    const int bottom = std::min(Bottom(), other.Bottom());
    // Rectangles that do not overlap, or only touch, give a zero-size rectangle at the overlap's
    // corner: {0,0,10,10} with {10,0,5,5} gives left 10, right 10, so {10,0,0,0}.
    if (right <= left || bottom <= top) {
        return IntRect { left, top, 0, 0 };
    }
    return IntRect { left, top, right - left, bottom - top };
}

bool IsActionControl(ControlKind kind)
{
    switch (kind) {
    case ControlKind::kProgressBar:
    case ControlKind::kTabView:
    case ControlKind::kTabPage:
        return false;
    default:
        return true;
    }
}

namespace {

// These results are what RunMessageBox answers for the button pressed.
constexpr MessageBoxButton kOk { "OK", 1 };
constexpr MessageBoxButton kCancel { "Cancel", 2 };
constexpr MessageBoxButton kYes { "Yes", 6 };
constexpr MessageBoxButton kNo { "No", 7 };

std::vector<MessageBoxButton> ButtonsFor(std::uint32_t set)
{
    // Any other set, 0 included, gets a single OK button.
    switch (set) {
    case 1:
        return { kOk, kCancel };
    case 3:
        return { kYes, kNo, kCancel };
    case 4:
        return { kYes, kNo };
    default:
        return { kOk };
    }
}

} // namespace

MessageBoxSpec DescribeMessageBox(std::string_view text, std::uint32_t flags, std::string_view title)
{
    MessageBoxSpec box;
    // Only the first blank line splits: "A\n\nB\n\nC" gives message "A" and informative "B\n\nC".
    const auto split = text.find("\n\n");
    if (split == std::string_view::npos) {
        box.message = std::string(text);
    } else {
        box.message = std::string(text.substr(0, split));
        box.informative = std::string(text.substr(split + 2));
    }
    box.title = std::string(title);
    // The low four bits pick the buttons and the next four the icon: flags 0x24 give Yes and No, a
    // question icon and the informational style.
    box.buttons = ButtonsFor(flags & 0x0Fu);
    const std::uint32_t icon = flags & 0xF0u;
    // Only the error and warning icons make the box critical.
    box.style = (icon == 0x10u || icon == 0x30u) ? AlertStyle::kCritical : AlertStyle::kInformational;
    switch (icon) {
    case 0x10u:
        box.icon = AlertIcon::kError;
        break;
    case 0x20u:
        box.icon = AlertIcon::kQuestion;
        break;
    case 0x30u:
        box.icon = AlertIcon::kWarning;
        break;
    default:
        box.icon = AlertIcon::kInformation;
        break;
    }
    return box;
}

std::string WithExtension(std::string_view path, std::string_view extension)
{
    std::string result(path);
    if (extension.empty()) {
        return result;
    }
    const std::string suffix = "." + std::string(extension);
    const auto slash = result.rfind('/');
    const std::size_t nameLength = slash == std::string::npos ? result.size() : result.size() - slash - 1;
    // The name after the last slash must be longer than the suffix to be checked: "show.Q5PJ" (9)
    // against ".q5pj" (5) matches and is kept as given.
    if (nameLength > suffix.size()) {
        // "show.Q5PJ" already has the extension: compare without case.
        const auto tail = std::string_view(result).substr(result.size() - suffix.size());
        const bool same = std::equal(tail.begin(), tail.end(), suffix.begin(), suffix.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
        if (same) {
            return result;
        }
    }
    return result + suffix;
}

namespace {

// Not owned: InstallWindowSystem only stores the pointer, so the caller keeps the system alive,
// and installing nullptr brings back the headless fallback.
WindowSystem* g_installed = nullptr;

} // namespace

WindowSystem& Windows()
{
    if (g_installed != nullptr) {
        return *g_installed;
    }
    // Nothing installed yet (tools, early start-up): windows exist only in memory.
    static HeadlessWindowSystem fallback;
    // The fallback is made on the first call without an installed system and lives until the
    // program ends.
    return fallback;
}

void InstallWindowSystem(WindowSystem* system) { g_installed = system; }

} // namespace platform
