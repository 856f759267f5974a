// SPDX-License-Identifier: GPL-2.0-or-later
#include "BatchTestSupport.h"

#include "engine/graphics/BmpCodec.h"
#include "tonsaxp/ResultForm.h"
#include "engine/colour/ProcessBitmap.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <stdexcept>

namespace batchtest {

// Applies the same rule, built from the operation and kColor1/kColor2, that processedBytes uses,
// so the tests' expected bytes match. The hook runs after the count, and it may change the bitmap
// or the host's mode before the next file.
void FakeHost::ProcessBitmap(graphics::Bitmap& bitmap, colour::Operation operation)
{
    colour::processBitmap(bitmap, colour::windowRule(operation, kColor1, kColor2));
    ++processed;
    if (afterProcess) {
        afterProcess(bitmap);
    }
}

// Returns one ShownLine per text block. The format comes from the block's first fragment, or from
// the block's own char format when the line is empty. A colour is filled in only when the format
// sets it, so an unset colour stays at ShownLine's default.
std::vector<ShownLine> readLog(const QTextEdit& view)
{
    std::vector<ShownLine> lines;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        ShownLine line;
        line.text = block.text();
        QTextCharFormat format = block.charFormat();
        const QTextBlock::iterator first = block.begin();
        if (!first.atEnd()) {
            format = first.fragment().charFormat();
        }
        if (format.hasProperty(QTextFormat::ForegroundBrush)) {
            line.foreground = format.foreground().color();
        }
        if (format.hasProperty(QTextFormat::BackgroundBrush)) {
            line.background = format.background().color();
        }
        // QFont::Bold is weight 700, so any heavier weight also counts as bold.
        line.bold = format.fontWeight() >= QFont::Bold;
        lines.push_back(line);
    }
    return lines;
}

QStringList textsOf(const std::vector<ShownLine>& lines)
{
    QStringList texts;
    for (const ShownLine& l : lines) {
        texts << l.text;
    }
    return texts;
}

// The question callback records each text and top, then hands out the next scripted answer, or
// Closed once none are left. The log callback counts shows and copies RichEdit1 when the form is
// shown. Both lambdas capture this, so the Script must outlive the dialogs.
tonsaxp::BatchDialogs Script::dialogs()
{
    return {[this](QWidget*, const QString& text, int top) {
                questions << text;
                tops.push_back(top);
                if (answers.empty()) {
                    return batch::BatchAnswer::Closed;
                }
                const batch::BatchAnswer a = answers.front();
                answers.pop_front();
                return a;
            },
            [this](tonsaxp::TResultForm& form) {
                ++logShows;
                log = readLog(*form.RichEdit1);
            }};
}

graphics::Bitmap samplePicture(int seed)
{
    graphics::Bitmap b(5, 3, graphics::PixelFormat::Bit24);
    for (int y = 0; y < b.height(); ++y) {
        auto row = b.row(y);
        // Covers width * 3 bytes per row, the colour bytes of a 24-bit row.
        for (int i = 0; i < b.width() * 3; ++i) {
            // Never 0x7F/0x80 pairs, so inversion changes every byte.
            row[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((seed * 37 + y * 11 + i * 5) % 100);
        }
    }
    return b;
}

graphics::Bitmap samplePicture8(int seed)
{
    graphics::Bitmap b(4, 2, graphics::PixelFormat::Bit8);
    for (int y = 0; y < b.height(); ++y) {
        auto row = b.row(y);
        for (int x = 0; x < b.width(); ++x) {
            // The uint8_t cast wraps any value above 255; seed 1, row 1, x 2 gives 13 + 4 + 2 =
            // 19.
            row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(seed * 13 + y * 4 + x);
        }
    }
    return b;
}

std::vector<std::uint8_t> readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // Any file that cannot be opened throws, so the test fails instead of comparing against
        // empty bytes.
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    const QByteArray data = f.readAll();
    return {data.begin(), data.end()};
}

void writeBytes(const QString& path, const std::vector<std::uint8_t>& bytes)
{
    QFile f(path);
    // Truncate drops longer earlier contents. Failing to open, a short write, or a failed flush
    // all throw.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !f.flush()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

std::vector<std::uint8_t> processedBytes(const std::vector<std::uint8_t>& original, colour::Operation operation)
{
    // Decode, process and encode, so the result holds the bytes a correct run should leave in the
    // file.
    graphics::Bitmap b = graphics::decodeBmp(original);
    colour::processBitmap(b, colour::windowRule(operation, kColor1, kColor2));
    return graphics::encodeBmp(b);
}

QString qs(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace batchtest
