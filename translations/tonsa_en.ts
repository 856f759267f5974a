<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>batch::BatchLog</name>
    <message>
        <location filename="../engine/batch/BatchLog.cpp" line="24"/>
        <source>Tonsa for XP 連続処理の結果</source>
        <translation>Tonsa for XP batch results</translation>
    </message>
    <message>
        <location filename="../engine/batch/BatchLog.cpp" line="29"/>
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
        <location filename="../engine/batch/BatchLog.cpp" line="59"/>
        <source>変更なし:</source>
        <translation>Unchanged:</translation>
    </message>
    <message>
        <location filename="../engine/batch/BatchLog.cpp" line="65"/>
        <source>現在の設定で画像処理し、上書きします.</source>
        <translation>The picture will be processed with the current settings and overwritten.</translation>
    </message>
</context>
<context>
    <name>colour::Operation</name>
    <message>
        <location filename="../engine/colour/Operation.h" line="42"/>
        <source>色交換モード</source>
        <translation>Swap Colors</translation>
    </message>
    <message>
        <location filename="../engine/colour/Operation.h" line="47"/>
        <source>色反転モード</source>
        <translation>Invert Colors</translation>
    </message>
    <message>
        <location filename="../engine/colour/Operation.h" line="52"/>
        <source>グレースケール化</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <location filename="../engine/colour/Operation.h" line="57"/>
        <source>反転グレースケール化</source>
        <translation>Invert and Grayscale</translation>
    </message>
</context>
<context>
    <name>colour::PixelFormatLabel</name>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="14"/>
        <source>デバイス依存フォーマット</source>
        <translation>Device-dependent format</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="15"/>
        <source>1bit : モノクロ ビットマップ</source>
        <translation>1bit : Monochrome bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="16"/>
        <source>4bit : 16色 ビットマップ</source>
        <translation>4bit : 16-color bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="17"/>
        <source>8bit : 256色 ビットマップ</source>
        <translation>8bit : 256-color bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="18"/>
        <source>15bit : TrueColor(RGB Comp)ビットマップ</source>
        <translation>15bit : TrueColor (RGB Comp) bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="19"/>
        <source>16bit : TrueColor(BitField)ビットマップ</source>
        <translation>16bit : TrueColor (BitField) bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="20"/>
        <source>24bit : TrueColorビットマップ</source>
        <translation>24bit : TrueColor bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="21"/>
        <source>32bit : TrueColor(RGB Comp)ビットマップ</source>
        <translation>32bit : TrueColor (RGB Comp) bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="22"/>
        <source>Custom : カスタムフォーマットビットマップ</source>
        <translation>Custom : Custom format bitmap</translation>
    </message>
    <message>
        <location filename="../engine/colour/PixelFormatLabel.cpp" line="27"/>
        <source>Unknwon : 未サポートフォーマット</source>
        <translation>Unknown : Unsupported format</translation>
    </message>
