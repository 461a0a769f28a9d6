#pragma once

// The panes around the USB-memory file lists: the scroll frame with its
// column header, the path pane, the drive information pane with its media
// query, the entry icons and the popups that close when a medium is mounted.

#include "console/disk/CDiskHost.h"
#include "console/disk/CDriveInfo.h"
#include "console/disk/CFileInfo.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CCmdHandler.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDWindowPopup.h"

#include <cstdint>

class CLCDPaneDriveInfo;

// The list frame: the list area below a header band that a script names.
class CLCDPaneScrollFrameFL : public CLCDPaneScrollFrameTS {
public:
    static constexpr std::int16_t kListTop = 47;
    static constexpr std::int16_t kHeaderBottom = 41;

    CLCDPaneScrollFrameFL(CDataStream& stream, CHMIPane* parent) : CLCDPaneScrollFrameTS(stream, parent) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneScrollFrameFL>(stream, parent);
    }

    [[nodiscard]] SRect16 GetLocalRect() const override;
    void DrawSelf(CHMIGraphPort& port) override;
    void DrawHeader(CHMIGraphPort& port);
    void EraseHeader(CHMIGraphPort& port);
    [[nodiscard]] SRect16 GetHeaderRect() const;
};

// "PATH:" and the listed folder below the drive root.
class CLCDPaneDiskPath : public CHMIPaneRect {
public:
    static constexpr std::int16_t kId = static_cast<std::int16_t>(0xFF0B);

    CLCDPaneDiskPath(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneDiskPath>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    void SetFolder(const CPath* folder) noexcept { m_folder = folder; }
    [[nodiscard]] std::string GetText() const;

private:
    const CPath* m_folder = nullptr;
};

// Asks the drive for its medium; stays with its pane between runs.
class CCmdMediaInfo : public CCmdHandler {
public:
    explicit CCmdMediaInfo(CLCDPaneDriveInfo* pane) noexcept : m_pane(pane) {}

    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;
    void Finish(std::int32_t result) override;
    // The pane goes: deleted at once when idle, else when its run ends.
    void Release();

    [[nodiscard]] const SMediaInfo& GetMedia() const noexcept { return m_media; }
    [[nodiscard]] bool IsValid() const noexcept { return m_valid; }

private:
    SMediaInfo m_media;
    bool m_valid = false;
    CLCDPaneDriveInfo* m_pane;
};

// File system, volume size and free size of the medium.
class CLCDPaneDriveInfo : public CHMIPane, public CDriveInfoListener {
public:
    static constexpr std::int16_t kId = static_cast<std::int16_t>(0xFF0C);
    static constexpr std::int16_t kWidth = 58;
    static constexpr std::int16_t kHeight = 55;

    CLCDPaneDriveInfo(CDataStream& stream, CHMIPane* parent);
    ~CLCDPaneDriveInfo() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneDriveInfo>(stream, parent);
    }

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    void OnDriveMounted() override { Query(); }
    void OnDriveChanged() override { Query(); }
    // The three lines the pane shows (empty while the query failed).
    [[nodiscard]] std::array<std::string, 3> Texts() const;
    void OnQueried() { RequestRedraw(); }

private:
    void Query();

    CCmdMediaInfo* m_command = nullptr;
};

// Popups that close when a medium is mounted.
class CLCDWinPopupDiskEdit : public CLCDWindowPopupX, public CDriveInfoListener {
public:
    explicit CLCDWinPopupDiskEdit(CDataStream& stream) : CLCDWindowPopupX(stream) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    void OnDriveMounted() override { (void)RequestClose(); }
};

class CLCDWinPopupMsgDiskEdit : public CLCDWindowPopupMsg, public CDriveInfoListener {
public:
    explicit CLCDWinPopupMsgDiskEdit(CDataStream& stream) : CLCDWindowPopupMsg(stream) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    void OnDriveMounted() override { (void)RequestClose(); }
};

// The entry icon of a list row with its top left corner at the pen.
void DrawEntryIcon(CHMIGraphPort& port, CFileInfo::EIcon icon);
// The file-system name of a media kind ("" for none).
[[nodiscard]] const char* FileSystemName(std::int32_t kind) noexcept;
