// Symbols of libmachines.so that clients use: everything else in the
// library is hidden.
#pragma once

#define VELMORA_MACHINES_API __attribute__((visibility("default")))
