/*
 * Compares a snapshot with its stored reference, or rewrites the reference when the environment
 * asks for it. MatchesReference checks the JSON tree first and goes on to PicturesMatch only when
 * the trees are equal, so a layout change is reported as a line of JSON rather than as pixels.
 * MatchesReferenceTree does the tree half from text in memory. Failures come back as assertion
 * results with the details in the message, while file system errors from copying or creating
 * folders are thrown.
 */
#include "tests/support/ReferenceSnapshot.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/winapi/PixelBuffer.h"
#include "platform/winapi/PngFile.h"
#include "tests/support/TestPng.h"

namespace fs = std::filesystem;

namespace referencesnapshot {

namespace {

// The largest difference over the four bytes, not their sum: 0xFFFFFFFF against 0xFFE6FFFF gives
// 25, from the one channel that moved.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d =
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where the two trees, printed alike, part.
std::string FirstDifference(const nlohmann::json& expected, const nlohmann::json& actual) {
    std::istringstream e(expected.dump(2)), a(actual.dump(2));
    std::string le, la;
    for (int line = 1;; ++line) {
        const bool moreE = static_cast<bool>(std::getline(e, le));
        const bool moreA = static_cast<bool>(std::getline(a, la));
        if (!moreE && !moreA) return "none";
        // The flags are compared as well as the texts, because a getline that fails at the end can
        // leave the previous line in its string.
        if (le != la || moreE != moreA)
            return "line " + std::to_string(line) + ": expected " + (moreE ? le : "(end)") +
                   "\n  got      " + (moreA ? la : "(end)");
    }
}

// Unset, empty and exactly "0" mean no; any other value means yes. The variable is read again on
// each call.
bool Updating() {
    const char* update = std::getenv("COT_UPDATE_REFERENCES");
    return update && *update && std::string(update) != "0";
}

std::string FailureFolder() {
    return std::string(COT_BINARY_DIR) + "/reference-failures";
}

}  // namespace

testing::AssertionResult PicturesMatch(const std::string& expectedPng, const std::string& actualPng,
                                       const std::string& diffPng) {
    const std::optional<TestPng> expected = ReadTestPng(expectedPng);
    if (!expected) return testing::AssertionFailure() << "cannot read the picture " << expectedPng;
    const std::optional<TestPng> actual = ReadTestPng(actualPng);
    if (!actual) return testing::AssertionFailure() << "cannot read the picture " << actualPng;
    const int width = expected->width;
    const int height = expected->height;
    if (actual->width != width || actual->height != height)
        return testing::AssertionFailure()
               << actualPng << " is " << actual->width << "x" << actual->height << ", "
               << expectedPng << " is " << width << "x" << height;
    PixelBuffer diff(width, height);
    long differing = 0;
    // The box starts inside out, so the first differing pixel sets all four edges. With right and
    // bottom at -1, even a pixel at 0,0 counts.
    int left = width, top = height, right = -1, bottom = -1, worst = 0;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* out = diff.Row(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t e = expected->At(x, y);
            const int d = ChannelDistance(e, actual->At(x, y));
            // The reference, faded, with the differing pixels in red.
            const std::uint32_t grey = ((e >> 16 & 0xFF) + (e >> 8 & 0xFF) + (e & 0xFF)) / 6 + 128;
            // Dividing the sum of three channels by 6 halves their mean, and adding 128 keeps the
            // grey between 128 and 255: black gives 128, white 765 / 6 + 128 = 255. It therefore
            // fits a byte, and the red stands out against it.
            out[x] = d > PixelTolerance ? 0xFFFF0000u : 0xFF000000u | grey << 16 | grey << 8 | grey;
            if (d <= PixelTolerance) continue;
            ++differing;
            worst = std::max(worst, d);
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    // Matching pictures return here, before a difference picture is written.
    if (differing == 0) return testing::AssertionSuccess();
    if (!diffPng.empty()) WritePngFile(diff, diffPng);
    return testing::AssertionFailure()
           << differing << " pixels of " << actualPng << " differ from " << expectedPng
           << " by more than " << PixelTolerance << " (at most " << worst << "), within x " << left
           << ".." << right << ", y " << top << ".." << bottom
           << (diffPng.empty() ? "" : "; the differences: " + diffPng);
}

testing::AssertionResult MatchesReference(const std::string& folder, const std::string& name,
                                          const std::string& png, const std::string& json,
                                          const std::string& pictureFolder) {
    const std::string pictures = pictureFolder.empty() ? folder : pictureFolder;
    const std::string referencePng = pictures + "/" + name + ".png";
    const std::string referenceJson = folder + "/" + name + ".json";
    // Nothing is compared in this mode. Both folders are created first, because copy_file does not
    // create them.
    if (Updating()) {
        fs::create_directories(folder);
        fs::create_directories(pictures);
        fs::copy_file(png, referencePng, fs::copy_options::overwrite_existing);
        fs::copy_file(json, referenceJson, fs::copy_options::overwrite_existing);
        return testing::AssertionSuccess() << "reference " << name << " written";
    }
    // Copies the picture and the tree together under the reference's name, replacing those of an
    // earlier failure.
    const auto keep = [&] {
        fs::create_directories(FailureFolder());
        fs::copy_file(png, FailureFolder() + "/" + name + ".png",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(json, FailureFolder() + "/" + name + ".json",
                      fs::copy_options::overwrite_existing);
    };
    if (!fs::exists(referenceJson) || !fs::exists(referencePng)) {
        keep();
        return testing::AssertionFailure()
               << "no reference " << name << " in " << folder
               << (pictures == folder ? "" : " and " + pictures)
               << " (COT_UPDATE_REFERENCES=1 writes it; see tests/README.md)";
    }
    // With exceptions off, a text that does not parse gives a discarded value instead of a throw,
    // so a broken reference can be reported by its path.
    const nlohmann::json expectedTree =
        nlohmann::json::parse(ReadText(referenceJson), nullptr, false);
    const nlohmann::json actualTree = nlohmann::json::parse(ReadText(json), nullptr, false);
    if (expectedTree.is_discarded())
        return testing::AssertionFailure() << referenceJson << " is not JSON";
    // Parsed values are compared, so white space and key order in the files do not matter.
    if (expectedTree != actualTree) {
        keep();
        return testing::AssertionFailure()
               << "the tree of " << name << " differs from " << referenceJson << ", first at "
               << FirstDifference(expectedTree, actualTree) << "\n(the snapshot is kept in "
               << FailureFolder() << ")";
    }
    // The folder has to exist before PicturesMatch writes the difference picture into it. It is
    // created even when the pictures turn out to match.
    fs::create_directories(FailureFolder());
    const std::string diffPng = FailureFolder() + "/" + name + ".diff.png";
    const testing::AssertionResult same = PicturesMatch(referencePng, png, diffPng);
    if (same) return same;
    keep();
    return testing::AssertionFailure() << "the picture of " << name << ": " << same.message()
                                       << "\n(the snapshot is kept in " << FailureFolder() << ")";
}

testing::AssertionResult MatchesReferenceTree(const std::string& folder, const std::string& name,
                                              const std::string& jsonText) {
    const std::string reference = folder + "/" + name + ".json";
    const nlohmann::json actual = nlohmann::json::parse(jsonText, nullptr, false);
    // Checked before the update branch, so a text that is not JSON can never be written as a
    // reference.
    if (actual.is_discarded())
        return testing::AssertionFailure() << "the tree of " << name << " is not JSON";
    if (Updating()) {
        fs::create_directories(folder);
        // The parsed tree is written rather than the caller's text, which gives references one
        // fixed layout whatever the input's spacing. The temporary stream closes at the end of the
        // statement.
        std::ofstream(reference, std::ios::binary | std::ios::trunc) << actual.dump(2) << '\n';
        return testing::AssertionSuccess() << "reference " << name << " written";
    }
    if (!fs::exists(reference))
        return testing::AssertionFailure()
               << "no reference " << name << " in " << folder
               << " (COT_UPDATE_REFERENCES=1 writes it; see tests/README.md)";
    // A reference that does not parse is discarded and equals no parsed tree, so it ends in the
    // failure below.
    const nlohmann::json expected = nlohmann::json::parse(ReadText(reference), nullptr, false);
    if (expected == actual) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the tree of " << name << " differs from " << reference
                                       << ", first at " << FirstDifference(expected, actual);
}

}  // namespace referencesnapshot
