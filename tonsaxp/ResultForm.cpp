// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/ResultForm.h"

#include "platform/qt/SystemColors.h"
#include "platform/qt/TitleBarButtons.h"
#include "engine/batch/BatchLog.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace tonsaxp {

namespace {

// Enter in the log goes to the OK button, as in a view that does not want returns.
class ReturnToDefaultButton : public QObject {
public:
    ReturnToDefaultButton(QPushButton* button, QObject* parent) : QObject(parent), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                button_->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* button_;
};

} // namespace

TResultForm::TResultForm(QWidget* owner) : platform::FadingDialog(owner)
{
    setWindowTitle(tr("連続処理結果"));
    // A dialog border without system menu or close box: only OK ends it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(428, 288);
    platform::setTitleBarButtons(*this, {});

    QFont formFont(QStringLiteral("Tahoma"));
    formFont.setPixelSize(11);
    setFont(formFont);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(176, 256, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setGeometry(0, 0, 428, 247);
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setAcceptRichText(false);
    QPalette viewPal = RichEdit1->palette();
    viewPal.setColor(QPalette::Base, platform::toQColor(graphics::clBtnFace));
    RichEdit1->setPalette(viewPal);
    RichEdit1->installEventFilter(new ReturnToDefaultButton(Button1, this));

    setTabOrder(Button1, RichEdit1);
    Button1->setFocus();

    FormCreate();
}

void TResultForm::FormCreate()
{
    RichEdit1->clear();
    // The heading keeps the view's default format: no line style applies to it.
    RichEdit1->setPlainText(QString::fromStdString(batch::headingText()));
    FadeInEnabled = true;
}

void TResultForm::AddPlainLine(const QString& text)
{
    appendLine(text, graphics::clBtnText, 0, false, false);
}

void TResultForm::AddNoticeLine(const QString& text)
{
    appendLine(text, graphics::clInfoText, graphics::clInfoBk, true, false);
}

void TResultForm::AddErrorLine(const QString& text)
{
    appendLine(text, graphics::clInfoText, graphics::clInfoBk, true, true);
}

void TResultForm::appendLine(const QString& text, graphics::TColor textColor, graphics::TColor backColor,
                             bool background, bool bold)
{
    try {
        // Each line starts from the view's default format and sets only its own
        // attributes, so bold or a background never runs on into later lines.
        QTextCharFormat format;
        format.setForeground(platform::toQColor(textColor));
        if (background) {
            format.setBackground(platform::toQColor(backColor));
        }
        if (bold) {
            format.setFontWeight(QFont::Bold);
        }
        QTextCursor cursor(RichEdit1->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertText(text, format);
    } catch (...) {
        // A log line is not worth ending the run for; the line is left out.
    }
}

} // namespace tonsaxp
