// What the test driver registers as.
#pragma once

// These are the values the test driver registers under. The tests compare them with what velreg
// wrote into the store.
inline constexpr const char* kTestDriverModelId = "9901";
inline constexpr int kTestDriverMachineType = 9902;
inline constexpr const char* kTestDriverClassId = "{56EE6363-A64F-4D25-B824-98C1880CC411}";
inline constexpr const char* kTestDriverProgId = "VelTestDrv.TTestMachine";
inline constexpr const char* kTestDriverVersion = "1.2.3.4";
