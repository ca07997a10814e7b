// The module as a host sees it: loaded with the runtime's package loader, its exports found by
// name, its state after loading and after each kind of call, its unit table and its resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "host/common/HostCommonUnit.h"
#include "host/device2/Device2.h"
#include "host/device2/HostDevice2Unit.h"
#include "host/keyboard/HostKeyboardUnit.h"
#include "platform/rtl/Module.h"
#include "platform/rtl/Package.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/VersionInfo.h"
#include "platform/vcl/TScreen.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/RelocatedMain.h"
#include "tests/module/ExportTable.h"
#include "tests/support/ReferenceSnapshot.h"
#include "tests/support/TestDesktop.h"
#include "tests/support/TestPng.h"
#include "tests/support/TestWatchdog.h"

using namespace capturetest;

namespace {

#ifdef _WIN32
constexpr const char* kArquivo = "OutrasMoedas.dll";
#else
constexpr const char* kArquivo = "libOutrasMoedas.so";
#endif

// The module's exports, found as a host finds them.
struct Exportacoes {
    // Borrowed: this struct looks names up in the module but does not unload it, so whoever loaded
    // it must keep it loaded while these pointers are used.
    HMODULE handle = nullptr;
    bool (*cria)(const OleVariant&) = nullptr;
    bool (*criaQualificada)(const OleVariant&) = nullptr;
    // The address of the module's own variable, not a copy of its value: each `*e.frm` reads what
    // the module holds at that moment. It is typed `void*` because the tests only compare it with
    // null.
    void** frm = nullptr;
    bool* boResult = nullptr;
    bool* boIdCriado = nullptr;
    // The enumeration is read as a plain byte. That needs it to be one byte wide, which the export
    // test checks against the symbol's size on Linux.
    std::uint8_t* inputStep = nullptr;

    // C++ names are looked up in their mangled form, where a number gives the length of the part
    // after it: in `_ZN16UFrmOutrasMoedas8boResultE`, 16 letters of unit name, then 8 of variable.
    // Renaming or moving an export, or changing the parameter of the qualified function, changes
    // the string needed here.
    explicit Exportacoes(HMODULE h) : handle(h) {
        cria = reinterpret_cast<bool (*)(const OleVariant&)>(GetPackageProc(h, "CriaOutrasMoedas"));
        criaQualificada = reinterpret_cast<bool (*)(const OleVariant&)>(
            GetPackageProc(h, "_ZN16UFrmOutrasMoedas16CriaOutrasMoedasERK10OleVariant"));
        frm = static_cast<void**>(GetPackageProc(h, "_ZN16UFrmOutrasMoedas15frmOutrasMoedasE"));
        boResult = static_cast<bool*>(GetPackageProc(h, "_ZN16UFrmOutrasMoedas8boResultE"));
        boIdCriado = static_cast<bool*>(GetPackageProc(h, "_ZN16UFrmOutrasMoedas10boIdCriadoE"));
        inputStep =
            static_cast<std::uint8_t*>(GetPackageProc(h, "_ZN16UFrmOutrasMoedas9InputStepE"));
    }
    // To be asserted before any pointer is followed: one lookup that gave null makes this false,
    // and ASSERT_TRUE then ends the test before a null is dereferenced.
    bool completas() const {
        return cria && criaQualificada && frm && boResult && boIdCriado && inputStep;
    }
};

// The module is loaded once for the whole program, as a host does; the first test sees the
// state right after loading.
class ModuloCarregado : public testing::Test {
protected:
    // GoogleTest calls this once for each suite that uses the fixture. Recursos inherits it, so
    // the module is loaded for this suite, unloaded at its end and loaded again for Recursos. The
    // ModuleLoading tests in between depend on that unload, since they count a first
    // initialisation.
    static void SetUpTestSuite() { s_handle = LoadPackage(NoDirExe(kArquivo)); }
    static void TearDownTestSuite() {
        UnloadPackage(s_handle);
        s_handle = nullptr;
    }
    // The rate file is removed before and after each test, so that one found by `LeCotacoes` was
    // written by the test that looks for it.
    void SetUp() override {
        ProcessoPadrao();
        RemoveArquivo("cdsMoedas.cds");
    }
    void TearDown() override { RemoveArquivo("cdsMoedas.cds"); }

