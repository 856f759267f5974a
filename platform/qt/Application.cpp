// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt/Application.h"

#include "platform/qt/Accessibility.h"
#include "platform/qt/CompositorSizes.h"
#include "platform/qt/WindowSystem.h"

#include "platform/qt/DataFiles.h"
#include "platform/qt/Translations.h"
#include "engine/text/Translate.h"

#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace platform {

QString unknownErrorText()
{
    return Application::tr("不明なエラーが発生しました");
}

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    useFormFonts();
    installAccessibility();
    onWayland_ = windowSystemIsWayland();
    // Japanese unless the user's locale asks for English; decided here once,
    // before any window exists, so every text of a run speaks one language.
    const text::Language wanted = text::languageFromEnvironment();
    if (installTranslations(*this, wanted, dataFilePath(QString::fromUtf16(kEnglishTranslationFile))))
        language_ = wanted;
    // The engine's texts follow, also when the English file is missing.
    text::setLanguage(language_);
    reporter_ = [](const QString& caption, const QString& message) {
        QMessageBox box(QMessageBox::Critical, caption, message, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    };
}

void useFormFonts()
{
    // The forms name Windows fonts. Left to fontconfig, "ＭＳ Ｐゴシック" and
    // "システム" become DejaVu Sans, whose Latin letters are far wider, so the
    // texts outgrow the boxes laid out for them. IPA's Gothic faces are drawn
    // to the same metrics as the Japanese Windows ones (P: proportional); DejaVu
    // Sans Condensed is close to Tahoma's width. Japanese text in a Latin face
    // still falls back to IPA.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), {QStringLiteral("IPAPGothic")});
    QFont::insertSubstitutions(QStringLiteral("システム"), {QStringLiteral("IPAPGothic")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("IPAPGothic")});
}

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        if (!onWayland_ || !receiver->isWidgetType() || !static_cast<QWidget*>(receiver)->isWindow())
            return QApplication::notify(receiver, event);
        // Either may be gone once the event has been delivered.
        const QEvent::Type type = event->type();
        const bool fromWindowSystem = event->spontaneous();
        const QPointer<QWidget> widget(static_cast<QWidget*>(receiver));
        const bool result = QApplication::notify(receiver, event);
        if (widget)
            followCompositorSizes(*widget, type, fromWindowSystem);
        return result;
    } catch (const std::exception& error) {
        showException(error);
    } catch (...) {
        showException(unknownErrorText());
    }
    return false;
}

void Application::showException(const std::exception& error)
{
    showException(QString::fromUtf8(error.what()));
}

void Application::showException(const QString& message)
{
    if (reporter_)
        reporter_(title_, errorBoxText(message));
}

bool runGuarded(const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (const std::exception& error) {
        if (auto* app = Application::instance())
            app->showException(error);
    } catch (...) {
        if (auto* app = Application::instance())
            app->showException(unknownErrorText());
    }
    return false;
}

} // namespace platform
