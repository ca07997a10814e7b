// Micro-benchmarks of the capture, headless, with the module loaded from the build's bin as a
// host loads it. The capture is a modal loop that the benchmark cannot call piecewise, so each
// benchmark starts a real capture and does its measuring from inside the wait at the first
// prompt: the input script's {snap} step runs there, when the queue has run dry, and calls back.
//
//   EmptyRound          one Application.ProcessMessages with nothing pending (a look at the
//                       queue; the capture's wait sleeps instead of repeating it)
//   KeyToLabel          a digit key (key-down and character, sent to the window as the keypad
//                       does), the value label repainted and the device display written; the
//                       next iteration erases it again with Backspace
//   RepaintWindow       the whole capture window invalidated and painted
//   CallToFirstPrompt/N from the call with a packet of N payment types (half of them foreign
//                       currencies) to the first prompt waiting for the operator
//
// Nothing is ever saved: every capture is cancelled through its cancel button once the script
// has run out. Not with Esc: with the keyboard device present (the simulated one is, here) the
// capture takes Esc only after Up, and a script ending in a bare Esc leaves the wait asleep
// for ever.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "data/TRecordLayout.h"
#include "host/common/Mensagem.h"
#include "host/common/TMensagemChamada.h"
#include "host/keyboard/Teclado.h"
#include "module/OutrasMoedas.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"
#include "platform/rtl/Package.h"
#include "platform/rtl/Paths.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TInputScript.h"
#include "platform/vcl/TScreen.h"
#include "platform/winapi/Windows.h"

namespace {

OleVariant Packet(int paymentTypes) {
    TClientDataSet table(nullptr);
    TRecordLayout::RecebimentoLayout().DefineFields(table);
    table.CreateDataSet();
    for (int i = 0; i < paymentTypes; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%03d", i % 1000);
        table.Append();
        table.FieldByName("CDFILIAL").SetAsString("0001");
        table.FieldByName("CDTIPORECE").SetAsString(code);
        table.FieldByName("NMTIPORECE").SetAsString("MOEDA " + std::to_string(i));
        table.FieldByName("IDTIPORECE").SetAsString(i % 2 ? "1" : "6");
        table.FieldByName("CDINDICE").SetAsString("X");
        table.Post();
    }
    return table.Data();
}

TCriaOutrasMoedas g_cria = nullptr;

void CancelActiveForm() {
    TForm* form = Screen->ActiveForm();
    if (!form) return;
    if (auto* cancel = dynamic_cast<TControl*>(form->FindComponent("sbtCancelar"))) cancel->Click();
}

// A capture that does not end must fail the run, not hang bench/compare: the process is
// aborted when one benchmark has taken longer than this.
class Watchdog {
public:
    explicit Watchdog(int seconds)
        : m_thread([this, seconds] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_wake.wait_for(lock, std::chrono::seconds(seconds),
                                   [this] { return m_done; })) {
                  std::fprintf(stderr, "bench_ui: a capture did not end within %d s\n", seconds);
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;  // last: started once the rest is built
};

// One capture of `packet`; `atFirstPrompt` runs inside the wait at the first prompt, with the
// capture form active; then the capture is cancelled.
void AtFirstPrompt(const OleVariant& packet, const std::function<void(TForm&)>& atFirstPrompt) {
    bool ran = false;
    Application->SetInputScript(TInputScript::Parse("{snap}"), CancelActiveForm, [&] {
        if (ran) return;
        ran = true;
        TForm* form = Screen->ActiveForm();
        if (!form) throw std::runtime_error("no active form at the first prompt");
        atFirstPrompt(*form);
    });
    {
        Watchdog watchdog(60);
        g_cria(packet);
    }
    if (!ran) throw std::runtime_error("the capture never reached its first prompt");
}

void EmptyRound(benchmark::State& state) {
    for (auto _ : state) Application->ProcessMessages();
}
BENCHMARK(EmptyRound);

void KeyToLabel(benchmark::State& state) {
    AtFirstPrompt(Packet(6), [&](TForm& form) {
        const HWND h = form.Handle();
        bool digit = true;
        for (auto _ : state) {
            const WPARAM key = digit ? '1' : VK_BACK;
            SendMessageA(h, WM_KEYDOWN, key, 0);
            SendMessageA(h, WM_CHAR, digit ? '1' : 8, 0);
            UpdateWindow(h);
            digit = !digit;
        }
    });
}
BENCHMARK(KeyToLabel);

void RepaintWindow(benchmark::State& state) {
    AtFirstPrompt(Packet(6), [&](TForm& form) {
        for (auto _ : state) form.Repaint();
    });
}
BENCHMARK(RepaintWindow);

void CallToFirstPrompt(benchmark::State& state) {
    const OleVariant packet = Packet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0;
        AtFirstPrompt(packet, [&](TForm&) {
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        state.SetIterationTime(seconds);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CallToFirstPrompt)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

int main(int argc, char** argv) {
    UseWindowSystem("headless");
    const std::string dir = ExtractFileDir(Application->ExeName());
    const HMODULE module = LoadPackage((dir + "/libOutrasMoedas.so").c_str());
    g_cria = reinterpret_cast<TCriaOutrasMoedas>(GetPackageProc(module, "CriaOutrasMoedas"));
    // The device echo is part of a key's cost: the simulated display, as a POS keyboard would be.
    SelecionaTeclado("sim");
    SetMensagemHook([](const TMensagemChamada& call) { return call.Tipo == tmPergunta; });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetMensagemHook({});
    SelecionaTeclado("none");
    UnloadPackage(module);
    return 0;
}
