#pragma once
// The journal of the calls of Mensagem, in the order they returned, for a test to read.
//
// MensagemJournal() makes it on first use and installs it as Mensagem's observer; a test that
// installs an observer of its own puts it back with MensagemJournal().Observe(). It lives for
// the process and grows until cleared: call Clear() in each test's set-up.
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
    // Makes this journal Mensagem's observer again.
    void Observe();

private:
    std::vector<TMensagemEntrada> m_entradas;
};

// The process's journal, observing Mensagem from its first use.
TMensagemJournal& MensagemJournal();
