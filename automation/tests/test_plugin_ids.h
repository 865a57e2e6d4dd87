// Class identifiers of the test plug-in.
#pragma once

inline constexpr const char* kCounterClassId = "{5B0E3D2A-7C41-4F8E-9A16-2D7F0C8B4E31}";
inline constexpr const char* kFailingClassId = "{A3C9E871-0B2D-4C5F-8E64-91F7D2A05B1C}";

