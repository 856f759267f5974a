// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One request to the help system: which kind of help, what was asked for and in
// which help file. Kept as a value so that tests can compare what was asked.

#include <QString>

namespace platform {

struct HelpRequest {
    enum class Kind { Context, Keyword, Topic };

    Kind kind = Kind::Context;
    int context = 0;  // the context number, for Kind::Context
    QString text;     // the keyword or the topic
    QString helpFile; // full path of the help file

    friend bool operator==(const HelpRequest&, const HelpRequest&) = default;
};

} // namespace platform
