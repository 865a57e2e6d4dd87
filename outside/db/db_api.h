// Symbols of libveldb.so that clients use: everything else in the library
// is hidden.
#pragma once

#define VELMORA_DB_API __attribute__((visibility("default")))
