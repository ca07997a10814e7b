/*
 * Installs a journal as the observer of Mensagem, so each reported entry is appended to it. The
 * observer holds a pointer to the journal, which must therefore outlive it.
 */
#include "tests/support/TMensagemJournal.h"

#include <stdexcept>

#include "host/common/Mensagem.h"

const TMensagemEntrada& TMensagemJournal::Ultima() const {
    if (m_entradas.empty())
        throw std::out_of_range("TMensagemJournal::Ultima: the journal is empty");
    return m_entradas.back();
}

void TMensagemJournal::Observe() {
    SetMensagemObservador([this](const TMensagemEntrada& entrada) { Add(entrada); });
}

TMensagemJournal& MensagemJournal() {
    static TMensagemJournal journal;
    // Runs once, so later calls do not replace an observer a test has installed.
    [[maybe_unused]] static const bool observing = (journal.Observe(), true);
    return journal;
}
