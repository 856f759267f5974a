// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/appearance/FadeSteps.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Each case holds the starting value, the limit, the step size and the value the step should give.
struct Step {
    int value, limit, step, expected;
};

// GoogleTest calls this to name a failing case; it prints only the inputs, not the expected value.
void PrintTo(const Step& s, std::ostream* os)
{
    *os << s.value << "," << s.limit << "," << s.step;
}

class StepUpCases : public ::testing::TestWithParam<Step> {};
class StepDownCases : public ::testing::TestWithParam<Step> {};

TEST_P(StepUpCases, StopsAtTheLimit)
{
    const Step s = GetParam();
    EXPECT_EQ(platform::StepUp(s.value, s.limit, s.step), s.expected);
}

TEST_P(StepDownCases, StopsAtTheLimit)
{
    const Step s = GetParam();
    EXPECT_EQ(platform::StepDown(s.value, s.limit, s.step), s.expected);
}

// StepUp adds the step but never passes the limit: 245 + 10 gives 255, and so does 250, not 260. A
// value already above the limit, such as 300, is pulled down to it, while -30 + 10 = -20 stays
// short of 0.
INSTANTIATE_TEST_SUITE_P(FadeIn, StepUpCases,
                         ::testing::Values(Step{0, 255, 10, 10}, Step{240, 255, 10, 250}, Step{245, 255, 10, 255},
                                           Step{250, 255, 10, 255}, Step{255, 255, 10, 255}, Step{300, 255, 10, 255},
                                           Step{-5, 0, 10, 0}, Step{-30, 0, 10, -20}));

// StepDown clamps the same way from above: 15 - 20 gives 0, not -5, and -10 is raised to 0. With
// 300 and a limit of 255, 300 - 20 = 280 is still above the limit, so it stands.
INSTANTIATE_TEST_SUITE_P(FadeOut, StepDownCases,
                         ::testing::Values(Step{255, 0, 20, 235}, Step{20, 0, 20, 0}, Step{15, 0, 20, 0},
                                           Step{40, 0, 20, 20}, Step{0, 0, 20, 0}, Step{-10, 0, 20, 0},
                                           Step{300, 255, 20, 280}));

} // namespace
