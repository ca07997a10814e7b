// The exported call that runs one capture, and the unit's variables.
#include <typeinfo>

#include "capture/TfrmOutrasMoedas.h"
#include "capture/UFrmOutrasMoedas.h"
#include "host/common/Mensagem.h"
#include "module/OutrasMoedasUnits.h"
#include "platform/rtl/Exception.h"
#include "platform/vcl/TScreen.h"

namespace UFrmOutrasMoedas {

TfrmOutrasMoedas* frmOutrasMoedas = nullptr;
bool boResult = false;
bool boIdCriado = false;
TInputStep InputStep = isNone;

namespace {

void inicializacao() {
    boResult = false;
}

// The type information of TInputStep is part of the unit's exports; referring to it here makes
// the compiler emit it in the module.
[[maybe_unused]] __attribute__((used)) const std::type_info* const kTipoInputStep =
    &typeid(TInputStep);

// Frees the form the call made, and only that one, when the call ends, however it ends;
// frmOutrasMoedas is nil afterwards. A reference the host left in frmOutrasMoedas was dropped, not
// freed, on entry. It outlives the error message: the form goes only after the message is shown.
class FormDaChamada {
public:
    FormDaChamada() = default;
    FormDaChamada(const FormDaChamada&) = delete;
    FormDaChamada& operator=(const FormDaChamada&) = delete;
    ~FormDaChamada() {
        m_form.reset();
        frmOutrasMoedas = nullptr;
    }

    void Adota(std::unique_ptr<TfrmOutrasMoedas> form) {
        m_form = std::move(form);
        frmOutrasMoedas = m_form.get();
    }
    TfrmOutrasMoedas* operator->() const { return m_form.get(); }

private:
    std::unique_ptr<TfrmOutrasMoedas> m_form;
};

// The busy cursor while it lives; the default cursor again as it goes, before the form is freed
// and before an error is shown or passed on.
class CursorOcupado {
public:
    CursorOcupado() { Screen->SetCursor(crHourGlass); }
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;
    ~CursorOcupado() { Screen->SetCursor(crDefault); }
};

}  // namespace

const TPackageUnit UnitInfo{"UFrmOutrasMoedas", inicializacao, nullptr};

bool CriaOutrasMoedas(const OleVariant& packet) {
    boResult = false;
    FormDaChamada form;
    try {
        const CursorOcupado cursor;
        frmOutrasMoedas = nullptr;
        form.Adota(TForm::Create<TfrmOutrasMoedas>());
        form->InicializaForm(packet);
        form->ShowModal();
    } catch (const Exception& e) {
        // The window is not on screen here: the error came from the creation, the
        // initialisation or the show call itself. The 7th argument is empty on purpose: the
        // scheme may be what failed to load.
        Mensagem(e.Message(), "", "N", "N", tmAviso, "", "", 0, nullptr);
        return false;
    }
    // Read before the guard frees the form.
    return boResult;
}

}  // namespace UFrmOutrasMoedas
