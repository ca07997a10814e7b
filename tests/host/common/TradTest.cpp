// Trad with a translation file beside the executable. This test runs from a folder of its own
// (see CMakeLists.txt): the file it writes must never reach another program's forms.
#include "host/common/Trad.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "host/common/TBlendedBitBtn.h"
#include "host/common/TMessages.h"
#include "platform/rtl/Paths.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TLabel.h"
#include "tests/support/HeadlessUi.h"

// Holds one target for each form of line: a label and a button with a Caption, and a table reached
// through Messages and a key. The test files' lines begin with this class's name, so renaming it
// means changing their text too.
class TfrmTrad : public TForm {
public:
    explicit TfrmTrad(TComponent* owner) : TForm(owner) {
        SetName("frmTrad");
        SetCaption("Informe a cotação do dia"_ansi);
        lblCabec = new TLabel(this);
        lblCabec->SetName("lblCabec");
        lblCabec->SetCaption("Informe a cotação do dia"_ansi);
        sbtEnter = new TBlendedBitBtn(this);
        sbtEnter->SetName("sbtEnter");
        msgPadrao = new TMessages(this);
        msgPadrao->SetName("msgPadrao");
        // SAIR gets no valid line in the test's file, so its "Sair" must survive while
        // ValorCotZero beside it is replaced.
        msgPadrao->Messages().Assign(std::vector<AnsiString>{
            "ValorCotZero|Valor da cotação deve ser maior que zero."_ansi, "SAIR|Sair"});
    }
    TLabel* lblCabec;
    TBlendedBitBtn* sbtEnter;
    TMessages* msgPadrao;
};

namespace {

class TradTest : public ::testing::Test {
protected:
    void SetUp() override {
        Headless();
        m_path = AnsiToUtf8(ExtractFilePath(ExeFileName()) + "TRADUCAO.TXT");
        // A run that was cut short may have left its file behind; without this the test that needs
        // no file could start with one.
        std::remove(m_path.c_str());
    }
    void TearDown() override { std::remove(m_path.c_str()); }
    // Binary mode keeps "\n" and "\r\n" as given on every system. The temporary stream closes at
    // the end of the statement, so the file is complete before Trad reads it.
    void Write(const std::string& utf8) { std::ofstream(m_path, std::ios::binary) << utf8; }
    std::string m_path;
};

TEST_F(TradTest, AppliesTheLinesOfItsFormAndReportsTheBadOnesByLine) {
    Write(
        "# traduções para o espanhol\n"
        "TfrmTrad.Caption=Informe la cotización del día\n"                              // 2
        "TfrmTrad.lblCabec.Caption=Cotización\\ndel día\r\n"                            // 3
        "TfrmTrad.sbtEnter.Caption=OK\n"                                                // 4
        "tfrmtrad.msgPadrao.Messages.ValorCotZero=El valor debe ser mayor que cero.\n"  // 5
        "TfrmOutro.lblCabec.Caption=de outro formulário\n"                              // 6: silent
        "TfrmOutro.naoExiste.Caption=também silenciosa\n"                               // 7: silent
        "TfrmTrad.lblCabec Caption\n"                                                   // 8: no '='
        "TfrmTrad.lblNada.Caption=x\n"           // 9: no such component
        "TfrmTrad.lblCabec.Hint=x\n"             // 10: not translatable
        "TfrmTrad.msgPadrao.Messages.Nada=x\n"   // 11: no such key
        "TfrmTrad.lblCabec.Messages.SAIR=x\n");  // 12: not a table
    TfrmTrad form(nullptr);
    testing::internal::CaptureStderr();
    Trad(&form);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(form.Caption(), "Informe la cotización del día"_ansi);
    EXPECT_EQ(form.lblCabec->Caption(), "Cotización\ndel día"_ansi);
    EXPECT_EQ(form.sbtEnter->Caption(), "OK");
    EXPECT_EQ(form.msgPadrao->Msg("ValorCotZero"), "El valor debe ser mayor que cero.");
    EXPECT_EQ(form.msgPadrao->Msg("SAIR"), "Sair");

    // Each bad line is reported on its own and stops nothing: the good lines above took effect all
    // the same.
    for (int line : {8, 9, 10, 11, 12}) {
        EXPECT_NE(err.find("TRADUCAO.TXT:" + std::to_string(line) + ":"), std::string::npos)
            << "line " << line << " not reported in:\n"
            << err;
    }
    for (int line : {1, 2, 3, 4, 5, 6, 7}) {
        EXPECT_EQ(err.find("TRADUCAO.TXT:" + std::to_string(line) + ":"), std::string::npos)
            << "line " << line << " reported in:\n"
            << err;
    }
    EXPECT_NE(err.find("lblNada"), std::string::npos) << err;
}

TEST_F(TradTest, WithoutAFileNothingChanges) {
    TfrmTrad form(nullptr);
    testing::internal::CaptureStderr();
    Trad(&form);
    // A null form is accepted and is as silent as a missing file.
    Trad(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(form.Caption(), "Informe a cotação do dia"_ansi);
    EXPECT_EQ(form.lblCabec->Caption(), "Informe a cotação do dia"_ansi);
    EXPECT_EQ(form.msgPadrao->Msg("ValorCotZero"),
              "Valor da cotação deve ser maior que zero."_ansi);
}

}  // namespace
