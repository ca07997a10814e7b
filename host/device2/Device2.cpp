#include "host/device2/Device2.h"

#include <cstdio>
#include <cstdlib>

#include "host/device2/HostDevice2Unit.h"

namespace hostdevice2::detail {
namespace {

TDevice2Estado g_estado;

bool traceOn() {
    const char* v = std::getenv("POS_DEVICE2_TRACE");
    return v && *v;
}

// The counters are not guarded against a second initialisation on purpose: the loader promises
// once per process, and a test must be able to see it break that promise.
void inicializa() {
    ++g_estado.Inicializacoes;
    g_estado.Ativo = true;
    if (traceOn()) std::fprintf(stderr, "device2: inicializacao %d\n", g_estado.Inicializacoes);
}

void finaliza() {
    ++g_estado.Finalizacoes;
    g_estado.Ativo = false;
    if (traceOn()) std::fprintf(stderr, "device2: finalizacao %d\n", g_estado.Finalizacoes);
}

}  // namespace
}  // namespace hostdevice2::detail

TDevice2Estado Device2Estado() {
    return hostdevice2::detail::g_estado;
}

const TPackageUnit HostDevice2Unit = {"HostDevice2", &hostdevice2::detail::inicializa,
                                      &hostdevice2::detail::finaliza};
