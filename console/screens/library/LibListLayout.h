#pragma once

// The streams every library screen shares: the list's column header, the
// soft-key rows of the lists (common keys, the PREVIEW key, the user keys
// and the user-row keys), the NAME EDIT and LIBRARY STORE windows with
// their bodies, and the stream command that stores a value.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStream.h"

#include <cstdint>

class CHMILayoutBuilder;

class CLibListLayouts {
public:
    CLibListLayouts();
    CLibListLayouts(const CLibListLayouts&) = delete;
    CLibListLayouts& operator=(const CLibListLayouts&) = delete;

    // "NO.", "NAME" and "STATUS" in pen 34 on 32.
    [[nodiscard]] const SHMIDrawScript* HeaderScript() const noexcept { return m_header.Script(); }
    // RECALL (latched) and CLOSE.
    [[nodiscard]] const CHMILayout& CommonKeys() const noexcept { return m_commonKeys; }
    [[nodiscard]] const CHMILayout& PreviewKey() const noexcept { return m_previewKey; }
    // The common keys with CLEAR, STORE, LOCK and NAME EDIT.
    [[nodiscard]] const CHMILayout& UserKeys() const noexcept { return m_userKeys; }
    // The user keys and PREVIEW.
    [[nodiscard]] const CHMILayout& UserRowKeys() const noexcept { return m_userRowKeys; }
    [[nodiscard]] const CHMILayout& NameBody() const noexcept { return m_nameBody; }
    [[nodiscard]] const CHMILayout& NameEditWindow() const noexcept { return m_nameWindow; }
    [[nodiscard]] const CHMILayout& StoreBody() const noexcept { return m_storeBody; }
    [[nodiscard]] const CHMILayout& StoreWindow() const noexcept { return m_storeWindow; }

private:
    CHMIDrawScriptData m_header;
    CHMILayout m_commonKeys;
    CHMILayout m_previewKey;
    CHMILayout m_userKeys;
    CHMILayout m_userRowKeys;
    CHMILayout m_nameBody;
    CHMILayout m_nameWindow;
    CHMILayout m_storeBody;
    CHMILayout m_storeWindow;
};

// The body of a NAME EDIT or LIBRARY STORE window: the opener's title, the
// entry label drawn by `label`, the name field in its frame, the name-edit
// keys and F8 with its callback; and the window of 170 pixels around a body.
void WriteLibNameBody(CHMILayout& layout, HMIElementFn field, CHMIPaneGen::DrawFn label, const char* okLabel,
                      CHMIFKeyCmdr::Callback ok);
void WriteLibNameWindow(CHMILayout& layout, const char* title, const CHMILayout& body);

// Written once, on first use.
[[nodiscard]] const CLibListLayouts& GetLibListLayouts();

// Stores a 32-bit value into a variable while a stream is built. Record:
// the variable (a reference) and the value; a stream naming no variable
// stores nothing.
struct StoreValueCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int32_t* variable, std::int32_t value);
};
