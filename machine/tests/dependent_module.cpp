// A shared object that depends on libmachine.so but exports none of the
// plug-in entry points: the ones of libmachine.so must not be taken for
// its own.
#include "machine/class_factory.h"

extern "C" __attribute__((visibility("default"))) int velTestUsesMachine() {
  return velmora::machine::createInstance<velmora::machine::IKQRecord>() != nullptr;
}
