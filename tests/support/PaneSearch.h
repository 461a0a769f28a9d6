#pragma once

// Finding panes of a kind in a pane tree, for tests that check what a screen built.

#include "console/hmi/CHMIPane.h"

#include <vector>

namespace test {

// Every pane of kind T under the pane (itself included), in building order.
template <class T>
void CollectPanes(CHMIPane& pane, std::vector<T*>& found)
{
    if (auto* match = dynamic_cast<T*>(&pane); match != nullptr) found.push_back(match);
    pane.GetChildren().ForEach([&found](CHMIPane& child) { CollectPanes(child, found); });
}

template <class T>
std::vector<T*> PanesOf(CHMIPane* root)
{
    std::vector<T*> found;
    if (root != nullptr) CollectPanes(*root, found);
    return found;
}

} // namespace test
