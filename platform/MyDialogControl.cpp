/*
 * Wraps one GTK widget per dialog control and maps a shared control interface (value, text, range,
 * items, radio cells, tabs) onto whatever widget the kind selects. The constructor creates the
 * widget, takes a reference to it, and connects a change signal for each kind a user can change;
 * those signals reach SendAction, which passes the tag to whichever WindowEvents the owner field
 * points at when the signal fires. Every programmatic change raises the m_quiet counter around the
 * widget call, so the signals it causes send no action. Tab views and tab pages own their child
 * controls in m_children, and FindChild picks among them with MatchRank. RemoveFromParent destroys
 * the widget and sets m_widget to null, after which most methods return early.
 */
#include "platform/MyDialogControl.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Signal trampoline: `self` is the control given at connect time, so the signal's own arguments
// are not needed.
void OnUserChange(GtkWidget* /*widget*/, gpointer self) { static_cast<MyDialogControl*>(self)->SendAction(); }

void OnCellToggled(GtkToggleButton* button, gpointer self)
{
    // A radio group toggles the old cell off and the new one on: act once, on the new one.
    if (gtk_toggle_button_get_active(button)) {
        static_cast<MyDialogControl*>(self)->SendAction();
    }
}

// Timer callback for an indeterminate bar. Returning G_SOURCE_CONTINUE keeps it firing until
// SetIndeterminate(false) or the destructor removes the source.
gboolean PulseProgress(gpointer bar)
{
    gtk_progress_bar_pulse(GTK_PROGRESS_BAR(bar));
    return G_SOURCE_CONTINUE;
}

// `text` becomes the label for buttons, check boxes and labels and the initial contents of a text
// field; every other kind ignores it. The slider starts at 0..100 in whole steps until SetRange
// changes it. A tab page is a GtkFixed so that AddChild can place children at pixel positions.
GtkWidget* CreateWidget(ControlKind kind, std::string_view text)
{
    const std::string label(text);
    switch (kind) {
    case ControlKind::kButton:
        return gtk_button_new_with_label(label.c_str());
    case ControlKind::kCheckBox:
        return gtk_check_button_new_with_label(label.c_str());
    case ControlKind::kLabel: {
        GtkWidget* widget = gtk_label_new(label.c_str());
        gtk_label_set_xalign(GTK_LABEL(widget), 0.0F);
        gtk_label_set_yalign(GTK_LABEL(widget), 0.0F);
        gtk_label_set_line_wrap(GTK_LABEL(widget), TRUE);
        return widget;
    }
    case ControlKind::kTextField: {
        GtkWidget* widget = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(widget), label.c_str());
        return widget;
    }
    case ControlKind::kImageView:
        return gtk_image_new();
    case ControlKind::kPopUpButton:
        return gtk_combo_box_text_new();
    case ControlKind::kRadioMatrix:
        return gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    case ControlKind::kSlider: {
        GtkWidget* widget = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 1);
        gtk_scale_set_digits(GTK_SCALE(widget), 0);
        return widget;
    }
    case ControlKind::kProgressBar:
        return gtk_progress_bar_new();
    case ControlKind::kTabView:
        return gtk_notebook_new();
    case ControlKind::kTabPage:
        return gtk_fixed_new();
    }
    // Reached only for a value outside the listed enumerators.
    return gtk_fixed_new();
}

} // namespace

