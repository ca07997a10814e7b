#pragma once
// A window checked against its committed reference: the snapshot's JSON tree (controls, bounds,
// texts, fonts, colours, list lines) must equal the reference exactly, and its PNG must match
// the reference picture pixel by pixel within a small tolerance. The references are files
// NAME.json and NAME.png in a folder of the source tree (tests/capture/reference).
//
// When a change of the window is intended, refresh the references and look at them before
// committing (tests/README.md):
//
//   COT_UPDATE_REFERENCES=1 build/bin/capture_tests --gtest_filter=LayoutTest.*
//
// The tolerance: a pixel differs when one of its channels (alpha included, colours
// un-premultiplied) is off by more than PixelTolerance of 255. Only the faint edge of antialiased
// ink moves by that little when the rasteriser changes; any pixel beyond it fails the comparison,
// so a clipped accent (a few pixels of ink gone), a missing glyph or a shifted line fails. On a
// failure the snapshot, and a picture of the differing pixels in red over the reference, are kept
// in build/reference-failures.
#include <gtest/gtest.h>

#include <string>

namespace referencesnapshot {

constexpr int PixelTolerance = 24;

// The snapshot (PNG and JSON written by SnapshotForm) against the reference NAME in `folder`;
// with COT_UPDATE_REFERENCES=1 in the environment, copies the snapshot over the reference
// instead and succeeds. `pictureFolder`, when given, holds the reference picture instead: for a
// platform that draws the same tree with pixels of its own.
testing::AssertionResult MatchesReference(const std::string& folder, const std::string& name,
                                          const std::string& png, const std::string& json,
                                          const std::string& pictureFolder = "");

// A tree alone (JSON text) against the reference NAME.json in `folder`, exactly; refreshed the
// same way.
testing::AssertionResult MatchesReferenceTree(const std::string& folder, const std::string& name,
                                              const std::string& jsonText);

// The pixels of two PNG files that differ beyond the tolerance; a size mismatch or an unreadable
// file is a failure naming it. On a difference, `diffPng` (when not empty) gets the picture of
// the differing pixels.
testing::AssertionResult PicturesMatch(const std::string& expectedPng, const std::string& actualPng,
                                       const std::string& diffPng = "");

}  // namespace referencesnapshot
