// SPDX-License-Identifier: GPL-2.0-or-later
#include "mirel/ActionButton.h"

#include "platform/qt/Accessibility.h"

#include <QAction>

namespace mirel {

ActionButton::ActionButton(QAction* action, QWidget* parent) : QPushButton(parent), action_(action)
{
    // The changed signal keeps the button in step with later edits to the action, and the follow
    // call below copies the state the action has now.
    connect(action_, &QAction::changed, this, &ActionButton::follow);
    connect(this, &QPushButton::clicked, action_, &QAction::trigger);
    follow();
}

void ActionButton::follow()
{
    // Only the caption and the enabled state are copied from the action.
    setText(action_->text());
    // Spoken without the caption's access key "(&O)".
    setAccessibleName(platform::spokenCaption(action_->text()));
    setEnabled(action_->isEnabled());
}

} // namespace mirel
