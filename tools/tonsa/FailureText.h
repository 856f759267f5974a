// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The stderr text of a file that failed: the engine's message (the one the
// windows show) and what the system or the budget says about the cause.

#include "engine/graphics/ErrorText.h"

#include <exception>
#include <string>

namespace tonsa {

// e.g. "ファイル a.bmp を作成できません: No space left on device".
std::string failureText(const std::string& path, const std::exception& e);

// A file written, but not all as it was (owner, flags, other links): the
// engine's warning text for stderr.
std::string warningText(const graphics::Message& message);

} // namespace tonsa