    static HMODULE s_handle;
};
HMODULE ModuloCarregado::s_handle = nullptr;

// Has to stay the first test of the suite: GoogleTest runs them in the order they are defined
// unless told to shuffle, and the tests below write to these same variables.
TEST_F(ModuloCarregado, RightAfterLoadingNothingIsSet) {
    Exportacoes e(s_handle);
    ASSERT_TRUE(e.completas());
    EXPECT_EQ(*e.frm, nullptr);
    EXPECT_FALSE(*e.boResult);
    EXPECT_FALSE(*e.boIdCriado);
    EXPECT_EQ(*e.inputStep, 0);  // isNone
}

// Five outcomes are each run through the plain and the qualified name, ten calls on one loaded
// module. Each call therefore also starts from the state that the one before it left behind.
TEST_F(ModuloCarregado, AfterEachKindOfCallTheFormIsNilAndBoResultIsTheResult) {
    Exportacoes e(s_handle);
    ASSERT_TRUE(e.completas());
    *e.boIdCriado = true;  // the host's: no call touches it
    struct Caso {
        const char* nome;
        OleVariant pacote;
        const char* script;
        std::vector<bool> respostas;
        // Checked in three places: the function's return value, the exported `boResult`, and
        // whether a rate file exists afterwards.
        bool resultado;
        // The value `InputStep` must hold once the call has returned. Only the cancelled case
        // expects 1, the others 0.
        std::uint8_t passo;
    };
    // The first three cases share one packet and differ in script and answer, so "gravada" and
    // "recusada" are told apart by the dialog's answer alone. The last two have neither keys nor
    // answers: a payment type with an empty currency, and a string in place of a packet, must both
    // give false.
    const Caso casos[] = {
        {"gravada", PacoteLoja(), "1{Enter}2{Enter}3{Enter}", {true}, true, 0},
        {"recusada", PacoteLoja(), "1{Enter}2{Enter}3{Enter}", {false}, false, 0},
        {"cancelada", PacoteLoja(), "4{Esc}", {}, false, 1},
        {"sem moeda", PaymentTypePacket({{"001", "DINHEIRO", "1", ""}}), "", {}, false, 0},
        {"erro", OleVariant("nao e um pacote"), "", {}, false, 0},
    };
    for (bool qualificada : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (qualificada ? " (nome qualificado)" : ""));
            // Built before the call, because the dialog is answered while `Executa` is still
            // running, and destroyed at the end of each case so that no answer carries over to the
            // next.
            DialogoRespondido dialogo(c.respostas);
            const Execucao x =
                Executa(qualificada ? e.criaQualificada : e.cria, c.pacote, c.script);
            EXPECT_FALSE(x.scriptEsgotado);
            EXPECT_EQ(x.resultado, c.resultado);
            EXPECT_EQ(*e.boResult, c.resultado);
            EXPECT_EQ(*e.frm, nullptr);
            EXPECT_EQ(*e.inputStep, c.passo);
            // Set to true once, before the first case, so a call that cleared it would show here.
            EXPECT_TRUE(*e.boIdCriado);
            EXPECT_EQ(Screen->Cursor(), crDefault);
            // Read before the file is removed below: only an accepted capture may leave rates on
            // disk.
            EXPECT_EQ(LeCotacoes().has_value(), c.resultado);
            RemoveArquivo("cdsMoedas.cds");
        }
    }
    *e.boIdCriado = false;
}

// `boResult` is set to true by hand as a marker, and only an initialisation that really runs
// clears it. Loading already initialised the module, so the first call changes nothing; after
// `finalize` the next one does. The test ends initialised, as it began, which keeps the final
// unload balanced.
TEST_F(ModuloCarregado, TheFormsUnitClearsBoResultOncePerInitialisation) {
    Exportacoes e(s_handle);
    auto* initialize = reinterpret_cast<void (*)()>(GetPackageProc(s_handle, "Initialize"));
    auto* finalize = reinterpret_cast<void (*)()>(GetPackageProc(s_handle, "Finalize"));
    ASSERT_TRUE(initialize && finalize);
    *e.boResult = true;
    initialize();  // repeated without a finalisation: nothing
    EXPECT_TRUE(*e.boResult);
    finalize();
    EXPECT_TRUE(*e.boResult);  // nothing to finalise
    initialize();
    EXPECT_FALSE(*e.boResult);
}

