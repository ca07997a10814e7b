#pragma once
// The plain event: something happened to the sender. Empty when no handler is attached.
#include <functional>

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;
