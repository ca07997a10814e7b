/*
 * Runs the initialisations and finalisations of package units, with a count per unit so that
 * packages can share them. InitializePackage walks a table forwards and raises the counts;
 * FinalizePackage walks it backwards and lowers them. Both validate the table first, then hold one
 * process-wide recursive lock for the whole walk, unit code included.
 */
#include "platform/rtl/Package.h"

#include <exception>
#include <map>
#include <mutex>
#include <set>

#include "platform/rtl/EPackageError.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Recursive: a unit's initialisation may load another package. Never destroyed, as packages may
// still be finalised by static destructors at exit.
struct State {
    std::recursive_mutex mutex;
    // How many initialised listings hold each unit. If two tables list a unit, its count goes 1,
    // 2; finalising one table leaves 1, and finalising the other reaches 0 and runs Finalization.
    std::map<const TPackageUnit*, int> unitCounts;
    std::set<const PackageInfoTable*> initialized;
};

State& TheState() {
    static State* state = new State;
    return *state;
}

void CheckTable(const PackageInfoTable& table) {
    // The order matters: Units may be null only when UnitCount is 0, and the loop below indexes it
    // only while ok holds.
    bool ok = table.UnitCount >= 0 && (table.UnitCount == 0 || table.Units != nullptr);
    for (int i = 0; ok && i < table.UnitCount; ++i) ok = table.Units[i] != nullptr;
    if (!ok)
        throw EPackageError(FormatText(
            rtl::texts::PackageBadTable,
            {rtl::detail::SystemText(table.PackageName != nullptr ? table.PackageName : "?")}));
}

}  // namespace

void InitializePackage(const PackageInfoTable& table) {
    CheckTable(table);
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    // Marked before the units run, so a nested call for the same table returns here instead of
    // starting the walk again.
    if (!state.initialized.insert(&table).second) return;
    for (int i = 0; i < table.UnitCount; ++i) {
        const TPackageUnit* unit = table.Units[i];
        int& count = state.unitCounts[unit];
        if (count == 0 && unit->Initialization != nullptr) {
            try {
                unit->Initialization();
            } catch (...) {
                // Drops the zero entry that the lookup above made, unless a nested package has
                // counted the unit meanwhile.
                if (state.unitCounts[unit] == 0) state.unitCounts.erase(unit);
                // Starts below i because the failing unit was not counted for this table. If unit
                // 2 throws, units 1 and 0 are given back, in that order.
                for (int j = i - 1; j >= 0; --j) {
                    const TPackageUnit* done = table.Units[j];
                    const auto it = state.unitCounts.find(done);
                    if (it == state.unitCounts.end() || --it->second > 0) continue;
                    state.unitCounts.erase(it);
                    if (done->Finalization != nullptr) {
                        try {
                            done->Finalization();
                        } catch (...) {  // the first error is the one worth reporting
                        }
                    }
                }
                state.initialized.erase(&table);
                throw;
            }
        }
        // Looked up again: the initialisation may have added units to the map.
        ++state.unitCounts[unit];
    }
}

void FinalizePackage(const PackageInfoTable& table) {
    CheckTable(table);
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (state.initialized.erase(&table) == 0) return;
    std::exception_ptr first;
    for (int i = table.UnitCount - 1; i >= 0; --i) {
        const TPackageUnit* unit = table.Units[i];
        const auto it = state.unitCounts.find(unit);
        if (it == state.unitCounts.end() || --it->second > 0) continue;
        // Erased before Finalization runs, so a throw there leaves no stale count behind.
        state.unitCounts.erase(it);
        if (unit->Finalization == nullptr) continue;
        try {
            unit->Finalization();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}
