#pragma once
// The journal of the calls of Mensagem, in the order they returned, for a program or a test to
// read. It lives for the process and grows until cleared: a host that runs for days should clear
// it now and then (it holds texts only, never datasets).
//
// UI thread only, like Mensagem itself.
#include <vector>

#include "host/common/TMensagemEntrada.h"

class TMensagemJournal {
public:
    const std::vector<TMensagemEntrada>& Entradas() const noexcept { return m_entradas; }
    int Count() const noexcept { return static_cast<int>(m_entradas.size()); }
    // The latest entry; throws std::out_of_range on an empty journal.
    const TMensagemEntrada& Ultima() const;
    void Clear() noexcept { m_entradas.clear(); }
    void Add(TMensagemEntrada entrada) { m_entradas.push_back(std::move(entrada)); }

private:
    std::vector<TMensagemEntrada> m_entradas;
};

// The process's journal, which Mensagem writes.
TMensagemJournal& MensagemJournal();
