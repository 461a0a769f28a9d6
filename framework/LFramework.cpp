/*
 * Builds the periodical service on the given clock; the main-thread object is default-built after
 * it.
 */
#include "framework/LFramework.h"

LFrameworkServices::LFrameworkServices(platform::Clock& clock) : m_periodicalService(clock) {}

LFrameworkServices::~LFrameworkServices() = default;
