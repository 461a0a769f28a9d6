/*
 * Puts a one-line GTK entry over a MyCocoaWindow for the pop-up text editor, with a formatter that
 * filters and limits the text and a delegate that turns Return and Escape into commit and cancel.
 * Every insertion into the entry reaches OnInsertText, which stops GTK's own insertion, builds the
 * text as it would become, asks the formatter, and writes the result back itself. m_filtering
 * stops the insert-text signal that this write causes from being filtered again. The field holds
 * references to the formatter and delegate, so both must outlive it.
 */
#include "platform/MyPopupEdit.h"

#include "platform/MyCocoaWindow.h"

#include <gtk/gtk.h>

namespace platform {

namespace {

void InsertTextHandler(GtkEditable* /*editable*/, const gchar* text, gint length, gint* position, gpointer self)
{
    static_cast<MyPopupEditField*>(self)->OnInsertText(text, length, position);
}

gboolean KeyPressHandler(GtkWidget* /*widget*/, GdkEventKey* event, gpointer self)
{
    return static_cast<MyPopupEditField*>(self)->OnKeyPress(event->keyval) ? TRUE : FALSE;
}

void ActivateHandler(GtkEntry* /*entry*/, gpointer self) { static_cast<MyPopupEditField*>(self)->OnActivate(); }

} // namespace

bool MyPopupEditFormatter::IsPartialStringValid(std::string_view partial, std::optional<std::string>& newString) const
{
    std::string filtered = m_filter ? m_filter(partial) : std::string(partial);
    // The sizes are compared as unsigned 32-bit numbers, so a negative maximum acts as no limit.
    // For example, with a maximum of 3 and a digit filter, "a12" becomes "12" and is accepted,
    // while "1234" is refused.
    if (static_cast<std::uint32_t>(filtered.size()) > static_cast<std::uint32_t>(m_maxLength)) {
        newString.reset();
        return false;
    }
    newString = filtered.empty() ? std::nullopt : std::optional<std::string>(std::move(filtered));
    return true;
}

bool MyPopupEditDelegate::DoCommandBySelector(std::string_view command)
{
    if (command == "insertNewline:") {
        m_edit.Commit();
        return true;
    }
    if (command == "cancel:" || command == "cancelOperation:") {
        m_edit.Cancel();
        return true;
    }
    return false;
}

std::unique_ptr<MyPopupEditField> MyPopupEditField::Open(NativeWindow& window, IntRect rect, std::string_view text,
                                                         MyPopupEditFormatter& formatter, MyPopupEditDelegate& delegate)
{
    // A window of any other type gets no field, and no entry is created.
    auto* glue = dynamic_cast<MyCocoaWindow*>(&window);
    if (glue == nullptr) return nullptr;
    GtkWidget* entry = gtk_entry_new();
    g_object_ref_sink(entry);
    std::unique_ptr<MyPopupEditField> field(new MyPopupEditField(entry, formatter, delegate));
    const std::string initial(text);
    // The initial text is set before the handlers are connected, so it bypasses the formatter.
    gtk_entry_set_text(GTK_ENTRY(entry), initial.c_str());
    // The handlers receive field.get(); the heap address stays the same when the unique_ptr is
    // returned.
    g_signal_connect(entry, "insert-text", G_CALLBACK(InsertTextHandler), field.get());
    g_signal_connect(entry, "key-press-event", G_CALLBACK(KeyPressHandler), field.get());
    g_signal_connect(entry, "activate", G_CALLBACK(ActivateHandler), field.get());
    glue->PlaceWidget(entry, rect);
    gtk_widget_show(entry);
    gtk_widget_grab_focus(entry);
    return field;
}

MyPopupEditField::MyPopupEditField(void* entry, MyPopupEditFormatter& formatter, MyPopupEditDelegate& delegate)
    : m_entry(entry), m_formatter(formatter), m_delegate(delegate)
{
}

MyPopupEditField::~MyPopupEditField()
{
    GtkWidget* entry = GTK_WIDGET(m_entry);
    // Disconnecting first means the destroy cannot call back into this object. The unref balances
    // the sink in Open.
    g_signal_handlers_disconnect_by_data(entry, this);
    gtk_widget_destroy(entry);
    g_object_unref(entry);
}

std::string MyPopupEditField::GetText() const { return gtk_entry_get_text(GTK_ENTRY(m_entry)); }

void MyPopupEditField::Type(std::string_view text)
{
    gint position = gtk_editable_get_position(GTK_EDITABLE(m_entry));
    const std::string typed(text);
    // Inserting through GTK emits insert-text, so typed text passes the same formatter as the
    // keyboard does.
    gtk_editable_insert_text(GTK_EDITABLE(m_entry), typed.c_str(), static_cast<gint>(typed.size()), &position);
}

void MyPopupEditField::PressReturn() { OnActivate(); }

void MyPopupEditField::PressEscape() { (void)OnKeyPress(GDK_KEY_Escape); }

void MyPopupEditField::OnInsertText(const char* text, int length, int* position)
{
    if (m_filtering) return;
    // The text as it would become, asked of the formatter.
    std::string whole = GetText();
    // GTK gives `*position` in characters; it is converted to a byte offset. A length of -1 means
    // the text ends with a NUL. For example, "ab" with "x" at position 1 becomes "axb".
    const std::size_t at = g_utf8_offset_to_pointer(whole.c_str(), *position) - whole.c_str();
    const std::string inserted(text, length < 0 ? std::char_traits<char>::length(text) : static_cast<std::size_t>(length));
    whole.insert(at, inserted);
    std::optional<std::string> replacement;
    const bool valid = m_formatter.IsPartialStringValid(whole, replacement);
    // Emission is always stopped, so GTK never inserts on its own. A refused edit therefore leaves
    // the entry unchanged.
    g_signal_stop_emission_by_name(m_entry, "insert-text");
    if (!valid) return;
    const std::string shown = replacement.value_or(std::string());
    m_filtering = true;
    gtk_entry_set_text(GTK_ENTRY(m_entry), shown.c_str());
    m_filtering = false;
    const gint end = g_utf8_strlen(shown.c_str(), -1);
    // The cursor goes after the inserted characters, clamped to the end because the filter may
    // drop some. For example, "ab" with a digit inserted at 2 under a letters-only filter shows
    // "ab", and the wanted position 3 becomes 2.
    const gint wanted = *position + g_utf8_strlen(inserted.c_str(), -1);
    *position = wanted < end ? wanted : end;
    gtk_editable_set_position(GTK_EDITABLE(m_entry), *position);
}

bool MyPopupEditField::OnKeyPress(unsigned keyval)
{
    // Returning true when the delegate handles Escape stops further key handling; every other key
    // goes to the entry.
    if (keyval == GDK_KEY_Escape) return m_delegate.DoCommandBySelector("cancelOperation:");
    return false;
}

void MyPopupEditField::OnActivate() { (void)m_delegate.DoCommandBySelector("insertNewline:"); }

} // namespace platform