</context>
<context>
    <name>graphics::Errors</name>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="15"/>
        <source>ビットマップイメージが不正です</source>
        <translation>The bitmap image is not valid</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="16"/>
        <source>ストリーム読み込みエラー</source>
        <translation>Stream read error</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="17"/>
        <source>ファイル %1 は開けません</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="18"/>
        <source>ファイル %1 を作成できません</source>
        <translation>Cannot create file %1</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="19"/>
        <source>メモリが不足しています</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="20"/>
        <source>メタファイルが不正です</source>
        <translation>The metafile is not valid</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="21"/>
        <source>PNG 画像が不正です</source>
        <translation>The PNG image is not valid</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="22"/>
        <source>TIFF 画像が不正です</source>
        <translation>The TIFF image is not valid</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="23"/>
        <source>GIF 画像が不正です</source>
        <translation>The GIF image is not valid</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="25"/>
        <source>通常のファイルではありません (%1)</source>
        <translation>not a regular file (%1)</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="26"/>
        <source>FIFO</source>
        <translation>FIFO</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="27"/>
        <source>キャラクタデバイス</source>
        <translation>character device</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="28"/>
        <source>ブロックデバイス</source>
        <translation>block device</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="29"/>
        <source>ソケット</source>
        <translation>socket</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="30"/>
        <source>特殊ファイル</source>
        <translation>special file</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="31"/>
        <source>読み取り専用です</source>
        <translation>read-only</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="32"/>
        <source>ほかの処理が使用中です</source>
        <translation>in use by another run</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="33"/>
        <source>処理中にほかのプログラムが変更しました。その内容を残します</source>
        <translation>changed by another program while it was processed; its content is kept</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="34"/>
        <source>空のファイルです</source>
        <translation>empty file</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="35"/>
        <source>入力ファイルそのものです</source>
        <translation>it is the input file itself</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="36"/>
        <source>誰でも書き込めるスティッキーなフォルダにある他人のシンボリックリンクです。たどりません</source>
        <translation>a symbolic link of another user in a sticky folder that everyone may write to; not followed</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="38"/>
        <source>画像のピクセルに %1 バイト必要です。上限は %2 バイトです</source>
        <translation>the picture needs %1 bytes of pixel memory, more than the budget of %2</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="39"/>
        <source>RLE データ (%1 バイト) では %2 x %3 ピクセルの画像を満たせません</source>
        <translation>the RLE data (%1 bytes) cannot fill a picture of %2 x %3 pixels</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="40"/>
        <source>名前が CR (復帰) で終わっています。一覧の改行が CR LF ではありませんか</source>
        <translation>the name ends in a carriage return (CR): are the list&apos;s lines ended with CR LF?</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="43"/>
        <source>警告: %1</source>
        <translation>warning: %1</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="44"/>
        <source>%1 の所有者とグループ %2 を保てません。新しいファイルは %3 のものです</source>
        <translation>%1: the owner and group %2 cannot be kept; the new file belongs to %3</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="45"/>
        <source>%1 の属性 %2 を設定できません</source>
        <translation>%1: the file flags %2 cannot be set</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="46"/>
        <source>%1 にはほかに %2 個のハードリンクがあり、それらは古い内容のままです</source>
        <translation>%1 has %2 other hard link(s); they keep the old content</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="48"/>
        <source>PNG: PNG の署名がありません</source>
        <translation>PNG: no PNG signature</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="49"/>
        <source>PNG: チャンクの途中でファイルが終わっています (IEND がありません)</source>
        <translation>PNG: the file ends inside a chunk (no IEND)</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="50"/>
        <source>PNG: チャンクの長さが 2^31 - 1 を超えています</source>
        <translation>PNG: a chunk length above 2^31 - 1</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="51"/>
        <source>PNG: チャンク名が 4 文字の英字ではありません</source>
        <translation>PNG: a chunk name that is not four letters</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="52"/>
        <source>PNG: チャンク %1 がファイルの終わりを越えています</source>
        <translation>PNG: chunk %1 runs past the end of the file</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="53"/>
        <source>PNG: チャンク %1 が壊れています (CRC 不一致)</source>
        <translation>PNG: chunk %1 is damaged (CRC mismatch)</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="54"/>
        <source>PNG: IHDR が最初のチャンクでないか、二度あります</source>
        <translation>PNG: IHDR is not the first chunk, or comes twice</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="55"/>
        <source>PNG: 画像データのチャンク (IDAT) が続いていません</source>
        <translation>PNG: image data chunks (IDAT) are not consecutive</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="56"/>
        <source>PNG: 画像データ (IDAT) がありません</source>
        <translation>PNG: no image data (IDAT)</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="57"/>
        <source>PNG: IHDR の長さが 13 バイトではありません</source>
        <translation>PNG: IHDR is not 13 bytes long</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="58"/>
        <source>PNG: 幅か高さが範囲外です</source>
        <translation>PNG: width or height out of range</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="59"/>
        <source>PNG: 未知のカラータイプです</source>
        <translation>PNG: unknown colour type</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="60"/>
        <source>PNG: カラータイプに許されないビット深度です</source>
        <translation>PNG: bit depth not allowed for its colour type</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="61"/>
        <source>PNG: 未知の圧縮、フィルタ、またはインターレース方式です</source>
        <translation>PNG: unknown compression, filter or interlace method</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="62"/>
        <source>PNG: tRNS の項目がパレットより多くあります</source>
        <translation>PNG: tRNS has more entries than the palette</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="63"/>
        <source>PNG: グレー画像の tRNS が 2 バイトではありません</source>
        <translation>PNG: tRNS of a grey picture is not 2 bytes long</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="64"/>
        <source>PNG: RGB 画像の tRNS が 6 バイトではありません</source>
        <translation>PNG: tRNS of an RGB picture is not 6 bytes long</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="65"/>
        <source>PNG: アルファチャンネルのある画像に tRNS があります</source>
        <translation>PNG: tRNS in a picture with an alpha channel</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="66"/>
        <source>PNG: アニメーション画像 (APNG) は扱えません</source>
        <translation>PNG: animated pictures (APNG) are not handled</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="67"/>
        <source>PNG: 未知の必須チャンク %1 があります</source>
        <translation>PNG: unknown critical chunk %1</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="68"/>
        <source>PNG: パレット (PLTE) が不正です</source>
        <translation>PNG: invalid palette (PLTE)</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="69"/>
        <source>PNG: グレー画像にパレットがあります</source>
        <translation>PNG: a palette in a grey picture</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="70"/>
        <source>PNG: パレットの項目がビット深度で示せる数より多くあります</source>
        <translation>PNG: more palette entries than the bit depth can index</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="71"/>
        <source>PNG: tRNS がパレットより前にあります</source>
        <translation>PNG: tRNS before the palette</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="72"/>
        <source>PNG: パレット画像にパレット (PLTE) がありません</source>
        <translation>PNG: a palette picture without a palette (PLTE)</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="73"/>
        <source>PNG: 画像データが画像の大きさに対して短すぎます</source>
        <translation>PNG: the image data is too short for the picture&apos;s size</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="74"/>
        <source>PNG: 画像データを復号できません (%1)</source>
        <translation>PNG: the image data cannot be decoded (%1)</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="76"/>
        <source>TIFF: TIFF ファイルではありません</source>
        <translation>TIFF: not a TIFF file</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="77"/>
        <source>TIFF: 画像が含まれていません</source>
        <translation>TIFF: the file holds no picture</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="78"/>
        <source>TIFF: ディレクトリがファイルの外にあります</source>
        <translation>TIFF: a directory lies outside the file</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="79"/>
        <source>TIFF: ディレクトリが循環しています</source>
        <translation>TIFF: the directories form a loop</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="80"/>
        <source>TIFF: 二つのディレクトリが重なっています</source>
        <translation>TIFF: two directories overlap</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="81"/>
        <source>TIFF: タグ %1 の値の種類か型が不正か、値がファイルの外かほかのデータの上にあります</source>
        <translation>TIFF: tag %1 has a value of the wrong kind or type, outside the file or over other data</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="82"/>
        <source>TIFF: タグ %1 がありません</source>
        <translation>TIFF: tag %1 is missing</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="83"/>
        <source>TIFF: 画像の大きさか配置があり得ない値です</source>
        <translation>TIFF: the picture&apos;s size or layout is impossible</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="84"/>
        <source>TIFF: 測光解釈 %1 は扱えません (扱えるのは min-is-white、min-is-black、RGB、パレットです)</source>
        <translation>TIFF: photometric interpretation %1 is not supported (only min-is-white, min-is-black, RGB and palette)</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="86"/>
        <source>TIFF: 扱えるのはサンプルあたり 1、2、4、8、16 ビットで、すべてのサンプルで同じものだけです</source>
        <translation>TIFF: only 1, 2, 4, 8 or 16 bits per sample, the same for every sample, are supported</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="88"/>
        <source>TIFF: 符号なし整数のサンプルだけを扱えます</source>
        <translation>TIFF: only unsigned integer samples are supported</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="89"/>
        <source>TIFF: このプレーナ構成は扱えません</source>
        <translation>TIFF: the planar configuration is not supported</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="90"/>
        <source>TIFF: 浮動小数点の予測子は扱えません</source>
        <translation>TIFF: the floating-point predictor is not supported</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="91"/>
        <source>TIFF: 圧縮方式 %1 は非可逆です。ピクセルを正確に書き戻せません</source>
        <translation>TIFF: compression %1 is lossy; the pixels could not be written back exactly</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="92"/>
        <source>TIFF: 圧縮方式 %1 では書き戻せません</source>
        <translation>TIFF: compression %1 cannot be written back</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="93"/>
        <source>TIFF: カラーマップが画像に合っていません</source>
        <translation>TIFF: the colour map does not fit the picture</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="94"/>
        <source>TIFF: 画像データがファイルの外にあります</source>
        <translation>TIFF: image data lies outside the file</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="95"/>
        <source>TIFF: データのないストリップかタイルがあります</source>
        <translation>TIFF: a strip or tile has no data</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="96"/>
        <source>TIFF: 二つのストリップかタイルがデータを共有しています</source>
        <translation>TIFF: two strips or tiles share their data</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="97"/>
        <source>TIFF: 画像データがディレクトリかタグの値に重なっています</source>
        <translation>TIFF: image data overlaps the file&apos;s directories or tag values</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="98"/>
        <source>TIFF: ストリップかタイルが、そのデータに収まるより多くのピクセルを示しています</source>
        <translation>TIFF: a strip or tile claims more pixels than its data can hold</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="99"/>
        <source>TIFF: 新しい画像データの位置がファイルのオフセット欄に収まりません</source>
        <translation>TIFF: the new image data does not fit the file&apos;s offset fields</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="100"/>
        <source>TIFF: libtiff はタグを書かれているのとは違うように読みます</source>
        <translation>TIFF: libtiff reads the picture&apos;s tags otherwise than they are written</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="101"/>
        <source>TIFF: libtiff のエラー: %1</source>
        <translation>TIFF: libtiff: %1</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="102"/>
        <source>TIFF: libtiff が画像を読めません</source>
        <translation>TIFF: libtiff cannot read the picture</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="103"/>
        <source>TIFF: libtiff がブロックを符号化できません</source>
        <translation>TIFF: libtiff could not encode a block</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="105"/>
        <source>GIF: GIF ファイルではありません</source>
        <translation>GIF: not a GIF file</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="106"/>
        <source>GIF: ブロックの途中でファイルが終わっています</source>
        <translation>GIF: the file ends inside a block</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="107"/>
        <source>GIF: フレームのあとに未知のブロックがあります</source>
        <translation>GIF: an unknown block follows the frames</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="108"/>
        <source>GIF: カラーテーブルのないフレームがあります</source>
        <translation>GIF: a frame has no colour table</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="109"/>
        <source>GIF: フレームの LZW 符号長があり得ない値です</source>
        <translation>GIF: a frame&apos;s LZW code size is impossible</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="110"/>
        <source>GIF: フレームが、そのデータに収まるより多くのピクセルを示しています</source>
        <translation>GIF: a frame claims more pixels than its data can hold</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="111"/>
        <source>GIF: カラーテーブルの外の色を使うピクセルがあります</source>
        <translation>GIF: a pixel uses a colour beyond its colour table</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="112"/>
        <source>GIF: 画像データが壊れています (%1)</source>
        <translation>GIF: damaged image data (%1)</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="114"/>
        <source>画像にカラーパレットがありません</source>
        <translation>the picture has no colour palette</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="115"/>
        <source>色 %1 は %2 ビットの画像では正確に表せません</source>
        <translation>colour %1 cannot be stored exactly in a %2-bit picture</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="116"/>
        <source>色 %1 は %2 ビットのグレー画像では正確に表せません</source>
        <translation>colour %1 cannot be stored exactly in a grey %2-bit picture</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="117"/>
        <source>結果では不透明なピクセルが tRNS の透明色になってしまいます</source>
        <translation>the result would give opaque pixels the transparent colour of tRNS</translation>
    </message>
    <message>
        <location filename="../engine/graphics/ErrorText.cpp" line="118"/>
        <source>ビットマップはチャンネルあたり 8 ビットです。チャンネルあたり 16 ビットの色は使えません</source>
        <translation>a bitmap has 8 bits per channel; a colour of 16 bits per channel is not one of them</translation>
    </message>
