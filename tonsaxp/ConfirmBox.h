// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The warning box that asks before each file of a batch run is overwritten:
// buttons Yes, No, Abort and Yes to all, Enter answers Yes, Esc answers No,
// closing it by its title bar answers Closed. GUI thread.

#include "engine/batch/BatchLog.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPushButton;

namespace tonsaxp {

// Where the box goes: horizontally centred on the screen with its top edge at
// top; when top is negative, centred on the screen both ways.
QPoint confirmBoxPosition(const QSize& boxFrame, const QRect& screen, int top);

class ConfirmBox : public QDialog {
    Q_OBJECT
public:
    ConfirmBox(QWidget* owner, const QString& text);

    // The button that ends the box for each answer (Yes, No, Abort, YesToAll).
    QPushButton* button(batch::BatchAnswer answer) const;

    // Shows the box at confirmBoxPosition on the owner's screen for this top.
    void placeAt(int top);

    // The answer after exec(): the button pressed, No for Esc, Closed otherwise.
    batch::BatchAnswer answer() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* addAnswerButton(const QString& caption, batch::BatchAnswer answer);

    QPushButton* yes_ = nullptr;
    QPushButton* no_ = nullptr;
    QPushButton* abort_ = nullptr;
    QPushButton* yesToAll_ = nullptr;
};

// Shows the box modally, owned by owner, at confirmBoxPosition on the owner's
// screen, and returns the answer. text is shown with its line feed as a line
// break; the carriage return after it draws nothing.
batch::BatchAnswer askConfirmation(QWidget* owner, const QString& text, int top);

} // namespace tonsaxp
