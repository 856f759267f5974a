// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The picture file dialogs: open one picture, choose several, or save, each
// with a preview of the selected file. All of them list Windows bitmaps only and
// append ".bmp" to a typed name that has no extension; the save dialog asks
// before overwriting a file. GUI thread only.

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

class PictureFileDialog {
  public:
    enum class Kind { Open, OpenMany, Save };

    // The one filter entry every picture dialog offers.
    static QString filter();

    PictureFileDialog(Kind kind, QString title);

    Kind kind() const { return kind_; }
    QString title() const { return title_; }

    // The name the dialog starts with (and, after a confirm, the chosen one).
    QString fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }

    // Every chosen file after a confirm (one for Open and Save).
    QStringList files() const { return files_; }

    // Shows the dialog modally; true when the user confirmed a choice.
    // Cancelling changes nothing.
    bool execute(QWidget* parent);

  private:
    Kind kind_;
    QString title_;
    QString fileName_;
    QStringList files_;
};

} // namespace platform