TEST_F(ModuloCarregado, TheUnitTableListsTheRequiredUnitsThenTheModulesOwn) {
    auto* get = reinterpret_cast<const PackageInfoTable* (*)()>(
        GetPackageProc(s_handle, "GetPackageInfoTable"));
    ASSERT_NE(get, nullptr);
    const PackageInfoTable* t = get();
    ASSERT_NE(t, nullptr);
    std::vector<const TPackageUnit*> units(t->Units, t->Units + t->UnitCount);
    // Three units are checked at the front and three at the back. Six or more keeps the two groups
    // apart, and keeps `units.size() - 3` from wrapping round.
    ASSERT_GE(units.size(), 6u);
    // Compared by address: the module's table must point to the very unit objects this program
    // links to, not to copies of its own.
    EXPECT_EQ(units[0], &HostDevice2Unit);
    EXPECT_EQ(units[1], &HostKeyboardUnit);
    EXPECT_EQ(units[2], &HostCommonUnit);
    std::vector<std::string> ultimas;
    // The last three in the table's order, which is not the order of the `Contains=` line in the
    // PACKAGEINFO resource.
    for (std::size_t i = units.size() - 3; i < units.size(); ++i) ultimas.push_back(units[i]->Name);
    EXPECT_EQ(ultimas, (std::vector<std::string>{"OutrasMoedas", "SysInit", "UFrmOutrasMoedas"}));
}

// --- exports, as the system's loader finds them (ExportTable.h)

TEST(ModuleExports, PlainNamesWithCLinkageAndEverythingElseQualifiedByTheUnit) {
    const std::vector<ExportedSymbol> simbolos = ExportedSymbols(NoDirExe(kArquivo));
    ASSERT_FALSE(simbolos.empty()) << "no export table read from " << NoDirExe(kArquivo);
    std::map<std::string, ExportedSymbol> porNome;
    // Keyed by the demangled name. Different symbols can share one, such as the variants of a
    // destructor, and the last then replaces the others; that is enough for asking whether a name
    // is there.
    for (const ExportedSymbol& s : simbolos) porNome[s.name] = s;

    const char* exigidos[] = {
        "CriaOutrasMoedas",
        "Initialize",
        "Finalize",
        "GetPackageInfoTable",
        "UFrmOutrasMoedas::CriaOutrasMoedas(OleVariant const&)",
        "UFrmOutrasMoedas::frmOutrasMoedas",
        "UFrmOutrasMoedas::boResult",
        "UFrmOutrasMoedas::boIdCriado",
        "UFrmOutrasMoedas::InputStep",
        "typeinfo for UFrmOutrasMoedas::TfrmOutrasMoedas",
        "typeinfo for UFrmOutrasMoedas::TInputStep",
        "vtable for UFrmOutrasMoedas::TfrmOutrasMoedas",
        "UFrmOutrasMoedas::TfrmOutrasMoedas::DoOutrasMoedas()",
        "UFrmOutrasMoedas::TfrmOutrasMoedas::InicializaForm(OleVariant const&)",
        "UFrmOutrasMoedas::TfrmOutrasMoedas::sbtCancelarClick(TObject*)",
    };
    for (const char* nome : exigidos) EXPECT_TRUE(porNome.count(nome)) << nome;
#ifdef _WIN32
    // The PE export table holds no sizes: the one byte of InputStep is its type's (TInputStep.h).
    EXPECT_FALSE(porNome["UFrmOutrasMoedas::InputStep"].size.has_value());
#else
    // A symbol without a size, or one missing altogether, yields an empty optional, which is not
    // equal to 1 and so fails here too.
    EXPECT_EQ(porNome["UFrmOutrasMoedas::InputStep"].size, 1u);
    EXPECT_EQ(porNome["UFrmOutrasMoedas::boResult"].size, 1u);
#endif

    // Names allowed without the unit's qualification: the four C functions, and the symbols that
    // the Linux linker and start-up files define themselves.
    const std::set<std::string> simples = {"CriaOutrasMoedas",    "Initialize", "Finalize",
                                           "GetPackageInfoTable", "_edata",     "_end",
                                           "__bss_start",         "_init",      "_fini"};
    const char* prefixos[] = {
        "UFrmOutrasMoedas::", "typeinfo for UFrmOutrasMoedas::",
        "typeinfo name for UFrmOutrasMoedas::", "vtable for UFrmOutrasMoedas::"};
    // The opposite direction of the check above: there nothing required may be missing, here
    // nothing else may be exported.
    for (const ExportedSymbol& s : simbolos) {
        if (simples.count(s.name)) continue;
        bool qualificado = false;
        // `rfind(p, 0) == 0` means "starts with": the search may only match at position 0.
        for (const char* p : prefixos) qualificado = qualificado || s.name.rfind(p, 0) == 0;
        EXPECT_TRUE(qualificado) << "exported but not part of the interface: " << s.name;
    }
}