MyDialogControl::MyDialogControl(ControlKind kind, int tag, std::string_view text, WindowEvents* const* owner)
    : m_kind(kind)
    , m_tag(tag)
    , m_owner(owner)
    , m_widget(CreateWidget(kind, text))
{
    // Keep the widget object alive while this control refers to it.
    g_object_ref_sink(m_widget);
    // Only these kinds report user changes. A text field reports on "activate" (Enter), not on
    // every keystroke.
    switch (kind) {
    case ControlKind::kButton:
        g_signal_connect(m_widget, "clicked", G_CALLBACK(OnUserChange), this);
        break;
    case ControlKind::kCheckBox:
        g_signal_connect(m_widget, "toggled", G_CALLBACK(OnUserChange), this);
        break;
    case ControlKind::kTextField:
        g_signal_connect(m_widget, "activate", G_CALLBACK(OnUserChange), this);
        break;
    case ControlKind::kPopUpButton:
        g_signal_connect(m_widget, "changed", G_CALLBACK(OnUserChange), this);
        break;
    case ControlKind::kSlider:
        g_signal_connect(m_widget, "value-changed", G_CALLBACK(OnUserChange), this);
        break;
    // The hidden cell leads the radio group that AddCell joins, and it starts active, so
    // SelectedCellTag reports -1 until a real cell is chosen. no_show_all keeps it hidden even
    // when the box is shown with its children.
    case ControlKind::kRadioMatrix:
        m_noneCell = gtk_radio_button_new(nullptr);
        gtk_widget_set_no_show_all(m_noneCell, TRUE);
        gtk_box_pack_start(GTK_BOX(m_widget), m_noneCell, FALSE, FALSE, 0);
        break;
    default:
        break;
    }
}

MyDialogControl::~MyDialogControl()
{
    // The timer holds the raw widget pointer, so it must stop before the widget reference is
    // dropped.
    if (m_pulse != 0) {
        g_source_remove(m_pulse);
    }
    if (m_widget != nullptr) {
        // Handlers carry `this` as data; disconnecting them keeps later signals from calling into
        // a destroyed control. The cells' extra references from AddCell are released here. When
        // m_widget is null, RemoveFromParent has already done this.
        g_signal_handlers_disconnect_by_data(m_widget, this);
        for (GtkWidget* cell : m_cells) {
            g_signal_handlers_disconnect_by_data(cell, this);
            g_object_unref(cell);
        }
        g_object_unref(m_widget);
    }
}

void MyDialogControl::SendAction()
{
    // An action needs a non-zero tag, so tab pages (created with tag 0) never send one. The owner
    // field is read at send time and may point at no owner.
    if (m_quiet == 0 && m_owner != nullptr && *m_owner != nullptr && m_tag != 0) {
        (*m_owner)->OnControlAction(m_tag);
    }
}

int MyDialogControl::MatchRank(int tag, ControlKind wanted) const
{
    // A removed control ranks 0 and so is never found.
    if (m_widget == nullptr) {
        return 0;
    }
    if (m_tag == tag) {
        // For example, a control with tag 7 of kind kButton gives 3 for (7, kButton) and 1 for (7,
        // kCheckBox). An alias of 0 never matches.
        return m_kind == wanted ? 3 : 1;
    }
    return (m_aliasTag != 0 && m_aliasTag == tag && m_kind == wanted) ? 2 : 0;
}

void MyDialogControl::SetValue(double value)
{
    if (m_widget == nullptr) {
        return;
    }
    // A counter rather than a flag, because SetText, SelectIndex and SelectCellWithTag raise it
    // again inside this call.
    ++m_quiet;
    switch (m_kind) {
    case ControlKind::kCheckBox:
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(m_widget), value != 0);
        break;
    case ControlKind::kSlider:
        gtk_range_set_value(GTK_RANGE(m_widget), value);
        break;
    case ControlKind::kProgressBar: {
        // The upper bound is max(min, max), which keeps std::clamp's bounds in order when the
        // range is inverted. With range 0..200, a value of 50 gives a fraction of 0.25; an empty
        // or inverted span gives 0.
        m_value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
        const double span = m_maximum - m_minimum;
        gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(m_widget), span > 0 ? (m_value - m_minimum) / span : 0.0);
        break;
    }
    case ControlKind::kTextField:
    case ControlKind::kLabel:
        // Truncated to a whole number before formatting, so 3.7 shows as "3".
        SetText(std::to_string(static_cast<long long>(value)));
        break;
    case ControlKind::kPopUpButton:
        SelectIndex(static_cast<int>(value));
        break;
    case ControlKind::kRadioMatrix:
        SelectCellWithTag(static_cast<int>(value));
        break;
    default:
        // Kinds with no value in their widget (image view, button, tabs) only store it, and
        // GetValue returns it.
        m_value = value;
        break;
    }
    --m_quiet;
}

