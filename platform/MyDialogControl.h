#pragma once

// A dialog control over a GTK widget: button, check box, label, text field,
// image, pop-up button, radio matrix, slider, progress bar, tab view or tab page.

#include <memory>
#include <string>
#include <vector>

#include "platform/WindowSystem.h"

typedef struct _GtkWidget GtkWidget;

namespace platform {

class MyDialogControl final : public NativeControl {
public:
    // `owner` is the window's owner field: actions go to whoever owns the window then.
    MyDialogControl(ControlKind kind, int tag, std::string_view text, WindowEvents* const* owner);
    ~MyDialogControl() override;
    MyDialogControl(const MyDialogControl&) = delete;
    MyDialogControl& operator=(const MyDialogControl&) = delete;

    [[nodiscard]] ControlKind Kind() const override { return m_kind; }
    [[nodiscard]] int Tag() const override { return m_tag; }
    void SetValue(double value) override;
    [[nodiscard]] double GetValue() const override;
    void SetRange(double minimum, double maximum) override;
    void SetIndeterminate(bool indeterminate) override;
    void SetText(std::string_view text) override;
    [[nodiscard]] std::string GetText() const override;
    void SetImage(const BitmapRef& image) override;
    void SetEnabled(bool enabled) override;
    [[nodiscard]] bool IsEnabled() const override;
    void SetVisible(bool visible) override;
    [[nodiscard]] bool IsVisible() const override;
    void Redraw() override;
    int AddItem(std::string_view text) override;
    void RemoveItem(int index) override;
    [[nodiscard]] int ItemCount() const override { return m_itemCount; }
    [[nodiscard]] int SelectedIndex() const override;
    void SelectIndex(int index) override;
    bool SelectCellWithTag(int tag) override;
    [[nodiscard]] int SelectedCellTag() const override;
    [[nodiscard]] int SelectedTab() const override;
    [[nodiscard]] NativeControl* TabPage(int index) override;
    [[nodiscard]] NativeControl* FindChild(int tag, ControlKind wanted) override;
    void RemoveFromParent() override;

    [[nodiscard]] GtkWidget* Widget() const { return m_widget; }
    void SetAliasTag(int tag) { m_aliasTag = tag; }
    // Tag look-up: an exact tag of the wanted kind first, then a second tag
    // given for that kind, then an exact tag of any kind.
    [[nodiscard]] int MatchRank(int tag, ControlKind wanted) const;
    void AddCell(int tag, std::string_view title);
    MyDialogControl& AddPage(std::string_view title);
    // Places a control of this tab page at (x, y) of the page.
    MyDialogControl& AddChild(std::unique_ptr<MyDialogControl> child, int x, int y);
    // Sent by the widget's signals when the user changed it.
    void SendAction();

private:
    ControlKind m_kind;
    int m_tag;
    int m_aliasTag = 0;
    WindowEvents* const* m_owner;
    GtkWidget* m_widget = nullptr;
    GtkWidget* m_noneCell = nullptr; // hidden radio cell that is active while no cell is chosen
    std::vector<GtkWidget*> m_cells;
    std::vector<int> m_cellTags;
    double m_minimum = 0;
    double m_maximum = 100;
    double m_value = 0;
    int m_itemCount = 0;
    int m_quiet = 0; // programmatic changes send no action
    unsigned m_pulse = 0;
    std::vector<std::unique_ptr<MyDialogControl>> m_children;
};

} // namespace platform
