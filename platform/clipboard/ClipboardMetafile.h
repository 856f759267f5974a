// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Metafile pictures on the clipboard, beside bitmaps: which picture the clipboard
// offers first, in the order it lists its formats, and a metafile's bytes. An
// enhanced metafile is MIME data image/emf or image/x-emf, a Windows metafile
// image/wmf or image/x-wmf. GUI thread only.

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

class QMimeData;

namespace platform {

// Japanese source texts of the clipboard's messages; thrown translated.
inline constexpr const char* kInvalidClipboardFormatMessage =
    QT_TRANSLATE_NOOP("platform::Clipboard", "無効なクリップボード フォーマットです");
inline constexpr const char* kClipboardOpenMessage =
    QT_TRANSLATE_NOOP("platform::Clipboard", "クリップボードを開くことができません");

// A clipboard message in the language the program speaks, as the exceptions carry it.
std::string clipboardMessage(const char* source);

enum class ClipboardPicture { None, Bitmap, EnhancedMetafile, WindowsMetafile };

// The picture a paste takes from data: the first of its formats, in its order,
// that is an image Qt can read or one of the metafile types.
ClipboardPicture firstPictureOf(const QMimeData* data);

// The same for the system clipboard; EClipboardError "クリップボードを開くことが
// できません" when there is no clipboard.
ClipboardPicture firstClipboardPicture();

// The bytes of the clipboard's first listed format of that metafile kind.
// EClipboardError "無効なクリップボード フォーマットです" when it has none.
std::vector<std::uint8_t> clipboardMetafileBytes(ClipboardPicture kind);

// Puts a metafile's bytes on the clipboard under both of its kind's types.
void setClipboardMetafile(const std::vector<std::uint8_t>& bytes, ClipboardPicture kind);

// Remembers whether the clipboard offers a bitmap or a metafile, refreshed only
// when the clipboard announces a change, so idle-time checks cost nothing.
class ClipboardPictureWatch : public QObject {
    Q_OBJECT
  public:
    explicit ClipboardPictureWatch(QObject* parent = nullptr);
    bool offersPicture() const { return offers_; }

  private:
    void refresh();
    bool offers_ = false;
};

} // namespace platform
