// Saves new terminals from a process of its own, for the tests of saves
// from two processes at once:
//
//   machine_saver <connection string> <start file> <first number> <count>
//
// It connects, waits until the start file exists (so that two savers start
// together), then saves terminals first..first+count-1 one by one and
// prints one line per terminal: "<number> <ID>" when saved, "<number>
// refused <code>" when not.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "machines/class_factory.h"
#include "machines/macs_error.h"

using namespace velmora::machines;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s connection start-file first count\n", argv[0]);
    return 2;
  }
  const int first = std::atoi(argv[3]);
  const int count = std::atoi(argv[4]);
  try {
    auto connection = velmora::db::newDBConnection();
    connection->Open(argv[1]);
    auto machineDB = createInstance<IMachineDB>();
    machineDB->setDBConn(connection);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(argv[2])) {
      if (std::chrono::steady_clock::now() > deadline) return 3;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int macNo = first; macNo < first + count; ++macNo) {
      auto item = createInstance<IMacItem>();
      item->setMachineNo(macNo);
      item->setMacName("saver " + std::to_string(::getpid()));
      if (machineDB->Save(item)) {
        std::printf("%d %d\n", macNo, item->ID());
      } else {
        std::printf("%d refused %d\n", macNo, machineDB->LastError());
        if (machineDB->LastError() != msetMACNOEXIST) {
          std::fprintf(stderr, "%d: %s\n", macNo, machineDB->LastErrorStr().c_str());
        }
      }
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "machine_saver: %s\n", e.what());
    return 1;
  }
}
