// Symbols of libvelautomation.so that clients, libmachine.so and plug-ins
// share: everything else in the library is hidden.
#pragma once

#define VELMORA_AUTOMATION_API __attribute__((visibility("default")))
