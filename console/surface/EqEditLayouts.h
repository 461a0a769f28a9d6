#pragma once

// The compiled-in layout streams of the EQ band columns, built on first use
// and kept for the whole run.

class CHMILayout;

[[nodiscard]] const CHMILayout* EqEditLoStream();
[[nodiscard]] const CHMILayout* EqEditLoQStream();
[[nodiscard]] const CHMILayout* EqEditLoNoQStream();
[[nodiscard]] const CHMILayout* EqEditLoMidStream();
[[nodiscard]] const CHMILayout* EqEditHiMidStream();
[[nodiscard]] const CHMILayout* EqEditHiStream();
[[nodiscard]] const CHMILayout* EqEditHiQStream();
[[nodiscard]] const CHMILayout* EqEditHiNoQStream();
[[nodiscard]] const CHMILayout* EqEdit8FirstStream();
[[nodiscard]] const CHMILayout* EqEdit8MidStream();
[[nodiscard]] const CHMILayout* EqEdit8LastStream();
[[nodiscard]] const CHMILayout* EqEdit8QStream();
[[nodiscard]] const CHMILayout* EqEdit8FreqStream();
[[nodiscard]] const CHMILayout* EqEdit8GainStream();
[[nodiscard]] const CHMILayout* EqEdit8EmptyStream();
