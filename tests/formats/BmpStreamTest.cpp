// SPDX-License-Identifier: GPL-2.0-or-later
// BMP files recoloured as a stream, a band of rows at a time: for every file
// of the BMP Suite and every rule, the same bytes, the same report of a
// change and the same refusals as reading, processing and writing the whole
// picture; a file cut short while it is read fails without a trace.
#include "engine/bmp/BmpFormat.h"
#include "engine/bmp/BmpStream.h"
#include "engine/colour/Operation.h"
#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/ReadFile.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using colour::Operation;
using colour::Rule;
using colour::windowRule;

graphics::fileio::FileDescriptor openFile(const std::string& path)
{
    struct stat st {};
    return graphics::openRegularFile(path, st);
}

std::vector<std::string> suiteFiles()
{
    std::vector<std::string> files;
    for (const char* folder : {"g", "q", "b"}) {
        const std::vector<std::string> some =
            testsupport::filesEndingIn(std::string(TONSA_CORPUS_DIR) + "/bmpsuite/" + folder, ".bmp");
        files.insert(files.end(), some.begin(), some.end());
    }
    return files;
}

// What a way of rewriting a file gave: its bytes and report, or what it threw.
struct Rewrite {
    std::string error; // the exception's type and text; empty when none
    bool changed = false;
    std::uint64_t reported = 0; // the bytes it says it wrote
    std::vector<std::uint8_t> bytes;

    friend bool operator==(const Rewrite&, const Rewrite&) = default;
};

std::string errorOf(const std::exception& e)
{
    return std::string(typeid(e).name()) + ": " + e.what();
}

Rewrite wholePicture(const std::string& path, const Rule& rule, bool paletteOnly, const std::string& out)
{
    Rewrite r;
    try {
        const std::unique_ptr<fileformat::PictureFile> picture = bmp::format().open(openFile(path).get(), path);
        r.changed = picture->process(rule, paletteOnly);
        graphics::TempFile temp(out);
        r.reported = picture->writeTo(temp, {});
        r.bytes = testsupport::readFile(temp.path());
    } catch (const std::exception& e) {
        r.error = errorOf(e);
    }
    return r;
}

// Nothing when the file is not taken as a stream.
std::optional<Rewrite> streamed(const std::string& path, const Rule& rule, bool paletteOnly, const std::string& out,
                                std::size_t bandBytes)
{
    Rewrite r;
    try {
        const graphics::fileio::FileDescriptor fd = openFile(path);
        const std::unique_ptr<fileformat::PictureStream> stream = bmp::openStream(fd.get(), path, bandBytes);
        if (!stream)
            return std::nullopt;
        const bool mayChange = stream->mayChange(rule, paletteOnly);
        graphics::TempFile temp(out);
        const fileformat::StreamedFile s = stream->writeTo(temp, rule, paletteOnly);
        r.changed = s.changed;
        r.reported = s.bytes;
        r.bytes = testsupport::readFile(temp.path());
        EXPECT_TRUE(mayChange || !s.changed) << "said to change nothing, then changed";
    } catch (const std::exception& e) {
        r.error = errorOf(e);
    }
    return r;
}

std::vector<Rule> rulesFor(const std::string& path)
{
    std::vector<Rule> rules = {Rule{Operation::Invert}, Rule{Operation::Gray}, Rule{Operation::InvertGray},
                               windowRule(Operation::Exchange, 0xFFFFFF, 0x000000),
                               windowRule(Operation::Exchange, 0x123456, 0x654321)};
    try {
        const graphics::Bitmap picture = graphics::loadBmpFile(path);
        if (!picture.empty()) {
            rules.push_back(windowRule(Operation::Exchange, picture.pixel(0, 0), 0x00FF00));
            Rule near = windowRule(Operation::Exchange, picture.pixel(picture.width() / 2, picture.height() / 2),
                                   0x0000FF);
            near.tolerance = 40;
            rules.push_back(near);
        }
    } catch (const std::exception&) {
        // A file the reader refuses: the fixed rules show both ways refuse it alike.
    }
    return rules;
}

// Bands of one row, of a few rows with a shorter last one, and one band for
// the whole picture.
constexpr std::size_t kBandSizes[] = {1, 1000, bmp::kBandBytes};

