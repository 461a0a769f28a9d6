// The help browser on the longest help page, the whole console side running
// headless: the panel's HELP key opens HELP CONTENTS, the longest topic is
// chosen and OPEN shows it in HELP.
//
// HelpPageScrollRedraw: one iteration scrolls the page one row (down until
// the end, then up again) and redraws the browser pane whole. Target: within
// 10 % of the 10 ms tick in a Release build; the counter "period_percent" is
// the CPU time of one iteration in percent of 10 ms (Google Benchmark prints
// an inverted rate with the unit "s": read 0.5s as 0.5 %).
//
// HelpPageLayout: one iteration opens and closes the HELP window on the
// longest page, which lays the page out twice (measuring, then drawing into
// the page image); no target, the time is noted. "page_rows" is the page's
// height in scroll rows, "page_chars" its length.

#include "bench/BenchConsole.h"
#include "console/hmi/CHMIWindow.h"
#include "console/screens/help/CHelpPaneHelpBrowser.h"
#include "console/screens/help/CHelpTopics.h"
#include "console/screens/help/HelpScreens.h"
#include "tests/support/PaneSearch.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t kHelpKey = 0x1100;
constexpr std::int32_t kOpenKey = 0x0300; // soft key 0

// The topic whose page is longest.
int LongestTopic()
{
    const auto pages = HelpPageTexts();
    int longest = 0;
    for (std::size_t n = 0; n < pages.size(); ++n) {
        if (std::strlen(pages[n]) > std::strlen(pages[static_cast<std::size_t>(longest)])) {
            longest = static_cast<int>(n);
        }
    }
    return longest;
}

// The one pane of a kind in a window, or null.
template <class T>
T* FindIn(CHMIPane* window)
{
    const std::vector<T*> found = test::PanesOf<T>(window);
    return found.size() == 1 ? found.front() : nullptr;
}

CHMIWindow* Front() { return GetCurrentWindowGroup() != nullptr ? GetCurrentWindowGroup()->GetFront() : nullptr; }

// HELP, the longest topic, OPEN: the browser on its page, or null.
CHelpPaneHelpBrowser* OpenLongestPage(bench::CConsole& console)
{
    console.Press(kHelpKey);
    auto* list = FindIn<CHelpCrsScrollListV>(Front());
    if (list == nullptr) return nullptr;
    // Selecting the row already selected answers false.
    (void)list->GetScrollList().Select(LongestTopic());
    if (list->GetScrollList().GetSelected() != LongestTopic()) return nullptr;
    list->GetScrollList().Update();
    console.Ticks(3);
    console.Press(kOpenKey);
    return FindIn<CHelpPaneHelpBrowser>(Front());
}

void HelpPageScrollRedraw(benchmark::State& state)
{
    bench::CConsole console;
    CHelpPaneHelpBrowser* browser = OpenLongestPage(console);
    if (browser == nullptr || browser->GetList().GetCount() <= browser->GetList().GetVisibleRows()) {
        state.SkipWithError("the longest help page is not open or does not scroll");
        return;
    }
    CHMIScrollList& rows = browser->GetList();
    std::int32_t key = help::kKeyScrollDown;
    for (auto _ : state) {
        const std::int32_t first = rows.GetFirst();
        (void)browser->OnKeyDown(key);
        if (rows.GetFirst() == first) {
            key = key == help::kKeyScrollDown ? help::kKeyScrollUp : help::kKeyScrollDown;
            (void)browser->OnKeyDown(key);
        }
        browser->Draw();
    }
    state.counters["page_rows"] = rows.GetCount();
    state.counters["period_percent"] = bench::PeriodPercent(state);
}
BENCHMARK(HelpPageScrollRedraw);

void HelpPageLayout(benchmark::State& state)
{
    bench::CConsole console;
    CHelpPaneHelpBrowser* browser = OpenLongestPage(console);
    CHelpScreens* screens = CHelpScreens::Get();
    if (browser == nullptr || screens == nullptr) {
        state.SkipWithError("the longest help page is not open");
        return;
    }
    const std::int32_t rows = browser->GetList().GetCount();
    CHMIWindow* contents = screens->Contents().FindOpen();
    const char* page = HelpPageTexts()[static_cast<std::size_t>(LongestTopic())];
    for (auto _ : state) {
        (void)screens->Browser().Close();
        if (!screens->OpenPage(page, contents)) {
            state.SkipWithError("the HELP window did not open");
            return;
        }
    }
    state.counters["page_rows"] = rows;
    state.counters["page_chars"] = static_cast<double>(std::strlen(page));
}
BENCHMARK(HelpPageLayout)->Unit(benchmark::kMicrosecond);

} // namespace
