// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/Prompt.h"

#include "engine/text/Translate.h"
#include "tools/tonsa/LogEscape.h"

#include <array>
#include <string>

namespace tonsa {

using batch::BatchAnswer;

namespace {

// Each answer is given by its key, its English word, or its button's word, in
// either language; the choices line shows the key and the button's word.
struct AnswerWords {
    BatchAnswer answer;
    std::string_view key;
    std::string_view word;
    std::string_view button; // Japanese; shown translated
};

constexpr std::array<AnswerWords, 4> kAnswers{{
    {BatchAnswer::Yes, "y", "yes", QT_TRANSLATE_NOOP("tonsa::Prompt", "はい")},
    {BatchAnswer::No, "n", "no", QT_TRANSLATE_NOOP("tonsa::Prompt", "いいえ")},
    {BatchAnswer::Abort, "q", "abort", QT_TRANSLATE_NOOP("tonsa::Prompt", "中止")},
    {BatchAnswer::YesToAll, "a", "all", QT_TRANSLATE_NOOP("tonsa::Prompt", "すべてはい")},
}};

// "[y] はい  [n] いいえ  [q] 中止  [a] すべてはい (Enter: はい) ? "
std::string choicesText()
{
    std::string line;
    for (const AnswerWords& a : kAnswers) {
        if (!line.empty())
            line += "  ";
        line += "[" + std::string(a.key) + "] " + std::string(text::translate("tonsa::Prompt", a.button));
    }
    return line + " (Enter: " + std::string(text::translate("tonsa::Prompt", kAnswers[0].button)) + ") ? ";
}

std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

std::optional<BatchAnswer> answerOf(std::string_view typed)
{
    const std::string word = lowerAscii(trimmed(typed));
    if (word.empty())
        return BatchAnswer::Yes;
    if (word == "\x1b")
        return BatchAnswer::No;
    for (const AnswerWords& a : kAnswers)
        if (word == a.key || word == a.word || word == a.button ||
            word == lowerAscii(text::translate("tonsa::Prompt", a.button)))
            return a.answer;
    return std::nullopt;
}

BatchAnswer askConfirmation(std::istream& in, std::ostream& out, std::string_view name)
{
    out << text::translate("tonsa::Prompt", "警告") << ": " << batch::confirmationText(escapeForLog(name)) << '\n';
    const std::string choices = choicesText();
    for (;;) {
        out << choices << std::flush;
        std::string line;
        if (!std::getline(in, line)) {
            in.clear(); // end of input on a terminal (Ctrl-D) closes this question only
            out << '\n' << std::flush;
            return BatchAnswer::Closed;
        }
        if (const auto answer = answerOf(line))
            return *answer;
    }
}

} // namespace tonsa