</context>
<context>
    <name>mirel::PictureDialogs</name>
    <message>
        <location filename="../mirel/PictureDialogs.h" line="17"/>
        <source>すべてのファイル (*.bmp;*.emf;*.wmf)|*.bmp;*.emf;*.wmf|ビットマップ (*.bmp)|*.bmp|エンハンス メタファイル (*.emf)|*.emf|メタファイル (*.wmf)|*.wmf</source>
        <translation>All pictures (*.bmp;*.emf;*.wmf)|*.bmp;*.emf;*.wmf|Bitmaps (*.bmp)|*.bmp|Enhanced metafiles (*.emf)|*.emf|Windows metafiles (*.wmf)|*.wmf</translation>
    </message>
    <message>
        <location filename="../mirel/PictureDialogs.h" line="20"/>
        <source>ビットマップ (*.bmp)|*.bmp</source>
        <translation>Bitmaps (*.bmp)|*.bmp</translation>
    </message>
</context>
<context>
    <name>mirel::TForm1</name>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="33"/>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="34"/>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="35"/>
        <source>名前を付けて保存(&amp;A)</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="36"/>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="37"/>
        <source>色選択1(&amp;1)</source>
        <translation>Choose Color &amp;1...</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="38"/>
        <source>色選択2(&amp;2)</source>
        <translation>Choose Color &amp;2...</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="39"/>
        <source>色替え実行(&amp;R)</source>
        <translation>Swap Colo&amp;rs</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="40"/>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="41"/>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="42"/>
        <source>作業前に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="43"/>
        <source>張り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="44"/>
        <source>作業中止(&amp;C)</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="63"/>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="65"/>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="68"/>
        <source>メニューバー</source>
        <translation>Menu bar</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="72"/>
        <source>編集</source>
        <translation>Edit</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="92"/>
        <source>コマンド</source>
        <translation>Commands</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="93"/>
        <source>色1</source>
        <translation>Color 1</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="94"/>
        <source>色2</source>
        <translation>Color 2</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="109"/>
        <source>画像の表示</source>
        <translation>Picture view</translation>
    </message>
    <message>
        <location filename="../mirel/Form1Layout.cpp" line="111"/>
        <source>画像</source>
        <translation>Picture</translation>
    </message>
