// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Runs a piece of work in a child process of its own, so that a library that
// crashes or loops on a hostile file takes down only that child: libemf2svg
// dereferences a null string on some text drawn by glyph index (found by
// fuzzing), and such faults cannot be told from the outside beforehand.

#include <functional>
#include <optional>
#include <string>

namespace metafile {

// work's result, or nothing when work gave nothing, the child ended by a
// signal or the time ran out (the child is then killed).
std::optional<std::string> runIsolated(const std::function<std::optional<std::string>()>& work, int timeoutMs);

} // namespace metafile
