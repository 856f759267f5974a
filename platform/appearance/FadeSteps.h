// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One step of a fade towards a limit, never past it. Plain C++.

namespace platform {

// value + step while that stays at or below limit, otherwise limit.
constexpr int StepUp(int value, int limit, int step)
{
    return limit >= value + step ? value + step : limit;
}

// value - step while that stays at or above limit, otherwise limit.
constexpr int StepDown(int value, int limit, int step)
{
    return limit <= value - step ? value - step : limit;
}

} // namespace platform
