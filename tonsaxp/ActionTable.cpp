// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/ActionTable.h"

#include "tonsaxp/ImageList.h"
#include "tonsaxp/MainForm.h"

#include <QtGlobal>

#include <array>

namespace tonsaxp {

namespace {

// An empty combination, used for every entry without a shortcut.
constexpr QKeyCombination kNone{};
// Short aliases that keep each table row on few lines; K marks keyword help and C context help.
constexpr HelpType K = HelpType::Keyword;
constexpr HelpType C = HelpType::Context;
// Glyph indices derived from the colour operation, so a mode command and its run command share a
// picture: modeInv and ColorInv both show kGlyphInvert, and ColorProcRun, modeChange and
// ColorChange all show kGlyphExchange.
constexpr int kGlyphExchange = glyphOf(colour::Operation::Exchange);
constexpr int kGlyphInvert = glyphOf(colour::Operation::Invert);
constexpr int kGlyphGray = glyphOf(colour::Operation::Gray);
constexpr int kGlyphInvertGray = glyphOf(colour::Operation::InvertGray);

// The window's member and, spelt the same, the action's object name.
#define FORM_ACTION(member) &TMainForm::member, #member

} // namespace

// A friend of the window: the table names its private actions, handlers and dialogs.
std::span<const ActionDescription> actionDescriptions()
{
    // Built once, on the first call, and kept for the program's lifetime. The array size must
    // equal the number of rows: with more rows the code does not compile, and with fewer the
    // trailing slots would hold a null member and a null handler. Captions and hints in
    // QT_TRANSLATE_NOOP are marked for extraction under the tonsaxp::TMainForm context but stay
    // the Japanese source text here; translation happens where the window reads them. The first
    // row's caption and empty hint are not marked. Only OpenPicture1, SavePicture1 and
    // SelectPictures give the trailing dialog member; every other row leaves it null, so its
    // handler runs directly. Rows with false start disabled: SavePicture1, the pick, copy and run
    // commands.
    static const std::array<ActionDescription, 22> kActions{{
        {FORM_ACTION(ColorProcRun), "ColorChange1", "", kNone, kGlyphExchange, 1209, K, "連続モード", true,
         &TMainForm::ColorProcRunExecute},
        {FORM_ACTION(ColorPick1), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "画像から色1を抽出"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "色抽出|画像から色1を抽出する"), kNone, kGlyphPick, 1203, C, "編集",
         false, &TMainForm::ColorPick1Execute},
        {FORM_ACTION(ColorPick2), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "画像から色2を抽出"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "色抽出|画像から色2を抽出する"), kNone, kGlyphPick, 1203, C, "編集",
         false, &TMainForm::ColorPick2Execute},
        {FORM_ACTION(FileExit1), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "終了(&X)"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "終了|アプリケーションの終了"), kNone, -1, 1104, C, "ファイル", true,
         &TMainForm::FileExit1Execute},
        {FORM_ACTION(HelpAbout1), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "バージョン情報(&A)..."),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "バージョン情報|プログラム情報，バージョン番号，および著作権を表示"),
         kNone, -1, 1302, C, "Help", true, &TMainForm::HelpAbout1Execute},
        {FORM_ACTION(OpenPicture1), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "画像を開く(&O)..."),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "画像を開く"), Qt::CTRL | Qt::Key_O, kGlyphOpen, 1101, C, "ダイアログ",
         true, &TMainForm::OpenPicture1Accept, &TMainForm::OpenPicture1Dialog},
        {FORM_ACTION(SavePicture1), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "画像の保存(&S)..."),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "画像の保存"), Qt::CTRL | Qt::Key_S, kGlyphSave, 1102, C, "ダイアログ",
         false, &TMainForm::SavePicture1Accept, &TMainForm::SavePicture1Dialog},
        {FORM_ACTION(ColorSelect1), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "色の指定(&C)..."),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "色の指定"), kNone, -1, 0, K, "ダイアログ", true,
         &TMainForm::ColorSelect1Execute},
        {FORM_ACTION(modeChange), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "色交換モード"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "交換モード|画像の色1と色2を交換する"), kNone, kGlyphExchange, 1209, C,
         "連続モード", true, &TMainForm::modeChangeExecute},
        {FORM_ACTION(modeInv), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "色反転モード"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "反転モード|画像の色域を反転する"), kNone, kGlyphInvert, 1209, K,
         "連続モード", true, &TMainForm::modeInvExecute},
        {FORM_ACTION(modeGray), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "グレースケールモード"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm",
                           "グレースケールモード|画像をグレースケール|グレースケール(モノトーン)化する"),
         kNone, kGlyphGray, 1209, K, "連続モード", true, &TMainForm::modeGrayExecute},
        {FORM_ACTION(modeInvGray), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "反転＆グレースケール"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm",
                           "反転＆グレースケール|画像の色域を反転した上でグレースケール(モノトーン)化する"),
         kNone, kGlyphInvertGray, 1209, K, "連続モード", true, &TMainForm::modeInvGrayExecute},
        {FORM_ACTION(ColorSelectAction1), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "色1の設定"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "色選択|色1を設定する"), kNone, -1, 1204, C, "編集", true,
         &TMainForm::ColorSelectAction1Execute},
        {FORM_ACTION(ColorSelectAction2), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "色2の設定"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "色選択|色2を設定する"), kNone, -1, 1204, C, "編集", true,
         &TMainForm::ColorSelectAction2Execute},
        {FORM_ACTION(EditCopy1), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "コピー(&C)"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "コピー|選択範囲をクリップボードにコピー"), Qt::CTRL | Qt::Key_C,
         kGlyphCopy, 1202, C, "編集", false, &TMainForm::EditCopy1Execute},
        {FORM_ACTION(EditPaste1), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "貼り付け(&P)"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "貼り付け|クリップボードの内容を貼り付ける"), Qt::CTRL | Qt::Key_V,
         kGlyphPaste, 1201, C, "編集", true, &TMainForm::EditPaste1Execute},
        {FORM_ACTION(ColorChange), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "色交換実行"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "交換実行|画像の色1と色2を交換する"), kNone, kGlyphExchange, 1205, C,
         "編集", false, &TMainForm::ColorChangeExecute},
        {FORM_ACTION(SelectPictures), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "複数画像を処理..."),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "複数の画像を選択し一度に処理する"), kNone, -1, 1103, C, "ダイアログ",
         true, &TMainForm::SelectPicturesAccept, &TMainForm::SelectPicturesDialog},
        {FORM_ACTION(HelpOpen), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "ヘルプ(&H)"), "", QKeyCombination(Qt::Key_F1),
         kGlyphHelp, 1301, C, "Help", true, &TMainForm::HelpOpenExecute},
        {FORM_ACTION(ColorInv), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "色反転実行"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "反転実行|画像の色域を反転する"), kNone, kGlyphInvert, 1206, K, "編集",
         false, &TMainForm::ColorInvExecute},
        {FORM_ACTION(ColorGray), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "グレースケール実行"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "画像をグレースケール|グレースケール(モノトーン)化する"), kNone,
         kGlyphGray, 1207, K, "編集", false, &TMainForm::ColorGrayExecute},
        {FORM_ACTION(ColorInvGray), QT_TRANSLATE_NOOP("tonsaxp::TMainForm", "反転＆グレースケール"),
         QT_TRANSLATE_NOOP("tonsaxp::TMainForm",
                           "反転＆グレースケール|画像の色域を反転した上でグレースケール(モノトーン)化する"),
         kNone, kGlyphInvertGray, 1208, K, "編集", false, &TMainForm::ColorInvGrayExecute},
    }};

    // The span points into the static array, so callers may keep it for as long as the program
    // runs.
    return kActions;
}

#undef FORM_ACTION

} // namespace tonsaxp
