#include "platform/MyDialogControl.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

void OnUserChange(GtkWidget* /*widget*/, gpointer self) { static_cast<MyDialogControl*>(self)->SendAction(); }

void OnCellToggled(GtkToggleButton* button, gpointer self)
{
    // A radio group toggles the old cell off and the new one on: act once, on the new one.
    if (gtk_toggle_button_get_active(button)) {
        static_cast<MyDialogControl*>(self)->SendAction();
    }
}

gboolean PulseProgress(gpointer bar)
{
    gtk_progress_bar_pulse(GTK_PROGRESS_BAR(bar));
    return G_SOURCE_CONTINUE;
}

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
    return gtk_fixed_new();
}

} // namespace

MyDialogControl::MyDialogControl(ControlKind kind, int tag, std::string_view text, WindowEvents* const* owner)
    : mKind(kind)
    , mTag(tag)
    , mOwner(owner)
    , mWidget(CreateWidget(kind, text))
{
    // Keep the widget object alive while this control refers to it.
    g_object_ref_sink(mWidget);
    switch (kind) {
    case ControlKind::kButton:
        g_signal_connect(mWidget, "clicked", G_CALLBACK(OnUserChange), this);
        break;
    case ControlKind::kCheckBox:
        g_signal_connect(mWidget, "toggled", G_CALLBACK(OnUserChange), this);
        break;
    case ControlKind::kTextField:
        g_signal_connect(mWidget, "activate", G_CALLBACK(OnUserChange), this);
        break;
    case ControlKind::kPopUpButton:
        g_signal_connect(mWidget, "changed", G_CALLBACK(OnUserChange), this);
        break;
    case ControlKind::kSlider:
        g_signal_connect(mWidget, "value-changed", G_CALLBACK(OnUserChange), this);
        break;
    case ControlKind::kRadioMatrix:
        mNoneCell = gtk_radio_button_new(nullptr);
        gtk_widget_set_no_show_all(mNoneCell, TRUE);
        gtk_box_pack_start(GTK_BOX(mWidget), mNoneCell, FALSE, FALSE, 0);
        break;
    default:
        break;
    }
}

MyDialogControl::~MyDialogControl()
{
    if (mPulse != 0) {
        g_source_remove(mPulse);
    }
    if (mWidget != nullptr) {
        g_signal_handlers_disconnect_by_data(mWidget, this);
        for (GtkWidget* cell : mCells) {
            g_signal_handlers_disconnect_by_data(cell, this);
            g_object_unref(cell);
        }
        g_object_unref(mWidget);
    }
}

void MyDialogControl::SendAction()
{
    if (mQuiet == 0 && mOwner != nullptr && *mOwner != nullptr && mTag != 0) {
        (*mOwner)->OnControlAction(mTag);
    }
}

int MyDialogControl::MatchRank(int tag, ControlKind wanted) const
{
    if (mWidget == nullptr) {
        return 0;
    }
    if (mTag == tag) {
        return mKind == wanted ? 3 : 1;
    }
    return (mAliasTag != 0 && mAliasTag == tag && mKind == wanted) ? 2 : 0;
}

void MyDialogControl::SetValue(double value)
{
    if (mWidget == nullptr) {
        return;
    }
    ++mQuiet;
    switch (mKind) {
    case ControlKind::kCheckBox:
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(mWidget), value != 0);
        break;
    case ControlKind::kSlider:
        gtk_range_set_value(GTK_RANGE(mWidget), value);
        break;
    case ControlKind::kProgressBar: {
        mValue = std::clamp(value, mMinimum, std::max(mMinimum, mMaximum));
        const double span = mMaximum - mMinimum;
        gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(mWidget), span > 0 ? (mValue - mMinimum) / span : 0.0);
        break;
    }
    case ControlKind::kTextField:
    case ControlKind::kLabel:
        SetText(std::to_string(static_cast<long long>(value)));
        break;
    case ControlKind::kPopUpButton:
        SelectIndex(static_cast<int>(value));
        break;
    case ControlKind::kRadioMatrix:
        SelectCellWithTag(static_cast<int>(value));
        break;
    default:
        mValue = value;
        break;
    }
    --mQuiet;
}

