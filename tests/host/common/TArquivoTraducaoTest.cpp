// The translation file's lines: what each becomes, and which are refused with their number.
#include "host/common/TArquivoTraducao.h"

#include <gtest/gtest.h>

namespace {

using hostcommon::detail::TArquivoTraducao;

TEST(TArquivoTraducao, ReadsTheThreeKindsOfLineAndRefusesMalformedOnesByNumber) {
    const std::string file =
        "\xEF\xBB\xBF# comentario\r\n"                                         // 1 BOM + comment
        "TfrmOutrasMoedas.lblCabec.Caption=Enter today\xE2\x80\x99s rate\r\n"  // 2 ’ is in 1252
        "\n"                                                                   // 3
        "TfrmOutrasMoedas.Caption= Rates \\n of the day \n"          // 4 form, blanks kept
        "TfrmOutrasMoedas.msgPadrao.Messages.Conf.Alter=Confirm?\n"  // 5 key with a dot
        "; outro comentario\n"                                       // 6
        "TfrmOutrasMoedas.lblCabec.Caption\n"                        // 7 no '='
        "lblCabec.Caption=x\n"                                       // 8
        "TfrmOutrasMoedas..Caption=x\n"                              // 9 empty component
        "TfrmOutrasMoedas.lbl.Font.Name=x\n"                         // 10 nested property
        "TfrmOutrasMoedas.lblCabec.Caption=\xE4\xB8\xAD\n"           // 11 not in 1252
        "TfrmOutrasMoedas.lblCabec.Caption=\xC3\n"                   // 12 bad UTF-8
        "TfrmOutrasMoedas.msgPadrao.Messages.=x\n"                   // 13 empty key
        "TOutra.lblX.Caption=  =y";                                  // 14 no final newline
    const auto a = TArquivoTraducao::Le(file);

    ASSERT_EQ(a.Linhas().size(), 5u);
    const auto& l = a.Linhas();
    EXPECT_EQ(l[0].Numero, 2);
    EXPECT_EQ(l[0].Classe, "TfrmOutrasMoedas");
    EXPECT_EQ(l[0].Componente, "lblCabec");
    EXPECT_EQ(l[0].Propriedade, "Caption");
    EXPECT_EQ(l[0].Texto, "Enter today\x92s rate");
    EXPECT_EQ(l[1].Numero, 4);
    EXPECT_EQ(l[1].Componente, "");
    EXPECT_EQ(l[1].Propriedade, "Caption");
    EXPECT_EQ(l[1].Texto, " Rates \n of the day ");
    EXPECT_EQ(l[2].Componente, "msgPadrao");
    EXPECT_EQ(l[2].Propriedade, "Messages.Conf.Alter");
    EXPECT_EQ(l[2].Texto, "Confirm?");
    // "lblCabec.Caption" is a well-formed line for a form class named lblCabec.
    EXPECT_EQ(l[3].Numero, 8);
    EXPECT_EQ(l[3].Classe, "lblCabec");
    EXPECT_EQ(l[4].Numero, 14);
    EXPECT_EQ(l[4].Texto, "  =y");

    std::vector<int> refused;
    for (const auto& e : a.Erros()) {
        refused.push_back(e.Numero);
        EXPECT_FALSE(e.Motivo.empty());
    }
    EXPECT_EQ(refused, (std::vector<int>{7, 9, 10, 11, 12, 13}));
}

}  // namespace
