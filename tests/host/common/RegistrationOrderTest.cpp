// The host library's classes derive from the UI library's, which derive from the classes
// library's. As separate shared libraries the loader initialises them in that order; linked into
// one object, their static initialisers run in link order instead. This test is linked from the
// three libraries' objects in the reverse order (CMakeLists.txt): the host library's registration
// runs first and must find its bases all the same.
#include <gtest/gtest.h>

#include "platform/classes/TClassRegistry.h"

namespace {

struct Registered {
    const char* name;
    const char* base;
};

TEST(RegistrationOrder, EveryClassIsRegisteredUnderItsBaseWhateverOrderTheInitialisersRun) {
    const Registered cases[] = {
        {"TBlendedShape", "TGraphicControl"},  // host on the UI library
        {"TBlendedBitBtn", "TGraphicControl"},
        {"TMessages", "TComponent"},      // host on the classes library
        {"TGraphicControl", "TControl"},  // the UI library on itself
        {"TFont", "TPersistent"},         // the UI library on the classes library
        {"TStringList", "TStrings"},      // the classes library on itself
    };
    for (const Registered& c : cases) {
        SCOPED_TRACE(c.name);
        const TClassInfo* info = FindClass(c.name);
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->Parent(), nullptr);
        EXPECT_EQ(info->Parent()->Name(), c.base);
    }
}

}  // namespace
