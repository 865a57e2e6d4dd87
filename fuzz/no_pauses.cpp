// The empty pause the download targets link in place of the platform's
// sleepMs (see CMakeLists.txt).
extern "C" void __wrap__ZN7velmora8platform7sleepMsEi(int) {}
