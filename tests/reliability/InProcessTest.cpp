// The module driven in this process, as a host drives it: loaded with the package loader, called
// headless with scripted keys, its dialogs answered by the Mensagem hook. What a whole-process
// run cannot show: a thousand captures with the module loaded once and two hundred load and
// unload cycles that leave no memory, descriptor or window behind; packets that are not byte
// arrays at all; the serial display vanishing in the middle of a capture.
//
// The capture writes beside the process's executable, so main first relaunches this program from
// a private copy of the runtime folder (hard links into a fresh folder); the build's bin stays
// clean and every run starts without an earlier rate file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/common/Mensagem.h"
#include "host/common/TMensagemChamada.h"
#include "host/keyboard/Teclado.h"
#include "module/OutrasMoedas.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"
#include "platform/rtl/Package.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TInputScript.h"
#include "platform/vcl/TScreen.h"
#include "tests/reliability/ReliabilitySupport.h"
#include "tests/support/PaymentPacket.h"
#include "tests/support/TestWatchdog.h"

namespace fs = std::filesystem;
using namespace e2e;

namespace {

constexpr const char* ExeDirVariable = "COTACOES_RELIABILITY_EXEDIR";

std::string ExeDir() {
    const char* dir = std::getenv(ExeDirVariable);
    return dir ? dir : "";
}

// --- what the process holds ----------------------------------------------------------------

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// AddressSanitizer keeps freed memory in quarantine, so resident memory says nothing of leaks
// there; LeakSanitizer, at the end of the process, says it instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryIsMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MemoryIsMeaningful = false;
#else
constexpr bool MemoryIsMeaningful = true;
#endif
#else
constexpr bool MemoryIsMeaningful = true;
#endif

struct Footprint {
    long residentKiB;
    int descriptors;
    int forms;
    static Footprint Now() { return {ResidentKiB(), OpenDescriptors(), Screen->FormCount()}; }
};

// The growth allowed over a whole soak: far less than one capture's memory per hundred
// captures, far more than the allocator's own drift.
constexpr long MarginKiB = 4096;

void ExpectNothingLeftBehind(const Footprint& start, const Footprint& end) {
    std::printf("resident %ld KiB -> %ld KiB, descriptors %d -> %d, forms %d -> %d\n",
                start.residentKiB, end.residentKiB, start.descriptors, end.descriptors, start.forms,
                end.forms);
    EXPECT_EQ(end.descriptors, start.descriptors) << "file descriptors left open";
    EXPECT_EQ(end.forms, start.forms) << "forms left alive";
    if (MemoryIsMeaningful) {
        EXPECT_LE(end.residentKiB, start.residentKiB + MarginKiB)
            << "resident memory grew from " << start.residentKiB << " KiB to " << end.residentKiB
            << " KiB";
    }
}

// --- the packet and the dialogs ------------------------------------------------------------

OleVariant ThreeCurrencies() {
    return PaymentTypePacket({{"001", "DOLAR AMERICANO", "6", "USD"},
                              {"002", "DINHEIRO", "1", ""},
                              {"004", "EURO", "6", "EUR"},
                              {"009", "PESO ARGENTINO", "6", "ARS"}});
}

// Answers every question yes and records every call; `onNotice` runs inside the notice.
struct Dialogs {
    std::vector<TMensagemChamada> calls;
    std::function<void()> onNotice;
};
Dialogs* g_dialogs = nullptr;

void InstallHook(Dialogs& dialogs) {
    g_dialogs = &dialogs;
    SetMensagemHook([](const TMensagemChamada& call) {
        g_dialogs->calls.push_back(call);
        if (call.Tipo != tmPergunta && g_dialogs->onNotice) g_dialogs->onNotice();
        return call.Tipo == tmPergunta;
    });
}

// The module, loaded for one scope.
class Module {
public:
    Module() : m_handle(LoadPackage((ExeDir() + "/libOutrasMoedas.so").c_str())) {
        m_call = reinterpret_cast<TCriaOutrasMoedas>(GetPackageProc(m_handle, "CriaOutrasMoedas"));
        if (!m_call) throw std::runtime_error("the module exports no CriaOutrasMoedas");
    }
    ~Module() { UnloadPackage(m_handle); }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // One capture driven by the keys.
    bool Capture(const OleVariant& packet, const std::string& keys) {
        Application->SetInputScript(TInputScript::Parse(keys));
        return m_call(packet);
    }

private:
    HMODULE m_handle;
    TCriaOutrasMoedas m_call = nullptr;
};

std::string RateFile() {
    return ExeDir() + "/cdsMoedas.cds";
}

class InProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (ExeDir().empty()) GTEST_SKIP() << MissingPiecesOrWhy();
        fs::remove(RateFile());
        InstallHook(dialogs);
    }
    void TearDown() override {
        SetMensagemHook({});
        g_dialogs = nullptr;
    }
    static std::string MissingPiecesOrWhy() {
        const std::string missing = reliability::MissingPieces();
        return missing.empty() ? "not relaunched from a runtime folder" : missing;
    }
    Dialogs dialogs;
};

}  // namespace

// --- soak ------------------------------------------------------------------------------------

