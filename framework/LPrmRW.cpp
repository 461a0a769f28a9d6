/*
 * Gives checked parameter access by id. Each public call first resolves the id to a handle and
 * returns 0 or false when that fails; otherwise it works through the raw hooks. In this base the
 * hooks resolve nothing, so every id-based call on it fails.
 */
#include "framework/LPrmRW.h"

int32_t LPrmRW::Get(int32_t id)
{
    Handle h = 0;
    return Resolve(id, h) ? GetRaw(h) : 0;
}

int32_t LPrmRW::GetDefault(int32_t id)
{
    Handle h = 0;
    // The stored default is clamped here, but Reset writes it unclamped.
    return Resolve(id, h) ? Clamp(h, GetDefaultRaw(h)) : 0;
}

bool LPrmRW::Set(int32_t id, int32_t value)
{
    Handle h = 0;
    if (!Resolve(id, h)) return false;
    const int32_t current = GetRaw(h);
    value = Clamp(h, value);
    if (value == current) return true;
    // True means only that the id resolved. OnChanged fires only when the clamped value differed
    // and the raw write succeeded. For example, with a range of 0 to 10 and a current value of 10,
    // Set(id, 15) clamps to 10 and stops at the equality check.
    if (!SetRaw(h, value)) return true;
    OnChanged(h, value);
    return true;
}

bool LPrmRW::Reset(int32_t id)
{
    Handle h = 0;
    if (!Resolve(id, h)) return false;
    const int32_t def = GetDefaultRaw(h);
    if (GetRaw(h) != def && SetRaw(h, def)) OnChanged(h, def);
    return true;
}

bool LPrmRW::GetRange(int32_t id, int32_t& min, int32_t& max)
{
    Handle h = 0;
    if (!Resolve(id, h)) return false;
    GetRawRange(h, min, max);
    return true;
}

bool LPrmRW::GetText(int32_t id, std::string& text)
{
    Handle h = 0;
    if (!Resolve(id, h)) return false;
    return FormatText(h, text);
}

bool LPrmRW::Resolve(int32_t, Handle&) { return false; }
int32_t LPrmRW::GetRaw(Handle) { return 0; }
int32_t LPrmRW::GetDefaultRaw(Handle) { return 0; }
bool LPrmRW::SetRaw(Handle, int32_t) { return false; }

int32_t LPrmRW::Clamp(Handle handle, int32_t value)
{
    int32_t min = 0, max = 0;
    GetRawRange(handle, min, max);
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

void LPrmRW::GetRawRange(Handle, int32_t& min, int32_t& max)
{
    min = 0;
    max = 0;
}

void LPrmRW::OnChanged(Handle, int32_t) {}

bool LPrmRW::FormatText(Handle, std::string& text)
{
    text.clear();
    return false;
}

LPrmRW& LPrmRW::GetGlobal()
{
    // Built on first use, lives to the end of the run.
    static LPrmRW global;
    return global;
}
