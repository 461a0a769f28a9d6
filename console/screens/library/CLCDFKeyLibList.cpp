/*
 * Implements the soft keys of a library list window. One key type finds the list pane in its own
 * window and shows the current row's lock or preview state. Callbacks run the list core's preview,
 * recall, store, clear, lock and name-edit operations. Each callback looks the list up when
 * pressed, so it acts on the row that is current at that moment, and it reports false when the
 * window has no library list with a core. A positive key argument names a registry entry: a window
 * stream for store and name edit, or a bit word for the recalls and previews with bits.
 */
#include "console/screens/library/CLCDFKeyLibList.h"

#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/screens/library/CLCDCrsLibList.h"

namespace {

constexpr std::int16_t kListId = static_cast<std::int16_t>(0xFF04);

CLCDCrsLibListBase* FindLibList(CHMIFKeyCmdr& commander)
{
    CHMIWindow* window = commander.GetOwnerWindow();
    // The list is searched by id in the key's owner window and returned as the base type, so state
    // keys work with any list kind.
    return window != nullptr ? dynamic_cast<CLCDCrsLibListBase*>(window->FindDescendantById(kListId)) : nullptr;
}

// Runs an operation of the list's core; true when the key found its list.
template <class Op>
bool WithCore(CHMIFKeyCmdr* commander, Op op)
{
    // The operations need a CLCDCrsLibList with a core; a base list, or a list built without a
    // manager, gives false.
    auto* list = commander != nullptr ? dynamic_cast<CLCDCrsLibList*>(FindLibList(*commander)) : nullptr;
    lib::LibListCore* core = list != nullptr ? list->Core() : nullptr;
    if (core == nullptr) {
        return false;
    }
    op(*core, commander->GetOwnerWindow());
    return true;
}

// The window stream a key's argument names, or none.
const CHMILayout* WindowStream(std::intptr_t argument)
{
    // A zero or negative argument names nothing and gives null.
    return argument > 0 ? GetHMIRefRegistry().Get<const CHMILayout>(static_cast<std::uint32_t>(argument)) : nullptr;
}

// The word a key's argument names, when it names one.
std::optional<std::uint32_t> WordBits(std::intptr_t argument)
{
    const auto* word =
        argument > 0 ? GetHMIRefRegistry().Get<std::uint32_t>(static_cast<std::uint32_t>(argument)) : nullptr;
    // A missing word gives nullopt, the same value the keys without bits pass.
    return word != nullptr ? std::optional<std::uint32_t>(*word) : std::nullopt;
}

} // namespace

// The option byte follows the commander's record, in the order WriteRecord writes it.
CLCDFKeyLibList::CLCDFKeyLibList(CDataStream& stream) : CLCDFKeyCmdr(stream), m_option(HMIReadU8(stream)) {}

void CLCDFKeyLibList::WriteRecord(CHMILayoutBuilder& builder, const char* label, Callback callback,
                                  std::int32_t argument, std::uint8_t option)
{
    CHMIFKeyCmdr::WriteRecord(builder, label, callback, argument);
    builder.U8(option);
}

CLCDCrsLibListBase* CLCDFKeyLibList::FindList() { return FindLibList(*this); }

int CLCDFKeyLibList::GetState()
{
    CLCDCrsLibListBase* list = FindList();
    // -1 means the key has no state: there is no list, or the option is neither kShowLocked nor
    // kShowPreview.
    if (list == nullptr || (m_option != kShowLocked && m_option != kShowPreview)) {
        return -1;
    }
    // Returns 1 when the current row is locked or previewing, depending on the option, and 0
    // otherwise.
    return (m_option == kShowLocked ? list->IsCurrentLocked() : list->IsPreviewing()) ? 1 : 0;
}

ELCDFKeyImage CLCDFKeyLibList::GetKeyImage()
{
    const int state = GetState();
    // -1 keeps the plain image; 1 and 0 choose the on and off images.
    return state < 0 ? ELCDFKeyImage::kPlain : (state > 0 ? ELCDFKeyImage::kOn : ELCDFKeyImage::kOff);
}

int CLCDFKeyLibList::GetLabelPen()
{
    const int state = GetState();
    // Keys without state use kLabelPen, keys that are on use kOnLabelPen, and keys that are off
    // use the plain text color.
    return state < 0 ? kLabelPen : (state > 0 ? kOnLabelPen : kLCDColorText);
}

bool LibListPreviewFKeyCallback(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    return WithCore(commander, [](lib::LibListCore& core, CHMIWindow*) { core.PreviewCurrent(std::nullopt); });
}

bool LibListRecallFKeyCallback(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    return WithCore(commander, [](lib::LibListCore& core, CHMIWindow* window) { core.RecallCurrent(std::nullopt, window); });
}

bool LibListStoreFKeyCallback(std::intptr_t stream, CHMIFKeyCmdr* commander)
{
    return WithCore(commander, [stream](lib::LibListCore& core, CHMIWindow* window) {
        // The argument names the window stream passed to OpenStoreCurrent; the stream is null when
        // it names none.
        core.OpenStoreCurrent(window, WindowStream(stream));
    });
}

bool LibListClearFKeyCallback(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    return WithCore(commander, [](lib::LibListCore& core, CHMIWindow*) { core.ClearCurrent(); });
}

bool LibListLockFKeyCallback(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    return WithCore(commander, [](lib::LibListCore& core, CHMIWindow*) { core.ToggleLockCurrent(); });
}

bool LibListNameEditFKeyCallback(std::intptr_t stream, CHMIFKeyCmdr* commander)
{
    return WithCore(commander, [stream](lib::LibListCore& core, CHMIWindow* window) {
        // The argument names the window stream passed to OpenNameEditCurrent; the stream is null
        // when it names none.
        core.OpenNameEditCurrent(window, WindowStream(stream));
    });
}

bool LibListPreviewWithBitsFKeyCallback(std::intptr_t word, CHMIFKeyCmdr* commander)
{
    // The argument names the bit word for the preview; without one, the preview runs as the plain
    // key's does.
    return WithCore(commander, [word](lib::LibListCore& core, CHMIWindow*) { core.PreviewCurrent(WordBits(word)); });
}

bool LibListRecallWithBitsFKeyCallback(std::intptr_t word, CHMIFKeyCmdr* commander)
{
    return WithCore(commander,
                    [word](lib::LibListCore& core, CHMIWindow* window) { core.RecallCurrent(WordBits(word), window); });
}
