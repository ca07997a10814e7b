// The second device library's unit runs with the packages that list it, once per process, in
// the loader's order, and shows it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/device2/Device2.h"
#include "host/device2/HostDevice2Unit.h"
#include "platform/rtl/Package.h"
#include "tests/support/TestEnv.h"

namespace {

// A unit of a module that lists the device library before itself: it notes whether the device
// unit was active when its own initialisation and finalisation ran.
std::vector<std::string> g_seen;
void moduleInit() {
    g_seen.push_back(Device2Estado().Ativo ? "init:device2 ativo" : "init:device2 inativo");
}
void moduleFin() {
    g_seen.push_back(Device2Estado().Ativo ? "fin:device2 ativo" : "fin:device2 inativo");
}
const TPackageUnit ModuleUnit = {"Modulo", &moduleInit, &moduleFin};
const TPackageUnit OtherUnit = {"Outro", nullptr, nullptr};

const TPackageUnit* const kModuleUnits[] = {&HostDevice2Unit, &ModuleUnit};
const TPackageUnit* const kOtherUnits[] = {&HostDevice2Unit, &OtherUnit};
const PackageInfoTable kModule = {"modulo", 2, kModuleUnits};
const PackageInfoTable kOther = {"outro", 2, kOtherUnits};

TEST(Device2Unit, RunsOnceForEveryPackageThatListsItAndBeforeTheirOwnUnits) {
    const TDevice2Estado before = Device2Estado();
    ASSERT_FALSE(before.Ativo);

    InitializePackage(kModule);
    InitializePackage(kOther);  // a second user: the unit is already initialised
    EXPECT_EQ(Device2Estado().Inicializacoes, before.Inicializacoes + 1);
    FinalizePackage(kOther);  // the first user still holds it
    EXPECT_TRUE(Device2Estado().Ativo);
    FinalizePackage(kModule);

    const TDevice2Estado after = Device2Estado();
    EXPECT_EQ(after.Inicializacoes, before.Inicializacoes + 1);
    EXPECT_EQ(after.Finalizacoes, before.Finalizacoes + 1);
    EXPECT_FALSE(after.Ativo);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"init:device2 ativo", "fin:device2 ativo"}));
}

TEST(Device2Unit, TracesOnStderrOnlyWhenAsked) {
    SetTestEnv("POS_DEVICE2_TRACE", nullptr);
    testing::internal::CaptureStderr();
    HostDevice2Unit.Initialization();
    HostDevice2Unit.Finalization();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    SetTestEnv("POS_DEVICE2_TRACE", "1");
    const int n = Device2Estado().Inicializacoes + 1;
    testing::internal::CaptureStderr();
    HostDevice2Unit.Initialization();
    HostDevice2Unit.Finalization();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "device2: inicializacao " + std::to_string(n) + "\ndevice2: finalizacao " +
                  std::to_string(n) + "\n");
    SetTestEnv("POS_DEVICE2_TRACE", nullptr);
}

}  // namespace
