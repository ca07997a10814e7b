// Two captures confirmed at the same moment in one runtime folder, as two hosts (or two
// containers) sharing it would run them. Their saves take turns on the folder's lock: the rate
// file ends as one of the two tables whole, and each run prints the table it saved itself, never
// the other run's, however their saves and listings interleave.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reliability/ReliabilitySupport.h"

using namespace e2e;
using namespace reliability;

namespace {

// The VRCOTACAO column of pos-host's listing (the lines after "Resultado:"), sorted; the
// columns are found by the header's names, the values start where their header starts.
std::vector<double> ListedRates(const std::string& out) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line) && line.rfind("Resultado:", 0) != 0) {
    }
    std::string header;
    std::getline(lines, header);
    const std::size_t at = header.find("VRCOTACAO");
    if (at == std::string::npos) return {};
    std::vector<double> rates;
    while (std::getline(lines, line)) {
        // Byte offsets hold: the name column is ASCII in this packet.
        if (line.size() > at) rates.push_back(std::stod(line.substr(at)));
    }
    std::sort(rates.begin(), rates.end());
    return rates;
}

std::vector<double> Doubles(const std::vector<long>& v) {
    return std::vector<double>(v.begin(), v.end());
}

}  // namespace

TEST(ConcurrentSaves, TheLastTableWinsWholeAndEachRunListsItsOwn) {
    const std::string missing = MissingPieces();
    if (!missing.empty()) GTEST_SKIP() << missing;
    RuntimeFolder folder;
    const std::string packet = folder.file("packet.json");
    WriteFile(packet, ThreeCurrenciesJson);

    constexpr int Rounds = 8;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<long> a = {1000 + round * 10 + 1, 1000 + round * 10 + 2,
                                     1000 + round * 10 + 3};
        const std::vector<long> b = {5000 + round * 10 + 1, 5000 + round * 10 + 2,
                                     5000 + round * 10 + 3};
        // Both started before either is waited for: their confirmations land close together.
        auto argsA = HeadlessArgs(packet, ConfirmingKeys(a));
        auto argsB = HeadlessArgs(packet, ConfirmingKeys(b));
        argsA.insert(argsA.begin(), folder.posHost());
        argsB.insert(argsB.begin(), folder.posHost());
        // Each pauses once its save is over, so that the other's save lands between its own
        // save and its listing, whichever saves first.
        const ChildProcess::Options o = ShimmedEnvironment(
            folder, SAVE_SHIM, {{"COT_SHIM_PAUSE_AFTER_FOLDER_CLOSE_MS", "300"}});
        ChildProcess first(argsA, o);
        ChildProcess second(argsB, o);
        const ChildResult ra = first.wait(RunLimit);
        const ChildResult rb = second.wait(RunLimit);
        ASSERT_EQ(ra.exitStatus, 0) << ra.describe();
        ASSERT_EQ(rb.exitStatus, 0) << rb.describe();
        EXPECT_EQ(ListedRates(ra.out), Doubles(a)) << ra.out;
        EXPECT_EQ(ListedRates(rb.out), Doubles(b)) << rb.out;
        const std::vector<double> onDisk = SortedRates(folder.rateFile());
        EXPECT_TRUE(onDisk == Doubles(a) || onDisk == Doubles(b))
            << "the file holds neither table whole";
        EXPECT_EQ(FilesStartingWith(folder.path(), "cdsMoedas.cds."), std::vector<std::string>{});
    }
}
