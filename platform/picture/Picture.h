// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The picture: nothing, or one graphic (a bitmap, a metafile or an icon). It
// loads from a file by the file's extension or from the clipboard, and gives its
// graphic as a bitmap. GUI thread only (icons and the clipboard go through Qt).

#include "engine/graphics/Bitmap.h"
#include "engine/metafile/Metafile.h"

#include <QtGlobal>

#include <optional>
#include <string>
#include <variant>

namespace platform {

// Japanese source text; %s is the extension without its dot.
inline constexpr const char* kUnknownExtensionMessage =
    QT_TRANSLATE_NOOP("platform::Picture", "拡張子 .%s の画像形式は処理できません");

class Picture {
  public:
    enum class Kind { Empty, Bitmap, Metafile, Icon };

    Kind kind() const;
    bool hasGraphic() const { return kind() != Kind::Empty; }
    int width() const; // 0 when empty
    int height() const;

    // Chooses the kind by extension without regard to case: bmp, emf, wmf, ico.
    // Any other extension or none: EInvalidGraphic "拡張子 .%s の画像形式は処理
    // できません" with the extension (lower case, no dot). Also EFOpenError and the
    // invalid-data errors of each kind. On failure the picture is unchanged.
    void loadFromFile(const std::string& path);

    // Takes the first picture the clipboard lists: a bitmap or a metafile. Throws
    // EClipboardError "無効なクリップボード フォーマットです" when it holds neither.
    // On failure the picture is unchanged.
    void loadFromClipboard();

    void assign(graphics::Bitmap bitmap);
    void assign(metafile::Metafile metafile);
    void clear();

    // The graphic as held; only valid for its kind.
    const graphics::Bitmap& bitmap() const;
    const metafile::Metafile& metafile() const;

    // A bitmap graphic as it is; any other drawn at its own size on white into a
    // new device-dependent bitmap. Empty: an empty bitmap.
    graphics::Bitmap toBitmap() const;

    // Draws the graphic onto target with its top-left corner at (0, 0) at its own
    // size, clipped to the target; where it paints nothing the target is untouched.
    void drawOn(graphics::Bitmap& target) const;

  private:
    struct Icon {
        graphics::Bitmap image;
    };
    std::variant<std::monostate, graphics::Bitmap, metafile::Metafile, Icon> graphic_;
};

// The message for a refused extension ("" for none).
std::string unknownExtensionMessage(const std::string& extensionWithoutDot);

} // namespace platform