double MyDialogControl::GetValue() const
{
    if (mWidget == nullptr) {
        return 0;
    }
    switch (mKind) {
    case ControlKind::kCheckBox:
        return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(mWidget)) ? 1 : 0;
    case ControlKind::kSlider:
        return gtk_range_get_value(GTK_RANGE(mWidget));
    case ControlKind::kTextField:
    case ControlKind::kLabel:
        return std::strtod(GetText().c_str(), nullptr);
    case ControlKind::kPopUpButton:
        return SelectedIndex();
    case ControlKind::kRadioMatrix:
        return SelectedCellTag();
    default:
        return mValue;
    }
}

void MyDialogControl::SetRange(double minimum, double maximum)
{
    mMinimum = minimum;
    mMaximum = maximum;
    if (mWidget == nullptr) {
        return;
    }
    if (mKind == ControlKind::kSlider) {
        ++mQuiet;
        gtk_range_set_range(GTK_RANGE(mWidget), minimum, std::max(minimum + 1e-9, maximum));
        gtk_range_set_increments(GTK_RANGE(mWidget), 1, 1);
        --mQuiet;
    } else if (mKind == ControlKind::kProgressBar) {
        SetIndeterminate(false);
        SetValue(mValue);
    }
}

void MyDialogControl::SetIndeterminate(bool indeterminate)
{
    if (mKind != ControlKind::kProgressBar || mWidget == nullptr) {
        return;
    }
    if (indeterminate && mPulse == 0) {
        mPulse = g_timeout_add(100, PulseProgress, mWidget);
    } else if (!indeterminate && mPulse != 0) {
        g_source_remove(mPulse);
        mPulse = 0;
    }
}

void MyDialogControl::SetText(std::string_view text)
{
    if (mWidget == nullptr) {
        return;
    }
    const std::string value(text);
    switch (mKind) {
    case ControlKind::kLabel:
        gtk_label_set_text(GTK_LABEL(mWidget), value.c_str());
        break;
    case ControlKind::kTextField:
        gtk_entry_set_text(GTK_ENTRY(mWidget), value.c_str());
        break;
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
        gtk_button_set_label(GTK_BUTTON(mWidget), value.c_str());
        break;
    case ControlKind::kProgressBar:
        gtk_progress_bar_set_text(GTK_PROGRESS_BAR(mWidget), value.c_str());
        break;
    default:
        break;
    }
}

std::string MyDialogControl::GetText() const
{
    if (mWidget == nullptr) {
        return {};
    }
    const char* text = nullptr;
    switch (mKind) {
    case ControlKind::kLabel:
        text = gtk_label_get_text(GTK_LABEL(mWidget));
        break;
    case ControlKind::kTextField:
        text = gtk_entry_get_text(GTK_ENTRY(mWidget));
        break;
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
        text = gtk_button_get_label(GTK_BUTTON(mWidget));
        break;
    case ControlKind::kPopUpButton: {
        gchar* active = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(mWidget));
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
    if (mKind != ControlKind::kImageView || mWidget == nullptr) {
        return;
    }
    if (image.IsEmpty()) {
        gtk_image_clear(GTK_IMAGE(mWidget));
        return;
    }
    // The image view keeps its own copy of the pixels.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(surface);
    unsigned char* target = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < image.height; ++row) {
        std::memcpy(target + static_cast<std::ptrdiff_t>(row) * stride,
            image.data + static_cast<std::ptrdiff_t>(row) * image.stride, static_cast<std::size_t>(image.width) * 4);
    }
    cairo_surface_mark_dirty(surface);
    gtk_image_set_from_surface(GTK_IMAGE(mWidget), surface);
    cairo_surface_destroy(surface);
}

void MyDialogControl::SetEnabled(bool enabled)
{
    if (mWidget != nullptr) {
        gtk_widget_set_sensitive(mWidget, enabled ? TRUE : FALSE);
    }
}

bool MyDialogControl::IsEnabled() const { return mWidget != nullptr && gtk_widget_get_sensitive(mWidget); }

void MyDialogControl::SetVisible(bool visible)
{
    if (mWidget != nullptr) {
        gtk_widget_set_visible(mWidget, visible ? TRUE : FALSE);
    }
}

bool MyDialogControl::IsVisible() const { return mWidget != nullptr && gtk_widget_get_visible(mWidget); }

void MyDialogControl::Redraw()
{
    if (mWidget != nullptr) {
        gtk_widget_queue_draw(mWidget);
    }
}

