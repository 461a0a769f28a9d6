/*
 * Maps the 4-bit model code to its name texts and lets a server tell registered listeners of model
 * changes. Listeners join the server's list on construction and leave it on destruction, so the
 * list holds only living listeners.
 */
#include "app/devices/CModelInfo.h"

#include "console/params/CConsoleModel.h"
#include "console/runtime/CRtmTask.h"

#include <array>

namespace {

constexpr int kUiTask = 0;

} // namespace

void CModelInfo::SetModel(int code) noexcept
{
    // Only bits 12 to 15 change: word 0x2000 with code 0x13 keeps the low nibble 3 and becomes
    // 0x3000.
    m_word = (m_word & ~uint32_t{0xF000}) | (static_cast<uint32_t>(code & 0xF) << 12);
}

namespace {

struct SModelTexts {
    const char* name;
    const char* code;
    const char* kind;
};

// Codes 0 and 1; every other code is the KQ-52.
constexpr std::array<SModelTexts, 3> kModels = {{
    {"KQ-64", "ZKT64", "LIVE MIXING CONSOLE"},
    {"KQ-58", "ZKT58", "MIXING CONSOLE"},
    {"KQ-52", "ZKT52", "LIVE MIXING CONSOLE"},
}};

const SModelTexts& TextsOf(int model) noexcept
{
    // GetModel yields 0 to 15, and codes 2 to 15 all share the last entry.
    return kModels[static_cast<std::size_t>(model == 0 || model == 1 ? model : 2)];
}

} // namespace

const char* CModelInfo::GetModelName() const noexcept { return TextsOf(GetModel()).name; }

const char* CModelInfo::GetModelCode() const noexcept { return TextsOf(GetModel()).code; }

const char* CModelInfo::GetKindText() const noexcept { return TextsOf(GetModel()).kind; }

void CModelInfoServer::SetModel(int code, bool silent) noexcept
{
    CModelInfo::SetModel(code);
    if (!silent) {
        // Posted to the UI task, which runs it at once: the listeners hear it now.
        ViaTaskPacket<CModelInfoServer> packet(this, &CModelInfoServer::NotifyListeners);
        (void)RunForTask(FindRtmTask(kUiTask), packet);
    }
}

std::int32_t CModelInfoServer::NotifyListeners(ViaTaskParam*)
{
    m_listeners.ForEach([](CModelInfoListener& listener) { listener.OnModelChanged(); });
    return 0;
}

CModelInfoServer& CModelInfoServer::Global()
{
    // Built on the first call and bound by reference to the console model word, so reads and
    // writes go straight to that word.
    static CModelInfoServer server(CConsoleModel::Word());
    return server;
}

CModelInfoListener::CModelInfoListener() : CModelInfoListener(CModelInfoServer::Global()) {}

CModelInfoListener::CModelInfoListener(CModelInfoServer& server) : m_server(server)
{
    m_server.Listeners().Append(this);
}

CModelInfoListener::~CModelInfoListener()
{
    m_server.Listeners().Remove(this);
}