namespace {

// `captures` confirmed captures with the module loaded once; resident memory printed every
// `every` captures, so that a long run shows its curve and not only its two ends.
void SoakCaptures(Dialogs& dialogs, int captures, int every) {
    const OleVariant packet = ThreeCurrencies();
    Module module;
    Footprint start{};
    for (int i = 0; i < captures; ++i) {
        // The first rounds warm the caches of fonts, layouts and the allocator.
        if (i == 20) start = Footprint::Now();
        if (i > 20 && i % every == 0)
            std::printf("capture %d: resident %ld KiB\n", i, ResidentKiB());
        const std::vector<long> rates = {i + 1, i + 2, i + 3};
        ASSERT_TRUE(module.Capture(packet, reliability::ConfirmingKeys(rates))) << "capture " << i;
        // The question alone; then forgotten, or the test's own record would be what grows.
        ASSERT_EQ(dialogs.calls.size(), 1u) << "capture " << i;
        ASSERT_EQ(dialogs.calls[0].Tipo, tmPergunta) << "capture " << i;
        dialogs.calls.clear();
        if (i % 250 == 0) {
            ASSERT_EQ(reliability::SortedRates(RateFile()),
                      (std::vector<double>{i + 1.0, i + 2.0, i + 3.0}));
        }
    }
    ExpectNothingLeftBehind(start, Footprint::Now());
}

}  // namespace

TEST_F(InProcess, AThousandCapturesWithTheModuleLoadedOnceLeaveNothingBehind) {
    TestWatchdog::Allow(400);
    SoakCaptures(dialogs, 1000, 250);
}

// The long soak: run by the CTest entry reliability_soak_long (label "long"), not by make test.
TEST_F(InProcess, DISABLED_TwentyThousandCapturesKeepMemoryFlat) {
    TestWatchdog::Allow(3600);
    SoakCaptures(dialogs, 20000, 2000);
}

TEST_F(InProcess, TwoHundredLoadAndUnloadCyclesLeaveNothingBehind) {
    TestWatchdog::Allow(300);
    const OleVariant packet = ThreeCurrencies();
    Footprint start{};
    for (int i = 0; i < 200; ++i) {
        if (i == 10) start = Footprint::Now();
        Module module;
        InstallHook(dialogs);
        // A capture per cycle, cancelled at its first prompt, so that every load also runs the
        // form, its window and its datasets.
        ASSERT_FALSE(module.Capture(packet, "{Esc}")) << "cycle " << i;
    }
    ExpectNothingLeftBehind(start, Footprint::Now());
    EXPECT_FALSE(fs::exists(RateFile()));
}

// --- packets that are not byte arrays ------------------------------------------------------

struct VariantCase {
    const char* what;
    OleVariant packet;
};

class NotAPacket : public InProcess, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(NotAPacket, IsRefusedWithANoticeBeforeAnyWindow) {
    Module module;
    InstallHook(dialogs);
    const int forms = Screen->FormCount();
    // No keys: a capture window that opened would wait for ever (the watchdog would fire).
    EXPECT_FALSE(module.Capture(GetParam().packet, ""));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].Tipo, tmAviso);
    EXPECT_FALSE(dialogs.calls[0].Texto.empty());
    EXPECT_EQ(dialogs.calls[0].IdEsquema, "");
    EXPECT_EQ(Screen->FormCount(), forms);
    EXPECT_FALSE(fs::exists(RateFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, NotAPacket,
    ::testing::Values(VariantCase{"empty", OleVariant()}, VariantCase{"null", OleVariant::Null()},
                      VariantCase{"text", OleVariant("CDTIPORECE;001")},
                      VariantCase{"number", OleVariant(6)},
                      VariantCase{"empty_bytes", OleVariant(OleVariant::Bytes{})}),
    [](const auto& info) { return std::string(info.param.what); });

// --- the serial display vanishing ----------------------------------------------------------

namespace {

// What the device has received so far on the line's other end, without waiting.
std::string Received(int master) {
    std::string bytes;
    char buffer[256];
    pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

}  // namespace

TEST_F(InProcess, SerialDisplayClosedMidCaptureTurnsTecladoOkFalseAndTheCaptureGoesOn) {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);

    Module module;  // its units select the backend of the environment: choose ours afterwards
    InstallHook(dialogs);
    SelecionaTeclado(("serial:" + slave).c_str());
    ASSERT_TRUE(Teclado_OK()) << "the display was not present at first";
    // "0" then Enter is refused with a notice; while it is shown the display's line goes away.
    std::string before;
    dialogs.onNotice = [&] {
        if (master >= 0) {
            before = Received(master);
            close(master);
            master = -1;
        }
    };

    const bool saved =
        module.Capture(ThreeCurrencies(), "0{Enter}" + reliability::ConfirmingKeys({5, 6, 7}));
    const bool presentAfter = Teclado_OK();
    if (master >= 0) close(master);
    SelecionaTeclado("none");

    EXPECT_TRUE(saved) << "the capture stopped when the display went away";
    EXPECT_EQ(reliability::SortedRates(RateFile()), (std::vector<double>{5, 6, 7}));
    ASSERT_FALSE(before.empty()) << "nothing reached the display before it went away";
    EXPECT_EQ(before.back(), '0') << "the typed 0 was not the last thing the display got";
    EXPECT_FALSE(presentAfter) << "Teclado_OK still true after the line went away";
}

// --- relaunch ----------------------------------------------------------------------------------

int main(int argc, char** argv) {
    if (ExeDir().empty() && reliability::MissingPieces().empty()) {
        // Run the tests from a private runtime folder: the module writes beside the executable.
        const std::string dir = MakeTempDir(BinDir() + "/../reliability-runs", "inprocess-");
        CopyRuntime(dir, true);
        const fs::path self = fs::read_symlink("/proc/self/exe");
        const std::string copy = dir + "/" + self.filename().string();
        std::error_code ec;
        fs::create_hard_link(self, copy, ec);
        if (ec) fs::copy_file(self, copy);
        setenv(ExeDirVariable, dir.c_str(), 1);
        const pid_t pid = fork();
        if (pid == 0) {
            execv(copy.c_str(), argv);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        RemoveTree(dir);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (!ExeDir().empty()) UseWindowSystem("headless");
    ::testing::InitGoogleTest(&argc, argv);
    TestWatchdog::Install();
    return RUN_ALL_TESTS();
}