TEST(BmpStream, GivesTheBytesOfTheWholePictureForEverySuiteFileAndRule)
{
    const std::vector<std::string> files = suiteFiles();
    ASSERT_FALSE(files.empty()) << "no pictures under " << TONSA_CORPUS_DIR;
    testsupport::TempFolder folder;
    const std::string out = folder.file("out.bmp");
    std::vector<std::string> taken;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        bool streams = false;
        for (const Rule& rule : rulesFor(file)) {
            for (const bool paletteOnly : {false, true}) {
                SCOPED_TRACE("mode " + std::to_string(colour::modeOf(rule.operation)) + " tolerance " +
                             std::to_string(rule.tolerance) + (paletteOnly ? " palette only" : ""));
                const Rewrite expected = wholePicture(file, rule, paletteOnly, out);
                for (const std::size_t band : kBandSizes) {
                    const std::optional<Rewrite> actual = streamed(file, rule, paletteOnly, out, band);
                    if (!actual)
                        continue;
                    streams = true;
                    EXPECT_EQ(actual->error, expected.error) << "band " << band;
                    EXPECT_EQ(actual->changed, expected.changed) << "band " << band;
                    EXPECT_EQ(actual->reported, expected.reported) << "band " << band;
                    EXPECT_TRUE(actual->bytes == expected.bytes) << "band " << band;
                    EXPECT_EQ(actual->reported, actual->bytes.size()) << "band " << band;
                }
            }
        }
        if (streams)
            taken.push_back(std::filesystem::path(file).filename().string());
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{}) << "temporary files left";
    // Plain rows of every depth are taken; compressed ones are read whole.
    for (const char* name : {"pal1.bmp", "pal4.bmp", "pal8.bmp", "pal8topdown.bmp", "pal8os2.bmp", "rgb16.bmp",
                             "rgb16-565.bmp", "rgb24.bmp", "rgb32.bmp", "rgb32bf.bmp"})
        EXPECT_NE(std::find(taken.begin(), taken.end(), name), taken.end()) << name << " not streamed";
    for (const char* name : {"pal4rle.bmp", "pal8rle.bmp"})
        EXPECT_EQ(std::find(taken.begin(), taken.end(), name), taken.end()) << name << " streamed";
}

// A 24-bit picture of distinct pixels, larger than a few bands.
std::string writePicture(const testsupport::TempFolder& folder)
{
    graphics::Bitmap picture(37, 50, graphics::PixelFormat::Bit24);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width() * 3; ++x)
            picture.row(y)[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x * 7 + y * 13);
    const std::string path = folder.file("picture.bmp");
    graphics::saveBmpFile(picture, path);
    return path;
}

// Another program cuts the file short while its rows are read: the file
// fails as one changed meanwhile, nothing is put in its place, and the
// temporary file goes.
TEST(BmpStream, AFileCutShortWhileItIsReadFailsAndNothingReplacesIt)
{
    testsupport::TempFolder folder;
    const std::string path = writePicture(folder);
    const graphics::fileio::FileDescriptor fd = openFile(path);
    const std::unique_ptr<fileformat::PictureStream> stream = bmp::openStream(fd.get(), path, 1000);
    ASSERT_NE(stream, nullptr);
    const auto size = static_cast<off_t>(testsupport::readFile(path).size());
    ASSERT_EQ(::truncate(path.c_str(), size / 2), 0);
    const std::vector<std::uint8_t> cut = testsupport::readFile(path);

    std::optional<graphics::ErrorCode> cause;
    try {
        graphics::TempFile temp(path);
        stream->writeTo(temp, Rule{Operation::Invert}, false);
        temp.sync();
        temp.replaceTarget();
    } catch (const graphics::EFOpenError& e) {
        cause = e.causeCode();
    }
    EXPECT_EQ(cause, graphics::ErrorCode::ChangedMeanwhile);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"picture.bmp"});
    EXPECT_TRUE(testsupport::readFile(path) == cut) << "the file as the other program left it";
}

// A rule that changes no colour a palette holds is known to change nothing
// before any pixel is read; one that changes pixels without any palette (or
// only some of a palette's colours) is not, and the stream finds out.
TEST(BmpStream, SaysBeforeReadingPixelsWhenAPaletteRuleChangesNothing)
{
    struct Case {
        const char* file;
        Rule rule;
        bool paletteOnly;
        bool mayChange;
    };
    const Rule absent = windowRule(Operation::Exchange, 0x123456, 0x654321);
    const Case cases[] = {
        {"pal8.bmp", absent, false, false},      {"pal8.bmp", absent, true, false},
        {"pal4.bmp", absent, false, false},      {"pal1.bmp", absent, false, false},
        {"pal8gs.bmp", Rule{Operation::Gray}, false, false},
        {"pal8.bmp", Rule{Operation::Invert}, false, true},
        {"rgb24.bmp", absent, false, true},      {"rgb16-565.bmp", absent, false, true},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(TONSA_CORPUS_DIR) + "/bmpsuite/g/" + c.file;
        SCOPED_TRACE(path);
        const graphics::fileio::FileDescriptor fd = openFile(path);
        const std::unique_ptr<fileformat::PictureStream> stream = bmp::openStream(fd.get(), path);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->mayChange(c.rule, c.paletteOnly), c.mayChange);
    }
}

} // namespace
