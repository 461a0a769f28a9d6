/*
 * Builds and tears down the screen toolkit. Both public constructors delegate to a private one: it
 * either borrows the caller's periodical service or creates and owns one, built with the arguments
 * true and false. The private constructor binds the task to the LCD group and the service, and
 * installs a hook that hands the task the LCD soft-key manager. It then makes the managers, the
 * mouse and the cursor-move evaluators current, and publishes the default lock and stepper through
 * file-local pointers that the getters read. The destructor undoes each registration it can, and
 * StartHMIToolkit wraps either constructor in a unique_ptr.
 */
#include "console/lcd/CHMIToolkit.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIStream.h"

namespace {

// Constant-initialised to null, so the getters return null before any toolkit exists and again
// after its destructor resets them.
constinit CHMICtrlLock* g_defaultLock = nullptr;
constinit CHMIValueStepper* g_defaultStepper = nullptr;

} // namespace

CHMICtrlLock* GetDefaultCtrlLock() noexcept
{
    return g_defaultLock;
}

CHMIValueStepper* GetDefaultValueStepper() noexcept
{
    return g_defaultStepper;
}

CHMIToolkit::CHMIToolkit(CHMIPeriodicalService& service, CHMIGraphDevice32& lcdDevice,
                         std::span<const std::uint32_t> lcdPalette, const CHMITextFont& font)
    : CHMIToolkit(nullptr, &service, lcdDevice, lcdPalette, font)
{
}

CHMIToolkit::CHMIToolkit(CHMIGraphDevice32& lcdDevice, std::span<const std::uint32_t> lcdPalette,
                         const CHMITextFont& font)
    : CHMIToolkit(std::make_unique<CHMIPeriodicalService>(true, false), nullptr, lcdDevice, lcdPalette, font)
{
}

// When shared is null, service binds to *m_ownService; this works only because m_ownService is
// declared before service and so is already filled. Each public constructor passes exactly one
// non-null service.
CHMIToolkit::CHMIToolkit(std::unique_ptr<CHMIPeriodicalService> own, CHMIPeriodicalService* shared,
                         CHMIGraphDevice32& lcdDevice, std::span<const std::uint32_t> lcdPalette,
                         const CHMITextFont& font)
    : m_ownService(std::move(own)), service(shared != nullptr ? *shared : *m_ownService),
      lcdGroup(lcdDevice, lcdPalette, font)
{
    task.Bind(&lcdGroup, &service);
    // The LCD soft keys take over when the task starts.
    task.Hooks().fkeyManager = [this] { return &lcdFKeyManager; };
    SetCurrentFKeyManager(&fkeyManager);
    SetCurrentKeyManager(&keyManager);
    SetCurrentLEDManager(&ledManager);
    SetCurrentHMIManager(&manager);
    SetCurrentMouse(&mouse);
    g_defaultLock = &defaultLock;
    g_defaultStepper = &defaultStepper;
    // The directional evaluators go in the order up, down, left, right, which differs from their
    // declaration order.
    SetCrsMoveEvaluators({&evaluator, {&evaluatorUp, &evaluatorDown, &evaluatorLeft, &evaluatorRight}});
    // The default commander was built last: it is the current one.
}

// The destructor body runs before any member is destroyed, so every registration is cleared while
// its object still exists.
CHMIToolkit::~CHMIToolkit()
{
    // The build context must not name objects that are going.
    HMIBuildContext() = SHMIBuildContext{};
    g_defaultLock = nullptr;
    g_defaultStepper = nullptr;
    SetCrsMoveEvaluators({});
    // Only the LCD group is cleared, so a different window group that has been made current stays
    // current.
    if (GetCurrentWindowGroup() == &lcdGroup) {
        SetCurrentWindowGroup(nullptr);
    }
}

std::unique_ptr<CHMIToolkit> StartHMIToolkit(CHMIPeriodicalService& service, CHMIGraphDevice32& lcdDevice,
                                             std::span<const std::uint32_t> lcdPalette, const CHMITextFont& font)
{
    return std::make_unique<CHMIToolkit>(service, lcdDevice, lcdPalette, font);
}

std::unique_ptr<CHMIToolkit> StartHMIToolkit(CHMIGraphDevice32& lcdDevice, std::span<const std::uint32_t> lcdPalette,
                                             const CHMITextFont& font)
{
    return std::make_unique<CHMIToolkit>(lcdDevice, lcdPalette, font);
}
