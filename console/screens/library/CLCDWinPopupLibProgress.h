#pragma once

// The library progress popup: the progress window of a library command, in
// front of the message boxes; while it is open no key of key group 13 (the
// scene and library keys) gets through, every other key goes to the window
// as usual. Its stream is built once the progress windows' fonts exist and
// is the one the library commands run under while it lives.

#include "console/hmi/CHMIStream.h"
#include "console/lcd/CHMIPaneCmdInfo.h"

class CLCDWinPopupLibProgress : public CLCDProgressWindow {
public:
    static constexpr std::int32_t kLayer = 200;
    static constexpr int kBlockedKeyGroup = 13;

    explicit CLCDWinPopupLibProgress(CDataStream& stream) : CLCDProgressWindow(stream, kLayer) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    using CLCDProgressWindow::WriteRecord;

    bool OnKeyDown(std::int32_t key) override;
};

class CLibProgressLayout {
public:
    explicit CLibProgressLayout(const CCmdProgressLayouts& progress);
    ~CLibProgressLayout();
    CLibProgressLayout(const CLibProgressLayout&) = delete;
    CLibProgressLayout& operator=(const CLibProgressLayout&) = delete;

    [[nodiscard]] const CHMILayout& Get() const noexcept { return m_layout; }

private:
    CHMILayout m_layout;
};
