// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A tool bar button that shows a hint's short part as its tool tip and its long
// part in the status bar: its own hint when it has one, else its action's.
// An empty short part shows no tool tip at all (not the caption, as Qt would).

#include <QToolButton>

namespace tonsaxp {

class HintToolButton : public QToolButton {
    Q_OBJECT
  public:
    explicit HintToolButton(QWidget* parent = nullptr);

    // Makes the action the button's command (its face, state and hint).
    void bindAction(QAction* action);

    // A hint of the button's own, shown in place of its action's.
    void setOwnHint(const QString& hint) { ownHint_ = hint; }
    QString hint() const;

  protected:
    bool event(QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

  private:
    void clearQtTips();
    QString ownHint_;
};

} // namespace tonsaxp