double MyDialogControl::GetValue() const
{
    if (m_widget == nullptr) {
        return 0;
    }
    switch (m_kind) {
    case ControlKind::kCheckBox:
        return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(m_widget)) ? 1 : 0;
    case ControlKind::kSlider:
        return gtk_range_get_value(GTK_RANGE(m_widget));
    case ControlKind::kTextField:
    case ControlKind::kLabel:
        // Text that is not a number reads as 0.
        return std::strtod(GetText().c_str(), nullptr);
    case ControlKind::kPopUpButton:
        return SelectedIndex();
    case ControlKind::kRadioMatrix:
        return SelectedCellTag();
    default:
        return m_value;
    }
}

void MyDialogControl::SetRange(double minimum, double maximum)
{
    // Stored even after removal; the progress bar uses them on each SetValue.
    m_minimum = minimum;
    m_maximum = maximum;
    if (m_widget == nullptr) {
        return;
    }
    if (m_kind == ControlKind::kSlider) {
        ++m_quiet;
        // Raising the upper bound just above the minimum gives the range a nonzero width even when
        // the given range is empty or inverted.
        gtk_range_set_range(GTK_RANGE(m_widget), minimum, std::max(minimum + 1e-9, maximum));
        gtk_range_set_increments(GTK_RANGE(m_widget), 1, 1);
        --m_quiet;
    } else if (m_kind == ControlKind::kProgressBar) {
        // A new range leaves pulse mode and recomputes the fraction from the stored value. For
        // example, 50 under a new range of 0..100 shows 0.5. SetValue also clamps the stored value
        // again.
        SetIndeterminate(false);
        SetValue(m_value);
    }
}

void MyDialogControl::SetIndeterminate(bool indeterminate)
{
    if (m_kind != ControlKind::kProgressBar || m_widget == nullptr) {
        return;
    }
    // A nonzero m_pulse marks a running timer, so repeated calls never stack timers. The timer
    // pulses every 100 ms.
    if (indeterminate && m_pulse == 0) {
        m_pulse = g_timeout_add(100, PulseProgress, m_widget);
    } else if (!indeterminate && m_pulse != 0) {
        g_source_remove(m_pulse);
        m_pulse = 0;
    }
}

void MyDialogControl::SetText(std::string_view text)
{
    if (m_widget == nullptr) {
        return;
    }
    const std::string value(text);
    switch (m_kind) {
    case ControlKind::kLabel:
        gtk_label_set_text(GTK_LABEL(m_widget), value.c_str());
        break;
    case ControlKind::kTextField:
        gtk_entry_set_text(GTK_ENTRY(m_widget), value.c_str());
        break;
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
        gtk_button_set_label(GTK_BUTTON(m_widget), value.c_str());
        break;
    case ControlKind::kProgressBar:
        gtk_progress_bar_set_text(GTK_PROGRESS_BAR(m_widget), value.c_str());
        break;
    default:
        break;
    }
}

std::string MyDialogControl::GetText() const
{
    if (m_widget == nullptr) {
        return {};
    }
    const char* text = nullptr;
    switch (m_kind) {
    case ControlKind::kLabel:
        text = gtk_label_get_text(GTK_LABEL(m_widget));
        break;
    case ControlKind::kTextField:
        text = gtk_entry_get_text(GTK_ENTRY(m_widget));
        break;
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
        text = gtk_button_get_label(GTK_BUTTON(m_widget));
        break;
    case ControlKind::kPopUpButton: {
        // The combo returns newly allocated text that is freed here. The other getters return
        // strings the widget owns, which are copied into the result.
        gchar* active = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(m_widget));
        std::string result = active != nullptr ? active : "";
        g_free(active);
        return result;
    }
    default:
        break;
    }
    return text != nullptr ? text : "";
}

