/*
 * Builds the shared stepper set once, as a function-local static, on the first call to
 * UIValueSteppers; only then are the frequency and level tables it wraps fetched. Members are
 * initialized in their declaration order. userLayer is default-constructed, and the remaining
 * members take a mode, a flag, or a table with its limits.
 */
#include "console/lcd/CUIValueStepperObjects.h"

#include "console/lcd/UILevelTables.h"
#include "console/params/FxValueTables.h"

namespace {

std::span<const short> Frequencies() noexcept
{
    return fx::FrequencyStepTable();
}

} // namespace

SUIValueSteppers::SUIValueSteppers()
    : normal0(0),
      normal1(1),
      normal2(2),
      freqLow(Frequencies(), 20, 1000),
      freq(Frequencies(), 20, 20000),
      freqHigh(Frequencies(), 1000, 20000),
      table30to96(Frequencies(), true, 30, 96),
      table0to124(Frequencies(), true, 0, 124),
      coarseLevel(ui::CoarseLevelTable(), true, 0, 42),
      coarseLevelTo0dB(ui::CoarseLevelTable(), true, 0, 32),
      fineLevel(ui::FineLevelTable(), true, 0, 127),
      fineLevelTo0dB(ui::FineLevelTable(), true, 0, 97),
      fineLevelTo6dB(ui::FineLevelTable(), true, 0, 115),
      gain(true),
      gainGeq(true),
      pan(true),
      table0to88(Frequencies(), true, 0, 88)
{
}

SUIValueSteppers& UIValueSteppers()
{
    static SUIValueSteppers steppers;
    return steppers;
}
