#pragma once

#include <cstdint>
#include <string>

// Parameter access by id through a handle that a subclass resolves. The base
// resolves nothing.
class LPrmRW {
public:
    using Handle = intptr_t;

    virtual ~LPrmRW() = default;
    virtual int32_t Get(int32_t id);
    virtual int32_t GetDefault(int32_t id);
    virtual bool Set(int32_t id, int32_t value);
    virtual bool Reset(int32_t id);
    virtual bool GetRange(int32_t id, int32_t& min, int32_t& max);
    virtual bool GetText(int32_t id, std::string& text);
    virtual bool Resolve(int32_t id, Handle& handle);
    virtual int32_t GetRaw(Handle handle);
    virtual int32_t GetDefaultRaw(Handle handle);
    virtual bool SetRaw(Handle handle, int32_t value);
    virtual int32_t Clamp(Handle handle, int32_t value);
    virtual void GetRawRange(Handle handle, int32_t& min, int32_t& max);
    virtual void OnChanged(Handle handle, int32_t value);
    virtual bool FormatText(Handle handle, std::string& text);

    // The framework's parameter access (the base class).
    static LPrmRW& GetGlobal();
};
