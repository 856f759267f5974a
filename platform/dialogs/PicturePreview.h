#pragma once
// The preview beside the open dialog's file list: the selected bitmap scaled
// into a small box, with its size below. Files that are no readable bitmap
// show nothing. GUI thread only.

#include <QWidget>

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

} // namespace platform
