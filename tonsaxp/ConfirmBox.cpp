// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/ConfirmBox.h"

#include "platform/qt/FramePlacement.h"
#include "platform/qt/TitleBarButtons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace tonsaxp {

namespace {

// exec()'s result for a box closed without a button (title bar, window manager).
constexpr int kClosedResult = 0;

int resultOf(batch::BatchAnswer answer)
{
    return static_cast<int>(answer) + 1; // never kClosedResult
}

} // namespace

QPoint confirmBoxPosition(const QSize& boxFrame, const QRect& screen, int top)
{
    const int left = screen.x() + (screen.width() - boxFrame.width()) / 2;
    if (top < 0) {
        return {left, screen.y() + (screen.height() - boxFrame.height()) / 2};
    }
    return {left, top};
}

ConfirmBox::ConfirmBox(QWidget* owner, const QString& text) : QDialog(owner)
{
    setWindowTitle(tr("警告"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    platform::setTitleBarButtons(*this, {.systemMenu = true});

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);

    // The question holds LF then CR; a label breaks at the LF and would draw the CR.
    QString shown = text;
    shown.remove(QLatin1Char('\r'));
    auto* message = new QLabel(shown, this);
    message->setTextFormat(Qt::PlainText);
    message->setTextInteractionFlags(Qt::NoTextInteraction);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addWidget(message, 1);

    // Our own row rather than QMessageBox: its button box reorders by role per
    // desktop, and the order here is fixed.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    yes_ = addAnswerButton(tr("はい(&Y)"), batch::BatchAnswer::Yes);
    no_ = addAnswerButton(tr("いいえ(&N)"), batch::BatchAnswer::No);
    abort_ = addAnswerButton(tr("中止(&A)"), batch::BatchAnswer::Abort);
    yesToAll_ = addAnswerButton(tr("すべてはい(&A)"), batch::BatchAnswer::YesToAll);
    for (QPushButton* b : {yes_, no_, abort_, yesToAll_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    yes_->setDefault(true);
    yes_->setFocus();
}

QPushButton* ConfirmBox::addAnswerButton(const QString& caption, batch::BatchAnswer answer)
{
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(true);
    connect(b, &QPushButton::clicked, this, [this, answer] { done(resultOf(answer)); });
    return b;
}

QPushButton* ConfirmBox::button(batch::BatchAnswer answer) const
{
    switch (answer) {
    case batch::BatchAnswer::Yes:
        return yes_;
    case batch::BatchAnswer::No:
        return no_;
    case batch::BatchAnswer::Abort:
        return abort_;
    case batch::BatchAnswer::YesToAll:
        return yesToAll_;
    default:
        return nullptr;
    }
}

batch::BatchAnswer ConfirmBox::answer() const
{
    for (batch::BatchAnswer a : {batch::BatchAnswer::Yes, batch::BatchAnswer::No, batch::BatchAnswer::Abort, batch::BatchAnswer::YesToAll}) {
        if (result() == resultOf(a)) {
            return a;
        }
    }
    return batch::BatchAnswer::Closed;
}

void ConfirmBox::placeAt(int top)
{
    // Placed by its outer frame once showing has settled the box's size, and
    // again when the window manager's frame arrives.
    platform::placeOuterFrame(*this, [top](const QWidget& box, const QMargins& frame) {
        const QWidget* owner = box.parentWidget();
        const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
        const QSize outer = box.size().grownBy(frame);
        if (screen == nullptr)
            return QRect(box.frameGeometry().topLeft(), outer);
        return QRect(confirmBoxPosition(outer, screen->geometry(), top), outer);
    });
}

void ConfirmBox::keyPressEvent(QKeyEvent* event)
{
    // QDialog treats Esc like closing the window; here it is the No button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        done(resultOf(batch::BatchAnswer::No));
        return;
    }
    QDialog::keyPressEvent(event);
}

batch::BatchAnswer askConfirmation(QWidget* owner, const QString& text, int top)
{
    ConfirmBox box(owner, text);
    box.placeAt(top);
    box.setResult(kClosedResult);
    box.exec();
    return box.answer();
}

} // namespace tonsaxp
