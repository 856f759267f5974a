#pragma once
// The picture preview beside Mirel's file dialogs: the selected bitmap, metafile
// or icon scaled into a small box, with its size below; anything unreadable
// shows nothing. GUI thread only.

#include <QWidget>

class QLabel;

namespace mirel {

class PicturePreviewPane : public QWidget {
    Q_OBJECT
  public:
    explicit PicturePreviewPane(QWidget* parent = nullptr);

    void showFile(const QString& path);
    bool showsPicture() const;

  private:
    QLabel* image_;
    QLabel* size_;
};

} // namespace mirel
