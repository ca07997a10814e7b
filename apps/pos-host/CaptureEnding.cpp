/*
 * Keeps the kind of the last dialog and whether an error was ever reported, and Decide ranks these
 * with the call's outcome.
 */
#include "apps/pos-host/CaptureEnding.h"

namespace poshost {

void CaptureEnding::DialogClosed(bool question, bool answer) {
    m_lastWasNotice = !question;
    m_lastWasDeclined = question && !answer;
}

// The first true test wins, so a reported error outranks a declined question.
CaptureEnding::Ending CaptureEnding::Decide(bool returned, bool awaitingValue) const {
    if (returned) return Ending::Saved;
    if (m_errorReported) return Ending::ErrorShown;
    if (m_lastWasDeclined) return Ending::Declined;
    if (awaitingValue) return Ending::Cancelled;
    return m_lastWasNotice ? Ending::ErrorShown : Ending::NoCurrency;
}

}  // namespace poshost
