// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// `tonsa render`: each metafile (EMF or WMF, told apart by content) drawn as
// Mirel draws it, at its own size, and written as a PNG or BMP file. Main
// thread only; one file after another.

#include "tools/tonsa/Console.h"
#include "tools/tonsa/Options.h"

#include <string>
#include <vector>

namespace tonsa {

// Where each metafile's picture goes: --output-file as given, or in the -o
// folder under the metafile's name with the format's extension. A non-empty
// refusal means the run must not start (exit 2): two metafiles would share a
// picture, a picture would land on one of the metafiles, the folder cannot be
// made.
struct RenderPlan {
    std::vector<std::string> outputs; // per input, in input order
    std::string refusal;
};
RenderPlan planRender(const Options& options);

int runRender(const Options& options, Console& console);

} // namespace tonsa
