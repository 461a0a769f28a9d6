#pragma once

// The screen toolkit's singletons, built by one explicit start-up in
// component order and destroyed in reverse: the console periodical service
// (first, so that every periodical below can join it; it starts running when
// the HMI task starts), the LCD window group with the LCD soft-key manager,
// then the toolkit core: the HMI task, the default control lock and value
// stepper, the cursor-move evaluators, the F-key manager with the default
// commander, the key manager, the LED manager and blinker, the HMI manager
// and the mouse. Each replaceable one is made current.

#include "console/hmi/CHMICrsMoveEvaluator.h"
#include "console/hmi/CHMICtrlLock.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILEDManager.h"
#include "console/hmi/CHMIManager.h"
#include "console/hmi/CHMIMouse.h"
#include "console/hmi/CHMIValueStepper.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDWindow.h"
#include "console/runtime/CPeriodicalService.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class CHMIGraphDevice32;
class CHMITextFont;

class CHMIToolkit {
public:
    static constexpr int kLCDFKeyCount = 8;

    // The LCD group draws into `lcdDevice` with the palette and default font.
    // The toolkit's periodicals join `service`, which the HMI task starts and
    // ticks: the console runs one periodical service for everything.
    CHMIToolkit(CHMIPeriodicalService& service, CHMIGraphDevice32& lcdDevice, std::span<const std::uint32_t> lcdPalette,
                const CHMITextFont& font);
    // As above, over a periodical service of the toolkit's own.
    CHMIToolkit(CHMIGraphDevice32& lcdDevice, std::span<const std::uint32_t> lcdPalette, const CHMITextFont& font);
    CHMIToolkit(const CHMIToolkit&) = delete;
    CHMIToolkit& operator=(const CHMIToolkit&) = delete;
    ~CHMIToolkit();

private:
    CHMIToolkit(std::unique_ptr<CHMIPeriodicalService> own, CHMIPeriodicalService* shared,
                CHMIGraphDevice32& lcdDevice, std::span<const std::uint32_t> lcdPalette, const CHMITextFont& font);

    // Makes the service current before the periodicals are built, and puts
    // back the one that was current after they are gone.
    struct SServiceCurrent {
        explicit SServiceCurrent(CHMIPeriodicalService& service) noexcept : previous(CHMIPeriodicalService::GetCurrent())
        {
            CHMIPeriodicalService::SetCurrent(&service);
        }
        ~SServiceCurrent() { CHMIPeriodicalService::SetCurrent(previous); }
        SServiceCurrent(const SServiceCurrent&) = delete;
        SServiceCurrent& operator=(const SServiceCurrent&) = delete;
        CHMIPeriodicalService* previous;
    };

    std::unique_ptr<CHMIPeriodicalService> m_ownService;

public:
    CHMIPeriodicalService& service;

private:
    SServiceCurrent m_serviceCurrent{service};

public:
    // Built with the LCD components, before the core.
    CLCDWindowGroup lcdGroup;
    CLCDFKeyManager lcdFKeyManager;

    // The core, in construction order.
    CHMITask task;
    CHMICtrlLock defaultLock;
    CHMIValueStepper defaultStepper;
    CHMICrsMoveEvaluator evaluator;
    CHMICrsMoveEvalLeft evaluatorLeft;
    CHMICrsMoveEvalRight evaluatorRight;
    CHMICrsMoveEvalUp evaluatorUp;
    CHMICrsMoveEvalDown evaluatorDown;
    CHMIFKeyManager fkeyManager{0};
    CHMIFKeyCmdr defaultCommander;
    CHMIKeyManager keyManager;
    CHMILEDManager ledManager{0};
    CHMILEDBlinker ledBlinker;
    CHMIManager manager;
    CHMIMouseDummy mouse;
    std::array<CHMIMouseBtnStat, 3> mouseButtons{};
    CHMIMouseBtnRepeat mouseRepeat;
};

// The lock and stepper every control starts with (null outside the toolkit's life).
[[nodiscard]] CHMICtrlLock* GetDefaultCtrlLock() noexcept;
[[nodiscard]] CHMIValueStepper* GetDefaultValueStepper() noexcept;

// The toolkit's start-up; the caller (the console's start-up) owns the result.
[[nodiscard]] std::unique_ptr<CHMIToolkit> StartHMIToolkit(CHMIPeriodicalService& service,
                                                           CHMIGraphDevice32& lcdDevice,
                                                           std::span<const std::uint32_t> lcdPalette,
                                                           const CHMITextFont& font);
[[nodiscard]] std::unique_ptr<CHMIToolkit> StartHMIToolkit(CHMIGraphDevice32& lcdDevice,
                                                           std::span<const std::uint32_t> lcdPalette,
                                                           const CHMITextFont& font);
