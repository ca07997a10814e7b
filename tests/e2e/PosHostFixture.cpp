#include "tests/e2e/PosHostFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"

namespace fs = std::filesystem;

namespace e2e {

std::string BinDir() {
    return COT_BIN_DIR;
}

namespace {

bool IsRuntimeFile(const fs::directory_entry& entry) {
    if (!entry.is_regular_file()) return false;
    const std::string name = entry.path().filename().string();
    static const std::regex runtime(R"(^(pos-host|cdstool)$|\.so(\.[0-9.]+)?$|\.(conf|xml)$)");
    return std::regex_search(name, runtime);
}

}  // namespace

void CopyRuntime(const std::string& dest, bool hardLinks) {
    fs::create_directories(dest);
    for (const auto& entry : fs::directory_iterator(BinDir())) {
        if (!IsRuntimeFile(entry)) continue;
        const fs::path target = fs::path(dest) / entry.path().filename();
        std::error_code ec;
        if (hardLinks) {
            fs::create_hard_link(entry.path(), target, ec);
            if (!ec) continue;
        }
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
    if (!FileExistsAt(dest + "/pos-host"))
        throw std::runtime_error("CopyRuntime: no pos-host in " + BinDir());
}

RuntimeFolder::RuntimeFolder(bool realCopy, const std::string& parent) {
    // Under the build folder by default: the same file system as bin, so hard links work.
    const std::string where = parent.empty() ? BinDir() + "/../e2e-runs" : parent;
    m_path = MakeTempDir(where, "run-");
    CopyRuntime(m_path, !realCopy);
}

RuntimeFolder::~RuntimeFolder() {
    RemoveTree(m_path);
}

ChildProcess::Options PosHostEnvironment(const std::string& display) {
    ChildProcess::Options o;
    o.unsetEnv = {"LD_LIBRARY_PATH", "POS_TECLADO", "LD_PRELOAD"};
    if (display.empty())
        o.unsetEnv.push_back("DISPLAY");
    else
        o.env["DISPLAY"] = display;
    // Under the sanitizers, on a real display: the fast unwinder stops inside cairo (built
    // without frame pointers) before cairo_fill, so the suppression of cairo's pending xlib upload
    // (tests/lsan.supp) would match only now and then. The full unwinder is slower; only the runs
    // on a display, where that upload exists, ask for it.
    if (const char* asan = std::getenv("ASAN_OPTIONS"); asan && !display.empty())
        o.env["ASAN_OPTIONS"] = std::string(asan) + ":fast_unwind_on_malloc=0";
    return o;
}

ChildResult RunPosHost(const RuntimeFolder& folder, std::vector<std::string> args,
                       std::chrono::milliseconds limit, const std::string& display) {
    args.insert(args.begin(), folder.posHost());
    ChildProcess::Options o = PosHostEnvironment(display);
    o.workDir = folder.path();
    return ChildProcess::Run(std::move(args), std::move(o), limit);
}

void WriteParametersFile(const std::string& path, const std::string& idEsquema) {
    TClientDataSet table(nullptr);
    table.FieldDefs().Add("DisplayOK", ftBoolean);
    table.FieldDefs().Add("IDTIPODISP", ftString, 1);
    table.FieldDefs().Add("IDESQUEMA", ftString, 10);
    table.CreateDataSet();
    table.Append();
    table.FieldByName("DisplayOK").SetAsBoolean(false);
    table.FieldByName("IDTIPODISP").SetAsString("0");
    table.FieldByName("IDESQUEMA").SetAsString(idEsquema);
    table.Post();
    table.SaveToFile(path);
}

std::vector<nlohmann::json> TraceLines(const std::string& err, const std::string& call) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("{", 0) != 0) continue;
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("call", "") == call) lines.push_back(j);
    }
    return lines;
}

}  // namespace e2e
