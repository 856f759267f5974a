// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The application object: its title, its standard error box and the program's
// own path. Any exception that leaves an event handler is caught here, in the
// event dispatch, and shown in the standard error box; the program carries on.
// GUI thread only.

#include "engine/text/Language.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace platform {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    static Application* instance();

    // The language the windows speak, chosen once when the application is made
    // (from the user's locale); Japanese when the English texts cannot be loaded.
    text::Language language() const { return language_; }

    // The application title: caption of the standard error box (and, on the old
    // platform, the task-bar text). Not Qt's display name, which Qt would append
    // to every window caption.
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    // The help file's path as the program last set it.
    QString helpFile() const { return helpFile_; }
    void setHelpFile(const QString& path) { helpFile_ = path; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the standard error box for an exception that left a command.
    void showException(const std::exception& error);
    void showException(const QString& message);

    // Where error boxes go; tests replace it to read what would be shown.
    using ErrorReporter = std::function<void(const QString& caption, const QString& message)>;
    void setErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }

  private:
    text::Language language_ = text::Language::Japanese;
    QString title_;
    QString helpFile_;
    ErrorReporter reporter_;
    bool onWayland_ = false;
};

// The message for a failure that carries none of its own.
QString unknownErrorText();

// The message as the standard error box shows it: "." appended when the last
// character sorts after ".".
QString errorBoxText(const QString& message);

// Maps the Windows fonts the forms name to installed faces of like metrics
// (the application object does this when it is made).
void useFormFonts();

// Runs f, showing any exception in the standard error box instead of letting it
// escape; for code reached outside Qt's event dispatch (timers' lambdas, start-up).
// Returns false when f threw.
bool runGuarded(const std::function<void()>& f);

} // namespace platform