// Exactly the same names on Linux and on Windows: the committed list (refreshed as the window's
// references are, tests/README.md) against the table of each system. Qualified by the unit is not
// enough: the unit table's entry (UFrmOutrasMoedas::UnitInfo) and the destructors the compiler
// writes are the unit's and no part of the interface.
TEST(ModuleExports, TheSameNamesOnEverySystem) {
    // Each name as the loader matches it, with its demangled form for the reader.
    std::map<std::string, std::string> nomes;
    // Keyed by the mangled name, so symbols with the same demangled form stay separate. The map
    // sorts its keys, so the order of the system's table does not reach the JSON.
    for (const ExportedSymbol& s : ExportedSymbols(NoDirExe(kArquivo))) nomes[s.mangled] = s.name;
    EXPECT_TRUE(referencesnapshot::MatchesReferenceTree(COT_SOURCE_DIR "/tests/module/reference",
                                                        "exports", nlohmann::json(nomes).dump()));
}

// --- loading and unloading

TEST(ModuleLoading, TheModuleRegistersItselfAndItsUnitsRunOncePerProcess) {
    // The counters are compared with this starting point because earlier suites in the same
    // process have already loaded and unloaded the module.
    const TDevice2Estado inicio = Device2Estado();
    const std::string arquivo = NoDirExe(kArquivo);
    auto registrado = [&] {
        // Compares the files themselves, not the spelling of their paths.
        for (const TLibModule& m : Modules())
            if (std::filesystem::equivalent(m.FileName, arquivo)) return true;
        return false;
    };
    HMODULE a = LoadPackage(arquivo);
    EXPECT_TRUE(registrado());
    EXPECT_EQ(Device2Estado().Inicializacoes, inicio.Inicializacoes + 1);
    EXPECT_TRUE(Device2Estado().Ativo);
    HMODULE b = LoadPackage(arquivo);  // counted once more, not initialised again
    EXPECT_EQ(Device2Estado().Inicializacoes, inicio.Inicializacoes + 1);
    // The first of two releases: the unit must stay active until the second.
    UnloadPackage(b);
    EXPECT_TRUE(Device2Estado().Ativo);
    UnloadPackage(a);
    EXPECT_FALSE(Device2Estado().Ativo);
    EXPECT_EQ(Device2Estado().Finalizacoes, inicio.Finalizacoes + 1);
    EXPECT_FALSE(registrado());
}

TEST(ModuleLoading, FromAnotherFolderTheFilesAreStillTheExecutables) {
    // The module's file in the build folder, the executable in the temporary one.
    RemoveArquivo("cdsMoedas.cds");
    // A make run leaves the sample store's table there: it must stay as it is, or stay absent.
    const std::string noBuild = BuildDir() + "/cdsMoedas.cds";
    // With an error code, `last_write_time` does not throw on a missing file but returns a fixed
    // value, so absent before and absent after compare equal.
    const auto buildTable = [&] {
        std::error_code ec;
        return std::make_pair(std::filesystem::exists(noBuild),
                              std::filesystem::last_write_time(noBuild, ec));
    };
    const auto before = buildTable();
    HMODULE h = LoadPackage(BuildDir() + "/" + kArquivo);
    Exportacoes e(h);
    ASSERT_TRUE(e.completas());
    {
        DialogoRespondido dialogo({true});
        EXPECT_TRUE(Executa(e.cria, PaymentTypePacket({{"001", "DOLAR", "6", "USD"}}), "5{Enter}")
                        .resultado);
    }
    UnloadPackage(h);
    // The file was removed at the start, so these rates come from this call, though the module was
    // loaded from the build folder.
    EXPECT_TRUE(LeCotacoes().has_value());
    EXPECT_EQ(buildTable(), before);
    RemoveArquivo("cdsMoedas.cds");
}

