<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>batch::BatchLog</name>
    <message>
        <location filename="../engine/batch/BatchLog.cpp" line="23"/>
        <source>Tonsa for XP 連続処理の結果</source>
        <translation>Tonsa for XP batch results</translation>
    </message>
    <message>
        <location filename="../engine/batch/BatchLog.cpp" line="28"/>
        <source>フォルダ:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <location filename="../engine/batch/BatchLog.cpp" line="37"/>
        <source>%1処理しました:</source>
        <translation>Processed (%1):</translation>
    </message>
    <message>
        <location filename="../engine/batch/BatchLog.cpp" line="42"/>
        <source>フォーマット変更しました:</source>
        <translation>Format changed:</translation>
    </message>
    <message>
        <location filename="../engine/batch/BatchLog.cpp" line="48"/>
        <source>未サポートフォーマット</source>
        <translation>Unsupported format</translation>
    </message>
    <message>
        <location filename="../engine/batch/BatchLog.cpp" line="53"/>
        <source>処理できませんでした:</source>
        <translation>Could not process:</translation>
    </message>
    <message>
        <location filename="../engine/batch/BatchLog.cpp" line="60"/>
        <source>現在の設定で画像処理し、上書きします.</source>
        <translation>The picture will be processed with the current settings and overwritten.</translation>
    </message>
</context>
<context>
    <name>colour::Operation</name>
    <message>
        <location filename="../engine/colour/Operation.h" line="40"/>
        <source>色交換モード</source>
        <translation>Exchange colours</translation>
    </message>
    <message>
        <location filename="../engine/colour/Operation.h" line="45"/>
        <source>色反転モード</source>
        <translation>Invert colours</translation>
    </message>
    <message>
        <location filename="../engine/colour/Operation.h" line="50"/>
        <source>グレースケール化</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <location filename="../engine/colour/Operation.h" line="55"/>
        <source>反転グレースケール化</source>
        <translation>Inverted grayscale</translation>
    </message>
</context>
<context>
    <name>colour::PixelFormatLabel</name>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="13"/>
        <source>デバイス依存フォーマット</source>
        <translation>Device-dependent format</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="14"/>
        <source>1bit : モノクロ ビットマップ</source>
        <translation>1bit : Monochrome bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="15"/>
        <source>4bit : 16色 ビットマップ</source>
        <translation>4bit : 16-colour bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="16"/>
        <source>8bit : 256色 ビットマップ</source>
        <translation>8bit : 256-colour bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="17"/>
        <source>15bit : TrueColor(RGB Comp)ビットマップ</source>
        <translation>15bit : TrueColor (RGB Comp) bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="18"/>
        <source>16bit : TrueColor(BitField)ビットマップ</source>
        <translation>16bit : TrueColor (BitField) bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="19"/>
        <source>24bit : TrueColorビットマップ</source>
        <translation>24bit : TrueColor bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="20"/>
        <source>32bit : TrueColor(RGB Comp)ビットマップ</source>
        <translation>32bit : TrueColor (RGB Comp) bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="21"/>
        <source>Custom : カスタムフォーマットビットマップ</source>
        <translation>Custom : Custom format bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="26"/>
        <source>Unknwon : 未サポートフォーマット</source>
        <translation>Unknown : Unsupported format</translation>
    </message>
</context>
<context>
    <name>graphics::Errors</name>
    <message>
        <location filename="../engine/graphics/Errors.h" line="22"/>
        <source>ビットマップイメージが不正です</source>
        <translation>The bitmap image is not valid</translation>
    </message>
    <message>
        <location filename="../engine/graphics/Errors.h" line="32"/>
        <source>ストリーム読み込みエラー</source>
        <translation>Stream read error</translation>
    </message>
    <message>
        <location filename="../engine/graphics/Errors.h" line="51"/>
        <source>ファイル %1 は開けません</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <location filename="../engine/graphics/Errors.h" line="61"/>
        <source>ファイル %1 を作成できません</source>
        <translation>Cannot create file %1</translation>
    </message>
    <message>
        <location filename="../engine/graphics/Errors.h" line="70"/>
        <source>メモリが不足しています</source>
        <translation>Not enough memory</translation>
    </message>
</context>
<context>
    <name>metafile::MetafileError</name>
    <message>
        <location filename="../engine/metafile/MetafileError.h" line="13"/>
        <source>メタファイルが不正です</source>
        <translation>The metafile is not valid</translation>
    </message>
</context>
<context>
    <name>tonsa::Prompt</name>
    <message>
        <location filename="../tools/tonsa/Prompt.cpp" line="25"/>
        <source>はい</source>
        <translation>yes</translation>
    </message>
    <message>
        <location filename="../tools/tonsa/Prompt.cpp" line="26"/>
        <source>いいえ</source>
        <translation>no</translation>
    </message>
    <message>
        <location filename="../tools/tonsa/Prompt.cpp" line="27"/>
        <source>中止</source>
        <translation>abort</translation>
    </message>
    <message>
        <location filename="../tools/tonsa/Prompt.cpp" line="28"/>
        <source>すべてはい</source>
        <translation>yes to all</translation>
    </message>
    <message>
        <location filename="../tools/tonsa/Prompt.cpp" line="79"/>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
</TS>
