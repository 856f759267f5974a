// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/ErrorText.h"

#include "engine/text/Translate.h"

#include <array>
#include <string_view>

namespace graphics {

namespace {

// The one table, in the order of ErrorCode. Context "graphics::Errors".
constexpr std::array<std::string_view, static_cast<std::size_t>(ErrorCode::Count)> kTexts = {
    QT_TRANSLATE_NOOP("graphics::Errors", "ビットマップイメージが不正です"),
    QT_TRANSLATE_NOOP("graphics::Errors", "ストリーム読み込みエラー"),
    QT_TRANSLATE_NOOP("graphics::Errors", "ファイル %1 は開けません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "ファイル %1 を作成できません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "メモリが不足しています"),
    QT_TRANSLATE_NOOP("graphics::Errors", "メタファイルが不正です"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG 画像が不正です"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF 画像が不正です"),
    QT_TRANSLATE_NOOP("graphics::Errors", "GIF 画像が不正です"),

    QT_TRANSLATE_NOOP("graphics::Errors", "通常のファイルではありません (%1)"),
    QT_TRANSLATE_NOOP("graphics::Errors", "FIFO"),
    QT_TRANSLATE_NOOP("graphics::Errors", "キャラクタデバイス"),
    QT_TRANSLATE_NOOP("graphics::Errors", "ブロックデバイス"),
    QT_TRANSLATE_NOOP("graphics::Errors", "ソケット"),
    QT_TRANSLATE_NOOP("graphics::Errors", "特殊ファイル"),
    QT_TRANSLATE_NOOP("graphics::Errors", "読み取り専用です"),
    QT_TRANSLATE_NOOP("graphics::Errors", "ほかの処理が使用中です"),
    QT_TRANSLATE_NOOP("graphics::Errors", "処理中にほかのプログラムが変更しました。その内容を残します"),
    QT_TRANSLATE_NOOP("graphics::Errors", "空のファイルです"),
    QT_TRANSLATE_NOOP("graphics::Errors", "入力ファイルそのものです"),
    QT_TRANSLATE_NOOP("graphics::Errors",
                      "誰でも書き込めるスティッキーなフォルダにある他人のシンボリックリンクです。たどりません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "画像のピクセルに %1 バイト必要です。上限は %2 バイトです"),
    QT_TRANSLATE_NOOP("graphics::Errors", "RLE データ (%1 バイト) では %2 x %3 ピクセルの画像を満たせません"),
    QT_TRANSLATE_NOOP("graphics::Errors",
                      "名前が CR (復帰) で終わっています。一覧の改行が CR LF ではありませんか"),

    QT_TRANSLATE_NOOP("graphics::Errors", "警告: %1"),
    QT_TRANSLATE_NOOP("graphics::Errors", "%1 の所有者とグループ %2 を保てません。新しいファイルは %3 のものです"),
    QT_TRANSLATE_NOOP("graphics::Errors", "%1 の属性 %2 を設定できません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "%1 にはほかに %2 個のハードリンクがあり、それらは古い内容のままです"),

    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: PNG の署名がありません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: チャンクの途中でファイルが終わっています (IEND がありません)"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: チャンクの長さが 2^31 - 1 を超えています"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: チャンク名が 4 文字の英字ではありません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: チャンク %1 がファイルの終わりを越えています"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: チャンク %1 が壊れています (CRC 不一致)"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: IHDR が最初のチャンクでないか、二度あります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: 画像データのチャンク (IDAT) が続いていません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: 画像データ (IDAT) がありません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: IHDR の長さが 13 バイトではありません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: 幅か高さが範囲外です"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: 未知のカラータイプです"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: カラータイプに許されないビット深度です"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: 未知の圧縮、フィルタ、またはインターレース方式です"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: tRNS の項目がパレットより多くあります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: グレー画像の tRNS が 2 バイトではありません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: RGB 画像の tRNS が 6 バイトではありません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: アルファチャンネルのある画像に tRNS があります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: アニメーション画像 (APNG) は扱えません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: 未知の必須チャンク %1 があります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: パレット (PLTE) が不正です"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: グレー画像にパレットがあります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: パレットの項目がビット深度で示せる数より多くあります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: tRNS がパレットより前にあります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: パレット画像にパレット (PLTE) がありません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: 画像データが画像の大きさに対して短すぎます"),
    QT_TRANSLATE_NOOP("graphics::Errors", "PNG: 画像データを復号できません (%1)"),

    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: TIFF ファイルではありません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: 画像が含まれていません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: ディレクトリがファイルの外にあります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: ディレクトリが循環しています"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: 二つのディレクトリが重なっています"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: タグ %1 の値の種類か型が不正か、値がファイルの外かほかのデータの上にあります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: タグ %1 がありません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: 画像の大きさか配置があり得ない値です"),
    QT_TRANSLATE_NOOP("graphics::Errors",
                      "TIFF: 測光解釈 %1 は扱えません (扱えるのは min-is-white、min-is-black、RGB、パレットです)"),
    QT_TRANSLATE_NOOP("graphics::Errors",
                      "TIFF: 扱えるのはサンプルあたり 1、2、4、8、16 ビットで、すべてのサンプルで同じものだけです"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: 符号なし整数のサンプルだけを扱えます"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: このプレーナ構成は扱えません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: 浮動小数点の予測子は扱えません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: 圧縮方式 %1 は非可逆です。ピクセルを正確に書き戻せません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: 圧縮方式 %1 では書き戻せません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: カラーマップが画像に合っていません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: 画像データがファイルの外にあります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: データのないストリップかタイルがあります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: 二つのストリップかタイルがデータを共有しています"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: 画像データがディレクトリかタグの値に重なっています"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: ストリップかタイルが、そのデータに収まるより多くのピクセルを示しています"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: 新しい画像データの位置がファイルのオフセット欄に収まりません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: libtiff はタグを書かれているのとは違うように読みます"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: libtiff のエラー: %1"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: libtiff が画像を読めません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "TIFF: libtiff がブロックを符号化できません"),

    QT_TRANSLATE_NOOP("graphics::Errors", "GIF: GIF ファイルではありません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "GIF: ブロックの途中でファイルが終わっています"),
    QT_TRANSLATE_NOOP("graphics::Errors", "GIF: フレームのあとに未知のブロックがあります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "GIF: カラーテーブルのないフレームがあります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "GIF: フレームの LZW 符号長があり得ない値です"),
    QT_TRANSLATE_NOOP("graphics::Errors", "GIF: フレームが、そのデータに収まるより多くのピクセルを示しています"),
    QT_TRANSLATE_NOOP("graphics::Errors", "GIF: カラーテーブルの外の色を使うピクセルがあります"),
    QT_TRANSLATE_NOOP("graphics::Errors", "GIF: 画像データが壊れています (%1)"),

    QT_TRANSLATE_NOOP("graphics::Errors", "画像にカラーパレットがありません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "色 %1 は %2 ビットの画像では正確に表せません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "色 %1 は %2 ビットのグレー画像では正確に表せません"),
    QT_TRANSLATE_NOOP("graphics::Errors", "結果では不透明なピクセルが tRNS の透明色になってしまいます"),
    QT_TRANSLATE_NOOP("graphics::Errors",
                      "ビットマップはチャンネルあたり 8 ビットです。チャンネルあたり 16 ビットの色は使えません"),
};

} // namespace

// The translated pattern comes from the table, and its %n markers are filled from the message's
// arguments in order.
std::string textOf(const Message& message)
{
    // The code indexes kTexts without a bounds check, so message.code must be a real code below
    // ErrorCode::Count. The table follows the enum's order, so an entry added to one but not the
    // other would shift every later text.
    const std::string_view pattern =
        text::translate("graphics::Errors", kTexts[static_cast<std::size_t>(message.code)]);
    // These views point into message.arguments. They stay valid only while message does, which
    // covers this call.
    const std::vector<std::string_view> arguments(message.arguments.begin(), message.arguments.end());
    return text::withArguments(pattern, arguments);
}

} // namespace graphics