int MyDialogControl::AddItem(std::string_view text)
{
    if (mKind != ControlKind::kPopUpButton || mWidget == nullptr) {
        return -1;
    }
    const std::string value(text);
    ++mQuiet;
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(mWidget), value.c_str());
    --mQuiet;
    return mItemCount++;
}

void MyDialogControl::RemoveItem(int index)
{
    if (mKind != ControlKind::kPopUpButton || mWidget == nullptr || index < 0 || index >= mItemCount) {
        return;
    }
    ++mQuiet;
    gtk_combo_box_text_remove(GTK_COMBO_BOX_TEXT(mWidget), index);
    --mQuiet;
    --mItemCount;
}

int MyDialogControl::SelectedIndex() const
{
    if (mKind != ControlKind::kPopUpButton || mWidget == nullptr) {
        return -1;
    }
    return gtk_combo_box_get_active(GTK_COMBO_BOX(mWidget));
}

void MyDialogControl::SelectIndex(int index)
{
    if (mKind != ControlKind::kPopUpButton || mWidget == nullptr) {
        return;
    }
    ++mQuiet;
    gtk_combo_box_set_active(GTK_COMBO_BOX(mWidget), (index >= 0 && index < mItemCount) ? index : -1);
    --mQuiet;
}

void MyDialogControl::AddCell(int tag, std::string_view title)
{
    if (mKind != ControlKind::kRadioMatrix) {
        return;
    }
    const std::string label(title);
    GtkWidget* cell = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(mNoneCell), label.c_str());
    gtk_box_pack_start(GTK_BOX(mWidget), cell, FALSE, FALSE, 0);
    g_signal_connect(cell, "toggled", G_CALLBACK(OnCellToggled), this);
    g_object_ref(cell);
    mCells.push_back(cell);
    mCellTags.push_back(tag);
}

bool MyDialogControl::SelectCellWithTag(int tag)
{
    if (mKind != ControlKind::kRadioMatrix || mWidget == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        if (mCellTags[i] == tag) {
            ++mQuiet;
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(mCells[i]), TRUE);
            --mQuiet;
            return true;
        }
    }
    return false;
}

int MyDialogControl::SelectedCellTag() const
{
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(mCells[i]))) {
            return mCellTags[i];
        }
    }
    return -1;
}

int MyDialogControl::SelectedTab() const
{
    if (mKind != ControlKind::kTabView || mWidget == nullptr) {
        return -1;
    }
    return gtk_notebook_get_current_page(GTK_NOTEBOOK(mWidget));
}

NativeControl* MyDialogControl::TabPage(int index)
{
    if (mKind != ControlKind::kTabView || index < 0 || index >= static_cast<int>(mChildren.size())) {
        return nullptr;
    }
    return mChildren[static_cast<std::size_t>(index)].get();
}

NativeControl* MyDialogControl::FindChild(int tag, ControlKind wanted)
{
    MyDialogControl* best = nullptr;
    int bestRank = 0;
    for (auto& child : mChildren) {
        if (const int rank = child->MatchRank(tag, wanted); rank > bestRank) {
            best = child.get();
            bestRank = rank;
        }
    }
    return best;
}

MyDialogControl& MyDialogControl::AddPage(std::string_view title)
{
    auto page = std::make_unique<MyDialogControl>(ControlKind::kTabPage, 0, "", mOwner);
    const std::string label(title);
    // A notebook counts only shown pages.
    gtk_widget_show(page->Widget());
    gtk_notebook_append_page(GTK_NOTEBOOK(mWidget), page->Widget(), gtk_label_new(label.c_str()));
    mChildren.push_back(std::move(page));
    return *mChildren.back();
}

MyDialogControl& MyDialogControl::AddChild(std::unique_ptr<MyDialogControl> child, int x, int y)
{
    gtk_fixed_put(GTK_FIXED(mWidget), child->Widget(), x, y);
    mChildren.push_back(std::move(child));
    return *mChildren.back();
}

void MyDialogControl::RemoveFromParent()
{
    if (mWidget == nullptr) {
        return;
    }
    g_signal_handlers_disconnect_by_data(mWidget, this);
    for (GtkWidget* cell : mCells) {
        g_signal_handlers_disconnect_by_data(cell, this);
        g_object_unref(cell);
    }
    mCells.clear();
    mCellTags.clear();
    gtk_widget_destroy(mWidget);
    g_object_unref(mWidget);
    mWidget = nullptr;
}

} // namespace platform
