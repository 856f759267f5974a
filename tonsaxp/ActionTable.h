// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The main window's commands, each declared once: the window's member that holds
// it, its caption, hint, shortcut, glyph, help number and type, category,
// starting state and the handler it runs. The window creates and connects them
// all in one loop.

#include <QKeySequence>

#include <span>

class QAction;

namespace platform {
class PictureFileDialog;
}

namespace tonsaxp {

class TMainForm;

enum class HelpType { Keyword, Context };

struct ActionDescription {
    QAction* TMainForm::*member; // where the window keeps the action
    const char* name;            // object name, as the handlers call the action
    const char* caption;         // UTF-8 Japanese source text, with "&" before the access key
    const char* hint;            // short|long; empty for none (translated as the caption)
    QKeyCombination shortcut;
    int glyph;       // index into the image list; -1 for none
    int helpContext; // 0 for none
    HelpType helpType;
    const char* category;
    bool enabledAtStart;          // false: the command works on the shown picture and follows it
    void (TMainForm::*handler)(); // runs when the action is triggered
    // When set, the action first runs this dialog and calls the handler only on OK.
    platform::PictureFileDialog TMainForm::*dialog = nullptr;
};

std::span<const ActionDescription> actionDescriptions();

// Properties every action and menu entry carries for help and for the form.
inline constexpr char kHelpContextProperty[] = "helpContext"; // int
inline constexpr char kHelpTypeProperty[] = "helpType";       // "context" or "keyword"
inline constexpr char kCategoryProperty[] = "category";       // QString

} // namespace tonsaxp
