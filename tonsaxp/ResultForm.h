// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The modal window that reports a batch run: a heading, then one rich-text line
// per folder and per handled file in three styles, above an OK button. Filled
// while hidden, shown modally at the end of the run, released after; it fades in
// when shown and out when closed. GUI thread.

#include "platform/appearance/FadingDialog.h"
#include "engine/graphics/Color.h"

#include <QString>

class QPushButton;
class QTextEdit;

namespace tonsaxp {

class TResultForm : public platform::FadingDialog {
    Q_OBJECT
public:
    explicit TResultForm(QWidget* owner);

    // Each appends text (one line, no line break) as the new last line. The
    // colours are resolved now, so a later palette change leaves the line as it
    // was. A failure while appending is swallowed: the line is then missing.
    void AddPlainLine(const QString& text);  // button text colour
    void AddNoticeLine(const QString& text); // tooltip text on tooltip background
    void AddErrorLine(const QString& text);  // as a notice, bold

    QTextEdit* RichEdit1 = nullptr;
    QPushButton* Button1 = nullptr;

private:
    void FormCreate();
    void appendLine(const QString& text, graphics::TColor textColor, graphics::TColor backColor, bool background,
                    bool bold);
};

} // namespace tonsaxp
