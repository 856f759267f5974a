#include "platform/qt/Application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>

namespace platform {

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Both programs speak Japanese, so the standard dialogs' own buttons and
    // labels do too (when Qt's translations are installed).
    useFormFonts();
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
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
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(error);
    } catch (...) {
        showException(QStringLiteral("不明なエラーが発生しました"));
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
            app->showException(QStringLiteral("不明なエラーが発生しました"));
    }
    return false;
}

} // namespace platform