void MyDialogControl::SetImage(const BitmapRef& image)
{
    if (m_kind != ControlKind::kImageView || m_widget == nullptr) {
        return;
    }
    if (image.IsEmpty()) {
        gtk_image_clear(GTK_IMAGE(m_widget));
        return;
    }
    // The image view keeps its own copy of the pixels.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(surface);
    unsigned char* target = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Copied row by row because the source stride and the cairo stride can differ. Each row is
    // width * 4 bytes, matching ARGB32. The surface is flushed before its data is written and
    // marked dirty afterwards, as cairo requires.
    for (int row = 0; row < image.height; ++row) {
        std::memcpy(target + static_cast<std::ptrdiff_t>(row) * stride,
            image.data + static_cast<std::ptrdiff_t>(row) * image.stride, static_cast<std::size_t>(image.width) * 4);
    }
    cairo_surface_mark_dirty(surface);
    gtk_image_set_from_surface(GTK_IMAGE(m_widget), surface);
    // Releases this function's reference to the surface.
    cairo_surface_destroy(surface);
}

void MyDialogControl::SetEnabled(bool enabled)
{
    if (m_widget != nullptr) {
        gtk_widget_set_sensitive(m_widget, enabled ? TRUE : FALSE);
    }
}

bool MyDialogControl::IsEnabled() const { return m_widget != nullptr && gtk_widget_get_sensitive(m_widget); }

void MyDialogControl::SetVisible(bool visible)
{
    if (m_widget != nullptr) {
        gtk_widget_set_visible(m_widget, visible ? TRUE : FALSE);
    }
}

bool MyDialogControl::IsVisible() const { return m_widget != nullptr && gtk_widget_get_visible(m_widget); }

void MyDialogControl::Redraw()
{
    if (m_widget != nullptr) {
        gtk_widget_queue_draw(m_widget);
    }
}

int MyDialogControl::AddItem(std::string_view text)
{
    if (m_kind != ControlKind::kPopUpButton || m_widget == nullptr) {
        return -1;
    }
    const std::string value(text);
    ++m_quiet;
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(m_widget), value.c_str());
    --m_quiet;
    // Returns the new item's index, its position at the end. m_itemCount is kept by hand because
    // the text combo keeps no count of its own.
    return m_itemCount++;
}

void MyDialogControl::RemoveItem(int index)
{
    // An index that is out of range is ignored.
    if (m_kind != ControlKind::kPopUpButton || m_widget == nullptr || index < 0 || index >= m_itemCount) {
        return;
    }
    ++m_quiet;
    gtk_combo_box_text_remove(GTK_COMBO_BOX_TEXT(m_widget), index);
    --m_quiet;
    --m_itemCount;
}

int MyDialogControl::SelectedIndex() const
{
    if (m_kind != ControlKind::kPopUpButton || m_widget == nullptr) {
        return -1;
    }
    return gtk_combo_box_get_active(GTK_COMBO_BOX(m_widget));
}

void MyDialogControl::SelectIndex(int index)
{
    if (m_kind != ControlKind::kPopUpButton || m_widget == nullptr) {
        return;
    }
    ++m_quiet;
    // An out-of-range index becomes -1, which clears the selection.
    gtk_combo_box_set_active(GTK_COMBO_BOX(m_widget), (index >= 0 && index < m_itemCount) ? index : -1);
    --m_quiet;
}

