#include "tools/tonsa/Prompt.h"

#include "tools/tonsa/LogEscape.h"

#include <string>

namespace tonsa {

using batch::BatchAnswer;

namespace {

constexpr std::string_view kChoices = "[y] はい  [n] いいえ  [q] 中止  [a] すべてはい (Enter: はい) ? ";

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
    if (word.empty() || word == "y" || word == "yes" || word == "はい")
        return BatchAnswer::Yes;
    if (word == "n" || word == "no" || word == "いいえ" || word == "\x1b")
        return BatchAnswer::No;
    if (word == "q" || word == "abort" || word == "中止")
        return BatchAnswer::Abort;
    if (word == "a" || word == "all" || word == "すべてはい")
        return BatchAnswer::YesToAll;
    return std::nullopt;
}

BatchAnswer askConfirmation(std::istream& in, std::ostream& out, std::string_view name)
{
    out << "警告: " << batch::confirmationText(escapeForLog(name)) << '\n';
    for (;;) {
        out << kChoices << std::flush;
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