</context>
<context>
    <name>platform::Application</name>
    <message>
        <location filename="../platform/qt/Application.cpp" line="21"/>
        <source>不明なエラーが発生しました</source>
        <translation>An unknown error occurred</translation>
    </message>
</context>
<context>
    <name>platform::Clipboard</name>
    <message>
        <location filename="../platform/clipboard/Clipboard.cpp" line="22"/>
        <source>クリップボードを開けません</source>
        <translation>Cannot open the clipboard</translation>
    </message>
    <message>
        <location filename="../platform/clipboard/Clipboard.cpp" line="104"/>
        <location filename="../platform/clipboard/Clipboard.cpp" line="108"/>
        <location filename="../platform/clipboard/Clipboard.cpp" line="125"/>
        <source>クリップボードのビットマップを読み込めません</source>
        <translation>Cannot read the bitmap on the clipboard</translation>
    </message>
    <message>
        <location filename="../platform/clipboard/Clipboard.cpp" line="119"/>
        <source>クリップボードにビットマップがありません</source>
        <translation>There is no bitmap on the clipboard</translation>
    </message>
    <message>
        <location filename="../platform/clipboard/ClipboardMetafile.h" line="21"/>
        <source>無効なクリップボード フォーマットです</source>
        <translation>Invalid clipboard format</translation>
    </message>
    <message>
        <location filename="../platform/clipboard/ClipboardMetafile.h" line="23"/>
        <source>クリップボードを開くことができません</source>
        <translation>The clipboard cannot be opened</translation>
    </message>