TEST(ModuleLoading, WithoutALocalisedResourceModuleTheModuleServesItsOwn) {
#ifdef _WIN32
    // The language is the user's locale, whatever it is: no OutrasMoedas.dll.ll_TT lies beside.
#else
    setenv("LC_ALL", "pt_BR.UTF-8", 1);  // a language whose module is looked for
#endif
    HMODULE h = LoadPackage(NoDirExe(kArquivo));
    // With no localised module found, the module's own handle comes back.
    EXPECT_EQ(FindResourceHInstance(h), h);
    EXPECT_TRUE(HasResource(h, "LAYOUT", "TFRMOUTRASMOEDAS"));
    UnloadPackage(h);
#ifndef _WIN32
    unsetenv("LC_ALL");
#endif
}

// --- resources

class Recursos : public ModuloCarregado {};

std::string texto(std::span<const std::uint8_t> b) {
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

TEST_F(Recursos, TheLayoutAndThePackageInformation) {
    const std::string layout = texto(LoadResource(s_handle, "LAYOUT", "TFRMOUTRASMOEDAS"));
    EXPECT_NE(layout.find("object frmOutrasMoedas: TfrmOutrasMoedas"), std::string::npos);
    const std::string info = texto(LoadResource(s_handle, "RCDATA", "PACKAGEINFO"));
    EXPECT_NE(info.find("Requires=hostdevice2,hostkeyboard,hostcommon,vcl,db"), std::string::npos)
        << info;
    EXPECT_NE(info.find("Contains=OutrasMoedas,UFrmOutrasMoedas,SysInit"), std::string::npos)
        << info;
}

TEST_F(Recursos, TheIconsAre34By34In32Bits) {
    for (const char* nome : {"ICOCORRIGIR", "ICOCORRIGIRDIS", "ICOCANCELAR", "ICOCANCELARDIS",
                             "ICOENTER", "ICOENTERDIS"}) {
        SCOPED_TRACE(nome);
        auto dados = LoadResource(s_handle, "PNG", nome);
        const std::optional<TestPng> png = ReadTestPng(dados);
        // Also guards the fixed offsets below. In a PNG, 8 bytes of signature, 8 of chunk header
        // and 4 each of width and height put the bit depth at byte 24 and the colour type at 25.
        ASSERT_TRUE(png.has_value()) << "not a PNG";
        EXPECT_EQ(png->width, 34);
        EXPECT_EQ(png->height, 34);
        // 32 bits per pixel in the file itself: colour type 6 (RGBA), 8 bits a channel.
        EXPECT_EQ(dados[24], 8);
        EXPECT_EQ(dados[25], 6);
        EXPECT_EQ(png->At(0, 0), 0u) << "around the mark the picture is transparent";
        EXPECT_NE(std::find(png->pixels.begin(), png->pixels.end(), 0xFFFFFFFFu), png->pixels.end())
            << "the white mark";
    }
}

// Little-endian: the bytes B4 05 00 00 give 180 + 5 * 256 = 1460. The top byte is widened to
// unsigned before its shift, since 128 or more shifted by 24 does not fit an int. Nothing checks
// the bounds: the caller must know that `at + 3` lies inside the data.
std::uint32_t u32(std::span<const std::uint8_t> d, std::size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}
std::uint16_t u16(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}
std::string cc(std::span<const std::uint8_t> d, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(d.data() + at), 4);
}

