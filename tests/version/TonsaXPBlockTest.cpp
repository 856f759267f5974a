// SPDX-License-Identifier: GPL-2.0-or-later
// The built TonsaXP program carries its version block.

#include "platform/version/VersionInfo.h"

#include <gtest/gtest.h>

namespace {

using platform::version::VersionNumbers;

TEST(TonsaXPProgram, CarriesVersion1_4_3_11)
{
    const auto info = platform::version::readVersionInfo(TONSAXP_PROGRAM);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(platform::version::productVersion(info->fixed), (VersionNumbers{1, 4, 3, 11}));
    EXPECT_EQ(platform::version::fileVersion(info->fixed), (VersionNumbers{1, 4, 3, 11}));
    EXPECT_EQ(info->value("FileDescription"), std::optional<std::string>("簡易画像処理"));
    EXPECT_EQ(info->value("ProductVersion"), std::optional<std::string>("1.4"));
}

} // namespace
