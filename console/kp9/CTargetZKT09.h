#pragma once

// The selected KP-9 unit: a unit reference (port, unit id, and within the
// unit a selected source and group), the global server that tells its
// listeners about selection changes, and the listeners of unit indicators.

#include "console/params/SPrmDesc.h"
#include "console/runtime/CObjList.h"

#include <cstdint>

class CTargetZKT09 {
public:
    static constexpr int kNone = -1;

    CTargetZKT09() noexcept = default;
    CTargetZKT09(const CTargetZKT09&) = delete;
    CTargetZKT09& operator=(const CTargetZKT09&) = delete;
    virtual ~CTargetZKT09() = default;

    // The port must be 0 or 1; a unit that is not negative is then set too.
    virtual bool SetPortAndUnit(int port, int unit);
    // True only for 0-127 and a change.
    virtual bool SetUnit(int unit);
    virtual bool SetSource(int source);
    virtual bool SetGroup(int group);
    void CopyFrom(const CTargetZKT09& other) noexcept;

    [[nodiscard]] int GetPort() const noexcept { return m_port; }
    [[nodiscard]] int GetUnit() const noexcept { return m_unit; }
    [[nodiscard]] int GetSource() const noexcept { return m_source == 255 ? kNone : m_source; }
    [[nodiscard]] int GetGroup() const noexcept { return m_group == 255 ? kNone : m_group; }

    [[nodiscard]] prm::Address MakeSourcePrmAddress(int source, int parameter, int sub) const noexcept;
    [[nodiscard]] prm::Address MakeGroupPrmAddress(int group, int parameter, int sub) const noexcept;
    [[nodiscard]] prm::Address MakeSourceAssignAddress(int source, int parameter, int sub) const noexcept;
    [[nodiscard]] prm::Address MakeUnitPrmAddress(int parameter, int sub) const noexcept;
    // The group's six name characters, terminated, trailing blanks removed (the first kept); out holds 7.
    void GetGroupName(int group, char* out) const;
    // Unit command 4 with the value.
    void SendIndicator(std::int32_t value) const;

protected:
    [[nodiscard]] prm::Address UnitBits() const noexcept;

private:
    std::int16_t m_unit = kNone;
    std::int8_t m_port = kNone;
    std::uint8_t m_source = 255;
    std::uint8_t m_group = 255;
};

class CTargetZKT09Server;

class CTargetZKT09Listener : public CObjLinker<CTargetZKT09Listener> {
public:
    // Links itself into the server's list (none for null).
    explicit CTargetZKT09Listener(CTargetZKT09Server* server) noexcept;
    CTargetZKT09Listener(const CTargetZKT09Listener&) = delete;
    CTargetZKT09Listener& operator=(const CTargetZKT09Listener&) = delete;
    virtual ~CTargetZKT09Listener();

    virtual void OnTargetChanged() {}
    virtual void OnGroupChanged() {}
    virtual void OnSourceChanged() {}

    [[nodiscard]] CTargetZKT09Server* GetServer() const noexcept { return m_server; }

private:
    CTargetZKT09Server* m_server;
};

class CZKT09IndicatorListener : public CObjLinker<CZKT09IndicatorListener> {
public:
    explicit CZKT09IndicatorListener(CTargetZKT09Server* server) noexcept;
    CZKT09IndicatorListener(const CZKT09IndicatorListener&) = delete;
    CZKT09IndicatorListener& operator=(const CZKT09IndicatorListener&) = delete;
    virtual ~CZKT09IndicatorListener();

    virtual void OnIndicator(int /*port*/, int /*unit*/, std::int32_t /*value*/) {}

private:
    CTargetZKT09Server* m_server;
};

class CTargetZKT09Server : public CTargetZKT09 {
public:
    // Port B, no unit, no source, no group.
    CTargetZKT09Server() noexcept;
    ~CTargetZKT09Server() override;

    // Listeners hear every call that names a valid port, also without a change.
    bool SetPortAndUnit(int port, int unit) override;
    bool SetUnit(int unit) override;
    bool SetSource(int source) override;
    bool SetGroup(int group) override;
    // An indicator value from the console, to every indicator listener.
    void PostIndicator(int port, int unit, std::int32_t value);

    [[nodiscard]] CObjAnchor<CTargetZKT09Listener>& Listeners() noexcept { return m_listeners; }
    [[nodiscard]] CObjAnchor<CZKT09IndicatorListener>& IndicatorListeners() noexcept { return m_indicators; }

private:
    void NotifyTarget();

    CObjAnchor<CTargetZKT09Listener> m_listeners;
    CObjAnchor<CZKT09IndicatorListener> m_indicators;
};
