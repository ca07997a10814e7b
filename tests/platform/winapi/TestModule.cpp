// A module for the module-call tests to load and unload.
extern "C" __attribute__((visibility("default"))) int WinapiTestModuleAnswer() {
    return 42;
}