// Walks the file chunk by chunk. Each chunk has a 4-byte name and a 4-byte size before its data,
// and a LIST has a further 4-byte type, so the first chunk inside the list at 12 starts at 24 and
// its data at 32. The names are asserted because later offsets build on them.
TEST_F(Recursos, TheClipIsAnUncompressedAviOf31FramesOf145By5In16Bits) {
    const auto d = LoadResource(s_handle, "AVI", "SHOWAVI");
    ASSERT_GT(d.size(), 12u + 8 + 56);
    EXPECT_EQ(cc(d, 0), "RIFF");
    // The RIFF size leaves out its own name and size field, 8 bytes.
    EXPECT_EQ(u32(d, 4), d.size() - 8);
    EXPECT_EQ(cc(d, 8), "AVI ");
    ASSERT_EQ(cc(d, 12), "LIST");
    EXPECT_EQ(cc(d, 20), "hdrl");
    ASSERT_EQ(cc(d, 24), "avih");
    ASSERT_EQ(u32(d, 28), 56u);
    const std::size_t avih = 32;
    EXPECT_EQ(u32(d, avih + 0), 1000000u / 12);  // microseconds per frame
    EXPECT_EQ(u32(d, avih + 16), 31u);           // frames
    EXPECT_EQ(u32(d, avih + 24), 1u);            // streams
    EXPECT_EQ(u32(d, avih + 32), 145u);
    EXPECT_EQ(u32(d, avih + 36), 5u);
    const std::size_t strl = avih + 56;
    ASSERT_EQ(cc(d, strl), "LIST");
    EXPECT_EQ(cc(d, strl + 8), "strl");
    const std::size_t strh = strl + 12;
    ASSERT_EQ(cc(d, strh), "strh");
    EXPECT_EQ(cc(d, strh + 8), "vids");
    EXPECT_EQ(u32(d, strh + 8 + 20), 1u);   // scale
    EXPECT_EQ(u32(d, strh + 8 + 24), 12u);  // rate: 12 frames a second
    EXPECT_EQ(u32(d, strh + 8 + 32), 31u);  // length
    // The next chunk is found from the size `strh` declares, not from a fixed length.
    const std::size_t strf = strh + 8 + u32(d, strh + 4);
    ASSERT_EQ(cc(d, strf), "strf");
    const std::size_t bih = strf + 8;
    EXPECT_EQ(u32(d, bih + 4), 145u);
    EXPECT_EQ(u32(d, bih + 8), 5u);
    EXPECT_EQ(u16(d, bih + 14), 16);  // bits per pixel
    EXPECT_EQ(u32(d, bih + 16), 0u);  // BI_RGB: uncompressed
    const std::uint32_t quadro = u32(d, bih + 20);
    EXPECT_EQ(quadro, 292u * 5);  // rows of 290 bytes padded to 292

    // The frames: one chunk each, of the frame's size, and an index naming them all.
    const std::size_t movi = 12 + 8 + u32(d, 16);
    ASSERT_EQ(cc(d, movi), "LIST");
    ASSERT_EQ(cc(d, movi + 8), "movi");
    std::size_t at = movi + 12;
    int quadros = 0;
    // The list's size counts its "movi" type but not its 8-byte header, hence the end at `movi + 8
    // + size`. Each frame advances 8 + 1460 = 1468 bytes, an even number, so no padding byte
    // follows a frame.
    while (at < movi + 8 + u32(d, movi + 4)) {
        EXPECT_EQ(cc(d, at), "00db");
        EXPECT_EQ(u32(d, at + 4), quadro);
        at += 8 + quadro;
        ++quadros;
    }
    EXPECT_EQ(quadros, 31);
    // The loop leaves `at` just past the frames. The index there has 16 bytes for each frame, 496
    // in all, and must end exactly where the resource does.
    ASSERT_EQ(cc(d, at), "idx1");
    EXPECT_EQ(u32(d, at + 4), 31u * 16);
    EXPECT_EQ(at + 8 + 31 * 16, d.size());
}

TEST_F(Recursos, TheVersion) {
    const TVersionInfo v = ReadVersionInfo(s_handle);
    EXPECT_EQ(v.FileVersion, "6.25.11.0");
    EXPECT_EQ(v.Major, 6);
    EXPECT_EQ(v.Minor, 25);
    EXPECT_EQ(v.Release, 11);
    EXPECT_EQ(v.Build, 0);
    EXPECT_EQ(v.ProductVersion, "6.25.11.0");
    // The display text pads the release to three digits, 11 becoming 011, and drops the build,
    // unlike `FileVersion`.
    EXPECT_EQ(v.VersionText, "6.25.011");
    EXPECT_EQ(v.Language, "pt-BR");
    EXPECT_EQ(v.CodePage, 1252);
    for (const char* chave : {"CompanyName", "ProductName", "FileDescription", "LegalCopyright"}) {
        SCOPED_TRACE(chave);
        // `at` throws on a missing key, so its presence is asserted first.
        ASSERT_TRUE(v.Strings.count(chave));
        EXPECT_NE(Utf8(v.Strings.at(chave)).find("Cotações do Dia"), std::string::npos);
    }
    // The file's own name on this system, not the other system's.
    ASSERT_TRUE(v.Strings.count("OriginalFilename"));
    EXPECT_EQ(v.Strings.at("OriginalFilename"), kArquivo);
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before InitGoogleTest, which removes its own options from `argv`. A result of zero or
    // more is this process's exit status; a negative one means the tests run here.
    const int relaunched = RelaunchInTempFolder(argc, argv);
    if (relaunched >= 0) return relaunched;
    FailOnCrash();
    UseDesktopOfItsOwn();
    testing::InitGoogleTest(&argc, argv);
    TestWatchdog::Install();
    PreparaProcesso();
    return RUN_ALL_TESTS();
}
