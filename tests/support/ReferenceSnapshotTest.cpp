// The picture comparison of the reference snapshots: which differences pass and which fail.
#include "tests/support/ReferenceSnapshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "platform/winapi/PixelBuffer.h"
#include "platform/winapi/PngFile.h"

namespace fs = std::filesystem;
using referencesnapshot::PicturesMatch;
using referencesnapshot::PixelTolerance;

namespace {

// A 40x20 picture: white, with a navy bar where text would be, changed by `alter` (x, y, argb).
// Opaque pixels, so premultiplied and straight are the same words.
std::string WritePicture(const std::string& name, int width,
                         const std::function<void(std::uint32_t*, int)>& alter = {}) {
    // One random number per process, shared by all calls, keeps test processes running at the same
    // time from overwriting each other's pictures. Within a process the name alone tells files
    // apart, so a repeated name replaces the earlier file.
    static const unsigned run = std::random_device{}();
    const std::string path =
        (fs::temp_directory_path() / ("refsnap-" + std::to_string(run) + "-" + name + ".png"))
            .string();
    PixelBuffer picture(width, 20);
    std::uint32_t* data = picture.Row(0);
    // Stride counts bytes and a pixel takes four, so this is the step from one row to the next in
    // the words that data points to.
    const int stride = picture.Stride() / 4;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < width; ++x)
            data[y * stride + x] = (y >= 8 && y < 12) ? 0xFF000080u : 0xFFFFFFFFu;
    // Changes go in after the fill and before the file is written; an empty function leaves the
    // plain picture.
    if (alter) alter(data, stride);
    WritePngFile(picture, path);
    return path;
}

TEST(PicturesMatch, WhatPassesAndWhatFails) {
    const std::string reference = WritePicture("reference", 40);
    struct Case {
        const char* what;
        int width;
        std::function<void(std::uint32_t*, int)> alter;
        bool matches;
    };
    // With a tolerance of 24 these are 231 and 230, at distances 24 and 25 from white: the last
    // value that passes and the first that fails.
    const std::uint8_t slight = static_cast<std::uint8_t>(0xFF - PixelTolerance);
    const std::uint8_t beyond = static_cast<std::uint8_t>(0xFF - PixelTolerance - 1);
    // Row 7 is white and lies just above the bar, which starts at row 8. The second case moves
    // three channels by 24 and still passes, as distances are not added up; the third moves red
    // alone by 25 and fails.
    const Case cases[] = {
        {"the same picture", 40, {}, true},
        {"an antialiased edge a little lighter", 40,
         [&](std::uint32_t* d, int stride) {
             d[7 * stride + 5] = 0xFF000000u | slight << 16 | slight << 8 | slight;
         },
         true},
        {"one pixel beyond the tolerance", 40,
         [&](std::uint32_t* d, int stride) {
             d[7 * stride + 5] = 0xFF000000u | beyond << 16 | 0xFFFF;
         },
         false},
        // The top of an accent over the bar: three pixels of ink that are not there in the
        // reference.
        {"three pixels of ink more", 40,
         [](std::uint32_t* d, int stride) {
             // White to navy moves red and green by 255, so even three pixels are enough to fail.
             for (int x = 10; x < 13; ++x) d[6 * stride + x] = 0xFF000080u;
         },
         false},
        {"a pixel become transparent", 40,
         [](std::uint32_t* d, int stride) {
             // Alpha drops from 255 to 0 here, which a comparison of opaque pictures would not
             // exercise.
             d[0] = 0;
             (void)stride;
         },
         false},
        {"another width", 41, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes the same file name again, so the file is removed before the next one.
        const std::string actual = WritePicture("actual", c.width, c.alter);
        EXPECT_EQ(static_cast<bool>(PicturesMatch(reference, actual)), c.matches);
        fs::remove(actual);
    }
    fs::remove(reference);
}

TEST(PicturesMatch, AFailureSaysWhereAndHowMuch) {
    const std::string reference = WritePicture("where-reference", 40);
    // Two black pixels on white, at 30,3 and 33,15, in opposite corners of the box. Each is 255
    // away from the reference, which gives the count, the distance and the ranges expected below.
    const std::string actual = WritePicture("where-actual", 40, [](std::uint32_t* d, int stride) {
        d[3 * stride + 30] = 0xFF000000u;
        d[15 * stride + 33] = 0xFF000000u;
    });
    const std::string diff = reference + ".diff.png";
    const testing::AssertionResult r = PicturesMatch(reference, actual, diff);
    EXPECT_FALSE(r);
    EXPECT_THAT(r.message(), testing::HasSubstr("2 pixels"));
    EXPECT_THAT(r.message(), testing::HasSubstr("at most 255"));
    EXPECT_THAT(r.message(), testing::HasSubstr("within x 30..33, y 3..15"));
    EXPECT_TRUE(fs::exists(diff));
    // The expected picture is read first, so the failure comes from the missing file before the
    // pixels are looked at.
    const testing::AssertionResult missing = PicturesMatch(reference + ".none", actual);
    EXPECT_FALSE(missing);
    EXPECT_THAT(missing.message(), testing::HasSubstr("cannot read the picture"));
    for (const std::string& f : {reference, actual, diff}) fs::remove(f);
}

}  // namespace
