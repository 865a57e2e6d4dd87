// Symbols of libmachine.so that clients and drivers use: everything else in
// the library is hidden.
#pragma once

#define VELMORA_MACHINE_API __attribute__((visibility("default")))
