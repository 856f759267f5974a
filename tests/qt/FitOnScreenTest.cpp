// SPDX-License-Identifier: GPL-2.0-or-later
// Where a form's outer frame lands on a screen's available area: the form's
// own position while the whole frame fits, else moved just enough to fit.
#include "platform/qt/FramePlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FitCase {
    std::string name;
    QRect outer;
    QRect available;
    bool resizable;
    QRect fitted;
};

class FitOnScreen : public testing::TestWithParam<FitCase> {};

TEST_P(FitOnScreen, KeepsTheFormsPlaceOrMovesJustEnough)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(platform::fitOnScreen(c.outer, c.available, c.resizable), c.fitted);
}

const QRect kMainForm(197, 111, 504, 561);

INSTANTIATE_TEST_SUITE_P(
    Frames, FitOnScreen,
    testing::Values(
        FitCase{"FitsUnchanged", kMainForm, QRect(0, 0, 1280, 900), true, kMainForm},
        FitCase{"FitsExactly", QRect(0, 0, 1280, 900), QRect(0, 0, 1280, 900), true, QRect(0, 0, 1280, 900)},
        // 1920 x 1080 at twice the size: 960 x 540 logical pixels, a 32-pixel panel.
        FitCase{"TallerThanAScaledScreenShrinks", kMainForm, QRect(0, 32, 960, 508), true, QRect(197, 32, 504, 508)},
        FitCase{"TallerFixedKeepsItsTitleBarOnScreen", kMainForm, QRect(0, 32, 960, 508), false,
                QRect(197, 32, 504, 561)},
        FitCase{"PastTheBottomMovesUp", QRect(100, 500, 300, 200), QRect(0, 0, 800, 600), false,
                QRect(100, 400, 300, 200)},
        FitCase{"PastTheRightMovesLeft", QRect(700, 10, 300, 200), QRect(0, 0, 800, 600), false,
                QRect(500, 10, 300, 200)},
        FitCase{"AboveAPanelMovesDown", QRect(10, 0, 300, 200), QRect(0, 32, 800, 568), false,
                QRect(10, 32, 300, 200)},
        FitCase{"LeftOfASecondScreenMovesRight", QRect(1200, 50, 300, 200), QRect(1280, 0, 1024, 768), false,
                QRect(1280, 50, 300, 200)},
        FitCase{"NoAvailableAreaKnown", kMainForm, QRect(), true, kMainForm}),
    [](const testing::TestParamInfo<FitCase>& row) { return row.param.name; });

} // namespace
