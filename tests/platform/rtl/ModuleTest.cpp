/*
 * Checks the module list and the handles that lead into it with two modules: the test program,
 * entered by the registration object at file scope, and the unit library. ModuleOfAddress turns an
 * address into a handle, which the other calls take to find a file name, a resource module or a
 * list entry. The list is shared by the whole process, so the test that registers the unit library
 * also takes it out again.
 */
#include "platform/rtl/Module.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rtl/EOSError.h"
#include "tests/platform/rtl/BuiltFiles.h"
#include "tests/platform/rtl/packages/TestUnits.h"

namespace {

// The test program registers itself, as the host program does.
TModuleRegistration registration;

int FunctionOfTheProgram() {
    return 1;
}

TEST(Modules, AHandleIsTheModuleThatHoldsAnAddress) {
    EXPECT_EQ(ModuleOfAddress(reinterpret_cast<const void*>(&FunctionOfTheProgram)),
              MainInstance());
    EXPECT_EQ(ModuleOfAddress(&registration), MainInstance());
    const HMODULE units = ModuleOfAddress(AddressInUnitLibrary());
    EXPECT_NE(units, MainInstance());
    EXPECT_EQ(ModuleOfAddress(nullptr), nullptr);
}

TEST(Modules, FileNames) {
    EXPECT_EQ(ModuleFileName(MainInstance()), RTL_TEST_EXE);
    EXPECT_EQ(ModuleFileName(nullptr), RTL_TEST_EXE);
    EXPECT_EQ(ModuleFileName(ModuleOfAddress(AddressInUnitLibrary())), RTL_TEST_UNITS);
    static const int notAModule = 0;
    // One byte past a static's address lies within the program but is no module's handle, so the
    // call has to throw instead of naming the module around it.
    EXPECT_THROW(ModuleFileName(
                     reinterpret_cast<HMODULE>(reinterpret_cast<std::uintptr_t>(&notAModule) + 1)),
                 EOSError);
}

TEST(Modules, TheProgramIsInTheListOnce) {
    RegisterModule(MainInstance());  // a second registration changes nothing
    const auto modules = Modules();
    const auto count = std::count_if(modules.begin(), modules.end(), [](const TLibModule& m) {
        return m.Instance == MainInstance();
    });
    ASSERT_EQ(count, 1);
    // The count asserted above guarantees a match, so the iterator can be dereferenced.
    const auto it = std::find_if(modules.begin(), modules.end(),
                                 [](const TLibModule& m) { return m.Instance == MainInstance(); });
    EXPECT_EQ(it->FileName, RTL_TEST_EXE);
    EXPECT_EQ(it->ResInstance, MainInstance());  // no resource module beside the program
    EXPECT_EQ(FindResourceHInstance(MainInstance()), MainInstance());
}

TEST(Modules, AnUnregisteredModuleIsItsOwnResourceModule) {
    const HMODULE units = ModuleOfAddress(AddressInUnitLibrary());
    EXPECT_EQ(FindResourceHInstance(units), units);
    RegisterModule(units);
    // A new registration goes to the end of the list.
    EXPECT_EQ(Modules().back().Instance, units);
    UnregisterModule(units);
    UnregisterModule(units);  // unknown by now: no error
    for (const TLibModule& m : Modules()) EXPECT_NE(m.Instance, units);
}

}  // namespace