</context>
<context>
    <name>platform::HelpFile</name>
    <message>
        <location filename="../platform/help/HelpFile.cpp" line="35"/>
        <source>ヘルプ ファイル %1 が見つかりません。</source>
        <translation>The help file %1 was not found.</translation>
    </message>
    <message>
        <location filename="../platform/help/HelpFile.cpp" line="40"/>
        <location filename="../platform/help/HelpFile.cpp" line="52"/>
        <source>ヘルプ ファイル %1 を開けません: %2</source>
        <translation>Cannot open the help file %1: %2</translation>
    </message>
    <message>
        <location filename="../platform/help/HelpFile.cpp" line="49"/>
        <source>形式が正しくありません</source>
        <translation>its format is not valid</translation>
    </message>
    <message>
        <location filename="../platform/help/HelpResolve.cpp" line="47"/>
        <source>ヘルプ ファイル %1 には番号 %2 のトピックがありません。</source>
        <translation>The help file %1 has no topic with the number %2.</translation>
    </message>
    <message>
        <location filename="../platform/help/HelpResolve.cpp" line="55"/>
        <source>ヘルプ ファイル %1 にトピック %2.htm が見つかりません。</source>
        <translation>The topic %2.htm was not found in the help file %1.</translation>
    </message>
</context>
<context>
    <name>platform::HelpWindow</name>
    <message>
        <location filename="../platform/help/HelpWindow.cpp" line="47"/>
        <source>キーワードを入力</source>
        <translation>Type a keyword</translation>
    </message>
    <message>
        <location filename="../platform/help/HelpWindow.cpp" line="58"/>
        <source>目次</source>
        <translation>Contents</translation>
    </message>
    <message>
        <location filename="../platform/help/HelpWindow.cpp" line="59"/>
        <source>キーワード</source>
        <translation>Index</translation>
    </message>
    <message>
        <location filename="../platform/help/HelpWindow.cpp" line="68"/>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <location filename="../platform/help/HelpWindow.cpp" line="69"/>
        <source>進む</source>
        <translation>Forward</translation>
    </message>
    <message>
        <location filename="../platform/help/HelpWindow.cpp" line="70"/>
        <source>ホーム</source>
        <translation>Home</translation>
    </message>
    <message>
        <location filename="../platform/help/HelpWindow.cpp" line="166"/>
        <source>ヘルプを表示できません</source>
        <translation>Cannot show help</translation>
    </message>
    <message>
        <location filename="../platform/help/HelpWindow.cpp" line="216"/>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <location filename="../platform/help/HelpWindow.cpp" line="216"/>
        <source>ヘルプ - %1</source>
        <translation>Help - %1</translation>
    </message>
