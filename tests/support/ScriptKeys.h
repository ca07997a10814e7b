#pragma once
// The keys of an input script sent straight to one window, each as a physical keyboard gives it
// (WM_KEYDOWN, WM_CHAR for a key with a character, WM_KEYUP), synchronously: for a form that
// stands at a state without being shown modally, where the application's scripted input (which
// posts to the active window when the queue runs dry) cannot reach it. The script is the UI
// library's own syntax, parsed by its own parser; a click or a snapshot in it is an error here.
//
//   SendScriptKeys(form->Handle(), "12{BS}{Enter}");
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/vcl/TInputScript.h"
#include "platform/winapi/Windows.h"

inline void SendScriptKeys(HWND window, std::string_view script) {
    const TInputScript parsed = TInputScript::Parse(script);
    for (const TInputScript::Step& step : parsed.Steps()) {
        if (step.kind != TInputScript::Step::Kind::Key)
            throw std::invalid_argument(
                "SendScriptKeys: only keys, not clicks or snapshots, at character " +
                std::to_string(step.position));
        if (step.virtualKey) SendMessageA(window, WM_KEYDOWN, step.virtualKey, 0);
        if (step.character)
            SendMessageA(window, WM_CHAR, static_cast<unsigned char>(step.character), 0);
        if (step.virtualKey) SendMessageA(window, WM_KEYUP, step.virtualKey, 0);
    }
}
