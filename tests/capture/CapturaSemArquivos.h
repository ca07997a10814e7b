#pragma once
// A capture test that starts and ends without the files the capture reads and writes beside the
// executable (the rate table and the parameters), so that no test sees another's leftovers.
#include <gtest/gtest.h>

#include "tests/capture/CaptureHarness.h"

namespace capturetest {

class CapturaSemArquivos : public testing::Test {
protected:
    void SetUp() override {
        ProcessoPadrao();
        removeArquivos();
    }
    void TearDown() override { removeArquivos(); }

private:
    static void removeArquivos() {
        RemoveArquivo("cdsMoedas.cds");
        RemoveArquivo("PARAMETROSQLA.CDS");
    }
};

}  // namespace capturetest
