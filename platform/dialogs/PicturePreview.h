// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The preview beside the programs' open dialogs: the selected bitmap, metafile
// or icon fitted into a small box (never enlarged), with its size below. Files
// that are no readable picture show nothing. GUI thread only.

#include <QWidget>

class QFileDialog;
class QLabel;

namespace platform {

class PicturePreview : public QWidget {
    Q_OBJECT
  public:
    explicit PicturePreview(QWidget* parent = nullptr);

    // Shows the file's picture, or clears the preview when it cannot be read.
    void showFile(const QString& path);

    bool showsPicture() const;

  private:
    QLabel* image_;
    QLabel* size_;
};

// Puts a preview beside dialog's file list (Qt's own dialog, not the desktop's)
// that follows the selected file, and shows startFile (the file the dialog
// starts at, selected without a change signal) at once when there is one.
PicturePreview* attachPicturePreview(QFileDialog& dialog, const QString& startFile);

} // namespace platform
