// The cost of the OS-call layer's hot paths:
//   IdlePeek        PeekMessageA with nothing queued and no native events (a tight wait loop
//                   calls it); the "allocs" counter must stay 0 per call
//   PostAndTake     one PostMessageA and the PeekMessageA that takes it
//   RegionRows      the rows-as-rectangles list of the capture window's 514 x 339 region
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/backends/headless/HeadlessWindowSystem.h"
#include "platform/winapi/Regions.h"
#include "platform/winapi/WindowSystem.h"
#include "platform/winapi/Windows.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

LRESULT Paint(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
    }
    return 0;
}

struct Window {
    HWND hwnd;
    Window() {
        SetWindowSystem(std::make_unique<HeadlessWindowSystem>());
        WindowCreateParams params;
        params.width = 514;
        params.height = 339;
        params.proc = Paint;
        hwnd = CreateWindowA(params);
        ShowWindow(hwnd, SW_SHOW);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    ~Window() {
        DestroyWindow(hwnd);
        SetWindowSystem(nullptr);
    }
};

void IdlePeek(benchmark::State& state) {
    Window window;
    MSG msg;
    const long before = g_allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(IdlePeek);

void PostAndTake(benchmark::State& state) {
    Window window;
    MSG msg;
    for (auto _ : state) {
        PostMessageA(window.hwnd, WM_USER, 0, 0);
        benchmark::DoNotOptimize(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    }
}
BENCHMARK(PostAndTake);

void RegionRows(benchmark::State& state) {
    HRGN region = CreateRoundRectRgn(0, 0, 514, 339, 40, 40);
    for (auto _ : state) benchmark::DoNotOptimize(RegionRectangles(region));
    DeleteObject(region);
}
BENCHMARK(RegionRows);

}  // namespace
