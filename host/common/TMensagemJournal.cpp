/*
 * Creates the one journal on first use and gives access to its newest entry.
 */
#include "host/common/TMensagemJournal.h"

#include <stdexcept>

const TMensagemEntrada& TMensagemJournal::Ultima() const {
    if (m_entradas.empty())
        throw std::out_of_range("TMensagemJournal::Ultima: the journal is empty");
    return m_entradas.back();
}

TMensagemJournal& MensagemJournal() {
    static TMensagemJournal journal;
    return journal;
}
