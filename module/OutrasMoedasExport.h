#pragma once
// The module is built with -fvisibility=hidden: only what carries this macro is exported.
#define OUTRASMOEDAS_EXPORT __attribute__((visibility("default")))
