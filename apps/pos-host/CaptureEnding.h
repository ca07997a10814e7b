#pragma once
// Which way a capture ended, told from what a host can see of it: the module's dialogs (through
// the Mensagem observer) and the application's error report while the call runs, then what the
// call returned and the exported InputStep once it has returned. The module says nothing more:
// a call that saved nothing returns false for every reason alike.
//
//   returned true                                        saved
//   an error report, or a notice with no prompt after    an error shown
//   the last dialog a question answered "Não"            declined at the question
//   a value still awaited (InputStep isValores)          cancelled
//   none of these: no dialog, no prompt                  no foreign currency
//
// A notice during the rate-entry loop (a rate that is not above zero) is followed by the same
// prompt again, so a capture that then ends by a cancel still awaits a value: cancelled.
namespace poshost {

class CaptureEnding {
public:
    enum class Ending { Saved, Declined, Cancelled, NoCurrency, ErrorShown };

    // A dialog of the module closed: a question with its answer, or a notice.
    void DialogClosed(bool question, bool answer);
    // The application's error report showed an error that escaped a handler.
    void ErrorReported() { m_errorReported = true; }

    // `awaitingValue`: InputStep read isValores when the call returned.
    Ending Decide(bool returned, bool awaitingValue) const;

private:
    bool m_errorReported = false;
    bool m_lastWasNotice = false;
    bool m_lastWasDeclined = false;
};

}  // namespace poshost
