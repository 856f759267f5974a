// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the version block back from program files built with and without one,
// and from files that hold no readable block.

#include "platform/version/VersionInfo.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using platform::version::readVersionInfo;
using platform::version::VersionNumbers;

// Offset of the embedded block in the program file, found by the start of the
// section's own bytes (the magic alone also sits in the reader's constants).
std::size_t blockOffset(const std::vector<std::uint8_t>& file)
{
    // The section's bytes are read from the probe program itself, and their first 16 bytes are
    // searched for in the given file bytes; with the test below these are the same program, so the
    // match is the block's file offset.
    const auto section = platform::version::readElfSection(PROBE_WITH_BLOCK, platform::version::sectionName);
    // ASSERT_* macros work only in functions returning void, so this helper and the check after
    // the search only record a failure and carry on.
    EXPECT_TRUE(section.has_value());
    const auto* head = reinterpret_cast<const std::uint8_t*>(section->data());
    const auto at = std::search(file.begin(), file.end(), head, head + 16);
    EXPECT_NE(at, file.end());
    return static_cast<std::size_t>(at - file.begin());
}

// Each test gets a fresh temporary folder; folder is built from scratch, so scratch must stay
// declared first, because members are initialised in declaration order.
class ScratchFolder : public ::testing::Test {
  protected:
    testsupport::TempFolder scratch;
    const fs::path folder{scratch.path()};
};

TEST(EmbeddedBlock, HoldsTheFixedVersionsAndFlags)
{
    const auto info = readVersionInfo(PROBE_WITH_BLOCK);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(platform::version::fileVersion(info->fixed), (VersionNumbers{1, 4, 3, 11}));
    EXPECT_EQ(platform::version::productVersion(info->fixed), (VersionNumbers{1, 4, 3, 11}));
    EXPECT_EQ(info->fixed.signature, 0xFEEF04BDu);
    EXPECT_EQ(info->fixed.fileFlagsMask, 0x3Fu);
    EXPECT_EQ(info->fixed.fileFlags, 0u);
    EXPECT_EQ(info->fixed.fileOS, 4u);
    EXPECT_EQ(info->fixed.fileType, 1u);
    EXPECT_EQ(info->language, 0x0411);
    EXPECT_EQ(info->codePage, 65001);
}

// An empty text counts as present: value() must give an engaged optional holding "" for
// ProductName and LegalTrademarks, while the absent Comments key gives nullopt.
TEST(EmbeddedBlock, HoldsTheStringTable)
{
    const auto info = readVersionInfo(PROBE_WITH_BLOCK);
    ASSERT_TRUE(info.has_value());
    const std::pair<const char*, const char*> fixedTexts[] = {
        {"FileDescription", "簡易画像処理"},
        {"FileVersion", "1.4.3.11"},
        {"ProductVersion", "1.4"},
        {"ProductName", ""},
        {"LegalTrademarks", ""},
    };
    for (const auto& [key, value] : fixedTexts)
        EXPECT_EQ(info->value(key), std::optional<std::string>(value)) << key;
    // These four keys are checked only for being present and non-empty, not for their exact text.
    for (const char* key : {"CompanyName", "LegalCopyright", "InternalName", "OriginalFilename"}) {
        ASSERT_TRUE(info->value(key).has_value()) << key;
        EXPECT_FALSE(info->value(key)->empty()) << key;
    }
    EXPECT_EQ(info->value("Comments"), std::nullopt);
}

TEST(EmbeddedBlock, ProductVersionMayDifferFromFileVersion)
{
    const auto info = readVersionInfo(PROBE_OTHER_PRODUCT);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(platform::version::fileVersion(info->fixed), (VersionNumbers{1, 4, 3, 11}));
    EXPECT_EQ(platform::version::productVersion(info->fixed), (VersionNumbers{2, 0, 65535, 0}));
}

TEST(NoBlock, ProgramBuiltWithoutOne)
{
    EXPECT_EQ(readVersionInfo(PROBE_WITHOUT_BLOCK), std::nullopt);
}

TEST_F(ScratchFolder, UnreadableFilesGiveNoBlock)
{
    const std::vector<std::uint8_t> program = testsupport::readFile(PROBE_WITH_BLOCK);
    // The file must be over 8192 bytes so that keeping only its first 4096 bytes really cuts it
    // short.
    ASSERT_GT(program.size(), 8192u);
    const std::size_t block = blockOffset(program);

    // XOR with 0x5A always changes the byte, since the mask is non-zero, so each damaged copy
    // differs from the program in exactly one byte.
    auto damaged = [&](std::size_t offset) {
        std::vector<std::uint8_t> bytes = program;
        bytes[offset] = static_cast<std::uint8_t>(bytes[offset] ^ 0x5A);
        return bytes;
    };
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'E', 'L', 'F', '\n'}},
        {"truncatedHead", std::vector<std::uint8_t>(program.begin(), program.begin() + 4096)},
        {"truncatedTail", std::vector<std::uint8_t>(program.begin(), program.end() - 64)},
        {"damagedMagic", damaged(block)},
        {"damagedSignature", damaged(block + 16)},
    };
    // Each case is written under its own name in the scratch folder, and every one must read as no
    // block rather than throw or give partial data.
    for (const auto& [name, bytes] : cases) {
        const fs::path path = folder / name;
        testsupport::writeFile(path.string(), bytes);
        EXPECT_EQ(readVersionInfo(path.string()), std::nullopt) << name;
    }
    // A path that does not exist and a path that names a folder must also give nullopt.
    EXPECT_EQ(readVersionInfo((folder / "missing").string()), std::nullopt);
    EXPECT_EQ(readVersionInfo(folder.string()), std::nullopt);
}

TEST_F(ScratchFolder, CopyOfTheProgramReadsTheSame)
{
    // The copy's name holds a space and differs from the built program's, and the same version is
    // still read from it.
    const fs::path copy = folder / "TonsaXP copy";
    fs::copy_file(PROBE_WITH_BLOCK, copy);
    const auto info = readVersionInfo(copy.string());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(platform::version::productVersion(info->fixed), (VersionNumbers{1, 4, 3, 11}));
}

} // namespace
