// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A push button bound to an action: it shows the action's caption, is enabled
// exactly when the action is, and runs it when clicked. GUI thread only.

#include <QPushButton>

class QAction;

namespace mirel {

class ActionButton : public QPushButton {
    Q_OBJECT
  public:
    ActionButton(QAction* action, QWidget* parent);

  private:
    void follow();
    QAction* action_;
};

} // namespace mirel
