#pragma once
// The main window's commands as its form describes them: caption, hint,
// shortcut, glyph, help number and type, category and starting state.

#include <QKeySequence>

#include <span>

namespace tonsaxp {

enum class HelpType { Keyword, Context };

struct ActionDescription {
    const char* name;    // object name, as the handlers call the action
    const char* caption; // UTF-8, with "&" before the access key
    const char* hint;    // short|long; empty for none
    QKeyCombination shortcut;
    int glyph;       // index into the image list; -1 for none
    int helpContext; // 0 for none
    HelpType helpType;
    const char* category;
    bool enabledAtStart;
};

std::span<const ActionDescription> actionDescriptions();

// Properties every action and menu entry carries for help and for the form.
inline constexpr char kHelpContextProperty[] = "helpContext"; // int
inline constexpr char kHelpTypeProperty[] = "helpType";       // "context" or "keyword"
inline constexpr char kCategoryProperty[] = "category";       // QString
inline constexpr char kImageIndexProperty[] = "imageIndex";   // int, -1 for none

} // namespace tonsaxp
