#pragma once
// What the second device library's unit has done, for tests and diagnostics. With the
// environment variable POS_DEVICE2_TRACE set to a non-empty value, each initialisation and
// finalisation also writes one line on stderr: "device2: inicializacao N" / "device2: finalizacao
// N", N counting from 1.
struct TDevice2Estado {
    int Inicializacoes = 0;
    int Finalizacoes = 0;
    bool Ativo = false;  // initialised and not finalised since
};

TDevice2Estado Device2Estado();
