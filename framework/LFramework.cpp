#include "framework/LFramework.h"

LFrameworkServices::LFrameworkServices(platform::Clock& clock) : mPeriodicalService(clock) {}

LFrameworkServices::~LFrameworkServices() = default;