</context>
<context>
    <name>platform::Picture</name>
    <message>
        <location filename="../platform/picture/IconImage.h" line="16"/>
        <source>アイコンイメージが不正です</source>
        <translation>Invalid icon image</translation>
    </message>
    <message>
        <location filename="../platform/picture/Picture.h" line="20"/>
        <source>拡張子 .%s の画像形式は処理できません</source>
        <translation>Pictures with the extension .%s cannot be handled</translation>
    </message>
</context>
<context>
    <name>platform::PictureFileDialog</name>
    <message>
        <location filename="../platform/dialogs/PictureFileDialog.cpp" line="15"/>
        <source>ビットマップ (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
</context>
<context>
    <name>tonsa::Prompt</name>
    <message>
        <location filename="../tools/tonsa/Prompt.cpp" line="26"/>
        <source>はい</source>
        <translation>yes</translation>
    </message>
    <message>
        <location filename="../tools/tonsa/Prompt.cpp" line="27"/>
        <source>いいえ</source>
        <translation>no</translation>
    </message>
    <message>
        <location filename="../tools/tonsa/Prompt.cpp" line="28"/>
        <source>中止</source>
        <translation>abort</translation>
    </message>
    <message>
        <location filename="../tools/tonsa/Prompt.cpp" line="29"/>
        <source>すべてはい</source>
        <translation>yes to all</translation>
    </message>
    <message>
        <location filename="../tools/tonsa/Prompt.cpp" line="80"/>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>tonsaxp::ConfirmBox</name>
    <message>
        <location filename="../tonsaxp/ConfirmBox.cpp" line="41"/>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ConfirmBox.cpp" line="67"/>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ConfirmBox.cpp" line="68"/>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ConfirmBox.cpp" line="69"/>
        <source>中止(&amp;A)</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ConfirmBox.cpp" line="70"/>
        <source>すべてはい(&amp;A)</source>
        <translation>Yes to A&amp;ll</translation>
    </message>
</context>
<context>
    <name>tonsaxp::PictureFile</name>
    <message>
        <location filename="../tonsaxp/PictureFile.cpp" line="17"/>
        <source>不明な画像ファイルの拡張子です (%1)</source>
        <translation>Unknown picture file extension (%1)</translation>
    </message>
</context>
<context>
    <name>tonsaxp::TAboutBox</name>
    <message>
        <location filename="../tonsaxp/AboutBox.cpp" line="65"/>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../tonsaxp/AboutBox.cpp" line="81"/>
        <source>プログラムのアイコン</source>
        <translation>Program icon</translation>
    </message>
    <message>
        <location filename="../tonsaxp/AboutBox.cpp" line="89"/>
        <source>バージョン Major.Minor.ReleaseBuild[Build]</source>
        <translation>Version Major.Minor.ReleaseBuild[Build]</translation>
    </message>
    <message>
        <location filename="../tonsaxp/AboutBox.cpp" line="93"/>
        <source>二つの色を交換するソフト。主に白黒反転。</source>
        <translation>Swaps two colors; mostly black and white.</translation>
    </message>
    <message>
        <location filename="../tonsaxp/AboutBox.cpp" line="148"/>
        <source>バージョン %1.%2.%3 Build[%4]</source>
        <translation>Version %1.%2.%3 Build[%4]</translation>
    </message>
</context>
<context>
    <name>tonsaxp::TMainForm</name>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="34"/>
        <source>画像から色1を抽出</source>
        <translation>Pick Color 1 from Picture</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="35"/>
        <source>色抽出|画像から色1を抽出する</source>
        <translation>Pick color|Picks color 1 from the picture</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="37"/>
        <source>画像から色2を抽出</source>
        <translation>Pick Color 2 from Picture</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="38"/>
        <source>色抽出|画像から色2を抽出する</source>
        <translation>Pick color|Picks color 2 from the picture</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="40"/>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="41"/>
        <source>終了|アプリケーションの終了</source>
        <translation>Exit|Quits the application</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="43"/>
        <source>バージョン情報(&amp;A)...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="44"/>
        <source>バージョン情報|プログラム情報，バージョン番号，および著作権を表示</source>
        <translation>About|Shows program information, version number and copyright</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="46"/>
        <source>画像を開く(&amp;O)...</source>
        <translation>&amp;Open Picture...</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="47"/>
        <location filename="../tonsaxp/MainForm.h" line="204"/>
        <source>画像を開く</source>
        <translation>Open Picture</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="49"/>
        <source>画像の保存(&amp;S)...</source>
        <translation>&amp;Save Picture...</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="50"/>
        <location filename="../tonsaxp/MainForm.h" line="206"/>
        <source>画像の保存</source>
        <translation>Save Picture</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="52"/>
        <source>色の指定(&amp;C)...</source>
        <translation>&amp;Choose Color...</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="53"/>
        <source>色の指定</source>
        <translation>Choose Color</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="55"/>
        <source>色交換モード</source>
        <translation>Swap Colors Mode</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="56"/>
        <source>交換モード|画像の色1と色2を交換する</source>
        <translation>Swap mode|Swaps color 1 and color 2 in the picture</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="58"/>
        <source>色反転モード</source>
        <translation>Invert Colors Mode</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="59"/>
        <source>反転モード|画像の色域を反転する</source>
        <translation>Invert mode|Inverts the colors of the picture</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="61"/>
        <source>グレースケールモード</source>
        <translation>Grayscale Mode</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="62"/>
        <source>グレースケールモード|画像をグレースケール|グレースケール(モノトーン)化する</source>
        <translation>Grayscale mode|Turns the picture into grayscale (monotone)</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="65"/>
        <location filename="../tonsaxp/ActionTable.cpp" line="95"/>
        <source>反転＆グレースケール</source>
        <translation>Invert and Grayscale</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="66"/>
        <location filename="../tonsaxp/ActionTable.cpp" line="96"/>
        <source>反転＆グレースケール|画像の色域を反転した上でグレースケール(モノトーン)化する</source>
        <translation>Invert and grayscale|Inverts the colors of the picture, then turns it into grayscale (monotone)</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="69"/>
        <source>色1の設定</source>
        <translation>Set Color 1</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="70"/>
        <source>色選択|色1を設定する</source>
        <translation>Choose color|Sets color 1</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="72"/>
        <source>色2の設定</source>
        <translation>Set Color 2</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="73"/>
        <source>色選択|色2を設定する</source>
        <translation>Choose color|Sets color 2</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="75"/>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="76"/>
        <source>コピー|選択範囲をクリップボードにコピー</source>
        <translation>Copy|Copies the selection to the clipboard</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="78"/>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="79"/>
        <source>貼り付け|クリップボードの内容を貼り付ける</source>
        <translation>Paste|Pastes the contents of the clipboard</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="81"/>
        <source>色交換実行</source>
        <translation>Swap Colors</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="82"/>
        <source>交換実行|画像の色1と色2を交換する</source>
        <translation>Swap colors|Swaps color 1 and color 2 in the picture</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="84"/>
        <source>複数画像を処理...</source>
        <translation>&amp;Process Several Pictures...</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="85"/>
        <source>複数の画像を選択し一度に処理する</source>
        <translation>Selects several pictures and processes them in one run</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="87"/>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="263"/>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="89"/>
        <source>色反転実行</source>
        <translation>Invert Colors</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="90"/>
        <source>反転実行|画像の色域を反転する</source>
        <translation>Invert colors|Inverts the colors of the picture</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="92"/>
        <source>グレースケール実行</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <location filename="../tonsaxp/ActionTable.cpp" line="93"/>
        <source>画像をグレースケール|グレースケール(モノトーン)化する</source>
        <translation>Grayscale picture|Turns the picture into grayscale (monotone)</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainForm.cpp" line="103"/>
        <source>未サポートフォーマット</source>
        <translation>Unsupported format</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainForm.cpp" line="112"/>
        <source>画像の形式 %1</source>
        <translation>Picture format %1</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainForm.h" line="209"/>
        <source>色交換する画像の選択(複数)</source>
        <translation>Select Pictures to Recolor</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="164"/>
        <source>ツールバー</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="165"/>
        <source>色の設定</source>
        <translation>Color settings</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="166"/>
        <source>色1</source>
        <translation>Color 1</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="167"/>
        <source>色2</source>
        <translation>Color 2</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="168"/>
        <source>画像の表示</source>
        <translation>Picture view</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="169"/>
        <source>画像の背景</source>
        <translation>Picture background</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="170"/>
        <source>画像</source>
        <translation>Picture</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="171"/>
        <source>ステータスバー</source>
        <translation>Status bar</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="172"/>
        <source>メニューバー</source>
        <translation>Menu bar</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="245"/>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="245"/>
        <source>ファイルに関連するコマンド</source>
        <translation>Commands for picture files</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="252"/>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="252"/>
        <source>編集コマンド</source>
        <translation>Editing commands</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="259"/>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="270"/>
        <source>モード変更</source>
        <translation>Change Mode</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="263"/>
        <source>ヘルプトピック</source>
        <translation>Help topics</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="296"/>
        <source>貼り付け|クリップボードの画像を貼り付ける</source>
        <translation>Paste|Pastes the picture on the clipboard</translation>
    </message>
    <message>
        <location filename="../tonsaxp/MainFormLayout.cpp" line="305"/>
        <source>コピー|画像をクリップボードにコピー</source>
        <translation>Copy|Copies the picture to the clipboard</translation>
    </message>
</context>
<context>
    <name>tonsaxp::TResultForm</name>
    <message>
        <location filename="../tonsaxp/ResultForm.cpp" line="45"/>
        <source>連続処理結果</source>
        <translation>Batch Results</translation>
    </message>
</context>
</TS>
