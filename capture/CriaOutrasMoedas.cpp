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

void inicializacao() { boResult = false; }

// The type information of TInputStep is part of the unit's exports; referring to it here makes
// the compiler emit it in the module.
[[maybe_unused]] __attribute__((used)) const std::type_info* const kTipoInputStep = &typeid(TInputStep);

// Frees the form the call made, and only that one, on every way out; frmOutrasMoedas is nil
// afterwards. A reference the host left in frmOutrasMoedas was dropped, not freed, on entry.
class FormDaChamada {
public:
    FormDaChamada() = default;
    FormDaChamada(const FormDaChamada&) = delete;
    FormDaChamada& operator=(const FormDaChamada&) = delete;
    ~FormDaChamada() { Libera(); }

    void Adota(std::unique_ptr<TfrmOutrasMoedas> form) {
        m_form = std::move(form);
        frmOutrasMoedas = m_form.get();
    }
    TfrmOutrasMoedas& operator*() const { return *m_form; }
    TfrmOutrasMoedas* operator->() const { return m_form.get(); }
    void Libera() {
        m_form.reset();
        frmOutrasMoedas = nullptr;
    }

private:
    std::unique_ptr<TfrmOutrasMoedas> m_form;
};

}  // namespace

const TPackageUnit UnitInfo{"UFrmOutrasMoedas", inicializacao, nullptr};

bool CriaOutrasMoedas(const OleVariant& packet) {
    bool resultado = false;
    boResult = false;
    Screen->SetCursor(crHourGlass);
    FormDaChamada form;
    try {
        frmOutrasMoedas = nullptr;
        form.Adota(TForm::Create<TfrmOutrasMoedas>(nullptr));
        form->InicializaForm(packet);
        form->ShowModal();
        Screen->SetCursor(crDefault);
        resultado = boResult;
        form.Libera();
    } catch (const Exception& e) {
        Screen->SetCursor(crDefault);
        // The window is not on screen here: the error came from the creation, the
        // initialisation or the show call itself. The 7th argument is empty on purpose: the
        // scheme may be what failed to load.
        Mensagem(e.Message(), "", "N", "N", tmAviso, "", "", 0, nullptr);
        form.Libera();
        return false;
    } catch (...) {
        Screen->SetCursor(crDefault);
        form.Libera();
        throw;
    }
    return resultado;
}

}  // namespace UFrmOutrasMoedas
