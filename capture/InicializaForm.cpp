// Preparing a new capture form: the packet, the executable's directory, the parameters file and
// the window's rounded outline. Every error passes to CriaOutrasMoedas, which reports it; the
// window has not been shown yet.
#include "capture/TfrmOutrasMoedas.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"
#include "platform/rtl/Paths.h"
#include "platform/winapi/Windows.h"

namespace UFrmOutrasMoedas {

void TfrmOutrasMoedas::InicializaForm(const OleVariant& Pacote) {
    boCancelado = false;
    boLimpaValor = false;

    if (!cdsRecebimento->Active()) cdsRecebimento->CreateDataSet();
    // SetData copies the packet: the host's variant stays as it was.
    cdsRecebimento->SetData(Pacote);

    // The host's executable, wherever the module's own file lies. The separator is appended
    // before the conversion, so the result ends in one. The conversion gives "" when nothing
    // exists there; on Windows each component's 8.3 name where the file system has one (so the
    // messages name the short form), elsewhere the path as it is.
    const AnsiString dirExe = ExtractFileDir(ExeFileName());
    sDirAplicacao = ExtractShortPathName(dirExe + PathDelim);
    const AnsiString arquivoParametros =
        ExtractShortPathName(dirExe + PathDelim + "PARAMETROSQLA.CDS");

    if (FileExists(arquivoParametros)) {
        cdsParametrosQla->LoadFromFile(arquivoParametros);
        cdsParametrosQla->Open();
        // All three must exist, although only the scheme is used: a parameters file without
        // them is not one of ours.
        (void)cdsParametrosQla->FieldByName("DisplayOK").AsBoolean();
        (void)cdsParametrosQla->FieldByName("IDTIPODISP").AsString();
        sIdEsquema = cdsParametrosQla->FieldByName("IDESQUEMA").AsString();
    }

    // Corners cut by 40 x 40 ellipses over the whole outer size; the window takes ownership of
    // the region. Handle() creates the window, still hidden, before the region exists: a window
    // system that fails to make it would otherwise leave the region to nobody.
    const HWND janela = Handle();
    SetWindowRgn(janela, CreateRoundRectRgn(0, 0, Width(), Height(), 40, 40), TRUE);
}

}  // namespace UFrmOutrasMoedas
