// A shared object that loads but has no display in it.
extern "C" __attribute__((visibility("default"))) int bodeplotTestNothingHere() { return 0; }
