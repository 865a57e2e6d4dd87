// A port of the clock library on a pseudo-terminal whose other side the
// test holds (master_): a fresh host folder as VELMORA_HOME, whose
// ports.ini names the pseudo-terminal as COM<port>, one-byte clock IDs, and
// the port open at 9600 baud (handle_). Everything goes again after each
// test.
#pragma once

#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "pellowif/pellowif.h"

class PtyPortTest : public ::testing::Test {
 protected:
  // The host folder is /tmp/<folderPrefix>-XXXXXX.
  PtyPortTest(const char* folderPrefix, int port) : folderPrefix_(folderPrefix), port_(port) {}

  void SetUp() override {
    std::string home = "/tmp/" + folderPrefix_ + "-XXXXXX";
    ASSERT_NE(::mkdtemp(home.data()), nullptr);
    home_ = home;
    ::setenv("VELMORA_HOME", home.c_str(), 1);
    char slaveName[64];
    int slave = -1;
    ASSERT_EQ(::openpty(&master_, &slave, slaveName, nullptr, nullptr), 0);
    ::close(slave);
    std::ofstream(home_ / "ports.ini") << "[Ports]\nCOM" << port_ << "=" << slaveName << "\n";
    ASSERT_EQ(SetClockIDLen(1), 1);
    handle_ = OpenCommPort(port_, 9600);
    ASSERT_GT(handle_, 0);
  }

  void TearDown() override {
    if (handle_ > 0) ClosePortHandle(handle_);
    if (master_ >= 0) ::close(master_);
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }

  std::filesystem::path home_;
  int master_ = -1;
  int handle_ = 0;

 private:
  std::string folderPrefix_;
  int port_;
};