void MyDialogControl::AddCell(int tag, std::string_view title)
{
    if (m_kind != ControlKind::kRadioMatrix) {
        return;
    }
    const std::string label(title);
    // Each cell joins the hidden cell's radio group. The extra reference keeps the pointer in
    // m_cells valid until the destructor or RemoveFromParent releases it. m_cellTags is kept
    // parallel to m_cells, index for index.
    GtkWidget* cell = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(m_noneCell), label.c_str());
    gtk_box_pack_start(GTK_BOX(m_widget), cell, FALSE, FALSE, 0);
    g_signal_connect(cell, "toggled", G_CALLBACK(OnCellToggled), this);
    g_object_ref(cell);
    m_cells.push_back(cell);
    m_cellTags.push_back(tag);
}

bool MyDialogControl::SelectCellWithTag(int tag)
{
    if (m_kind != ControlKind::kRadioMatrix || m_widget == nullptr) {
        return false;
    }
    // Selects the first cell with a matching tag. An unknown tag returns false and leaves the
    // selection unchanged. Raising m_quiet stops OnCellToggled from sending an action.
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (m_cellTags[i] == tag) {
            ++m_quiet;
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(m_cells[i]), TRUE);
            --m_quiet;
            return true;
        }
    }
    return false;
}

int MyDialogControl::SelectedCellTag() const
{
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(m_cells[i]))) {
            return m_cellTags[i];
        }
    }
    // The hidden cell is active, so no cell is chosen.
    return -1;
}

int MyDialogControl::SelectedTab() const
{
    if (m_kind != ControlKind::kTabView || m_widget == nullptr) {
        return -1;
    }
    return gtk_notebook_get_current_page(GTK_NOTEBOOK(m_widget));
}

NativeControl* MyDialogControl::TabPage(int index)
{
    // The children of a tab view come from AddPage in order, so an index here matches the notebook
    // page index.
    if (m_kind != ControlKind::kTabView || index < 0 || index >= static_cast<int>(m_children.size())) {
        return nullptr;
    }
    return m_children[static_cast<std::size_t>(index)].get();
}

NativeControl* MyDialogControl::FindChild(int tag, ControlKind wanted)
{
    MyDialogControl* best = nullptr;
    int bestRank = 0;
    for (auto& child : m_children) {
        // The strict comparison keeps the earliest child among equal ranks. Only direct children
        // are searched.
        if (const int rank = child->MatchRank(tag, wanted); rank > bestRank) {
            best = child.get();
            bestRank = rank;
        }
    }
    return best;
}

MyDialogControl& MyDialogControl::AddPage(std::string_view title)
{
    // Tag 0 means a page never sends actions. The page shares the window's owner field.
    auto page = std::make_unique<MyDialogControl>(ControlKind::kTabPage, 0, "", m_owner);
    const std::string label(title);
    // A notebook counts only shown pages.
    gtk_widget_show(page->Widget());
    gtk_notebook_append_page(GTK_NOTEBOOK(m_widget), page->Widget(), gtk_label_new(label.c_str()));
    m_children.push_back(std::move(page));
    // The reference stays valid while the page is in m_children, because the control sits on the
    // heap behind its unique_ptr.
    return *m_children.back();
}

MyDialogControl& MyDialogControl::AddChild(std::unique_ptr<MyDialogControl> child, int x, int y)
{
    // m_widget must be a GtkFixed, as a tab page's widget is.
    gtk_fixed_put(GTK_FIXED(m_widget), child->Widget(), x, y);
    m_children.push_back(std::move(child));
    return *m_children.back();
}

void MyDialogControl::RemoveFromParent()
{
    if (m_widget == nullptr) {
        return;
    }
    // Handlers are disconnected before the widget is destroyed, so signals emitted during
    // destruction cannot reach this control. The destroy takes the widget out of its container,
    // and the unref then drops the reference taken in the constructor.
    g_signal_handlers_disconnect_by_data(m_widget, this);
    for (GtkWidget* cell : m_cells) {
        g_signal_handlers_disconnect_by_data(cell, this);
        g_object_unref(cell);
    }
    m_cells.clear();
    m_cellTags.clear();
    gtk_widget_destroy(m_widget);
    g_object_unref(m_widget);
    m_widget = nullptr;
}

} // namespace platform
