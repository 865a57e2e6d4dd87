// The ZX30P control against simulated ZX30P terminals, the way an
// installation uses it: libzx30ocx.so registered with velreg, the control
// created by ProgID, its links libzx30ser.so and libzx30net.so beside it.
// A terminal sits on a pseudo-terminal line (COM1 through ports.ini) or on a
// loopback endpoint 127.0.23.N; each test has its own lock folder, registry
// and host folder, and draws names with the fixed bitmap font.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/byte_packing.h"
#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "automation/tests/temp_store.h"
#include "controls/zx30/zx30p.h"
#include "platform/tests/temp_folder.h"
#include "sim/fingerprint/fingerprint_test_home.h"
#include "sim/fingerprint/zx30p_wire.h"

namespace zx30e2e {

namespace zx = velmora::controls::zx30;
namespace fp = velsim::fingerprint;
namespace wire = velsim::fingerprint::zx30p_wire;
using velmora::automation::Int32Array;
using velmora::automation::Variant;

enum class Link { serial, network };

struct LinkCase {
  Link link;
  int kind;
};

inline std::string linkCaseName(const testing::TestParamInfo<LinkCase>& info) {
  return std::string(info.param.link == Link::serial ? "Serial" : "Network") + "Kind" +
         std::to_string(info.param.kind);
}

// Both links with every DeviceKind.
inline const std::vector<LinkCase> kEveryLinkAndKind {
    {Link::serial, 1},  {Link::serial, 2},  {Link::serial, 3},  {Link::serial, 4},
    {Link::network, 1}, {Link::network, 2}, {Link::network, 3}, {Link::network, 4}};
// Each link and each DeviceKind at least once.
inline const std::vector<LinkCase> kEachLinkAndKind {
    {Link::serial, 1}, {Link::network, 2}, {Link::serial, 3}, {Link::network, 4}};

inline std::vector<fp::Packet> packetsOf(const fp::PacketLog& log, std::uint8_t command) {
  std::vector<fp::Packet> out;
  for (const fp::Packet& p : log.packets()) {
    if (!p.wake_up && p.command == command) out.push_back(p);
  }
  return out;
}

// The data bytes of every packet of `command`, joined.
inline velsim::Bytes dataOf(const fp::PacketLog& log, std::uint8_t command) {
  velsim::Bytes all;
  for (const auto& p : packetsOf(log, command)) all.insert(all.end(), p.data.begin(), p.data.end());
  return all;
}

// The lengths asked for or written by the block packets of `command`.
inline std::vector<std::uint16_t> blockLengths(const fp::PacketLog& log, std::uint8_t command) {
  std::vector<std::uint16_t> lengths;
  for (const auto& p : packetsOf(log, command)) {
    if (p.block != 0xFFFF) lengths.push_back(p.length);
  }
  return lengths;
}

inline std::vector<std::uint8_t> patternBytes(std::size_t size, unsigned seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 29 + seed);
  return bytes;
}

class Zx30pE2e : public testing::Test {
 protected:
  Zx30pE2e() {
    ::setenv("VELMORA_LOCK_DIR", lockFolder_.path().c_str(), 1);
    ::setenv("VELMORA_GLYPHS", "unifont", 1);
  }

  void SetUp() override {
    ASSERT_EQ(runVelreg(store_, ZX30OCX_PATH), 0);
    control = newControl();
    ASSERT_NE(control, nullptr);
  }
  void TearDown() override { control.reset(); }

  std::shared_ptr<zx::DZX30P> newControl() {
    using namespace velmora::automation;
    const auto classId = resolveClassText(store_.store().read(), zx::kZx30pProgId);
    if (!classId) return nullptr;
    return createObjectAs<zx::DZX30P>(store_.store(), *classId);
  }

  // A terminal (machine 1) of the case's kind on COM1 or on 127.0.23.<host>,
  // the control pointed at it and opened with that kind.
  fp::Zx30pDevice& connect(const LinkCase& c, int host) {
    if (c.link == Link::serial) {
      auto& line = home.add_zx30p_line(1, {fp::make_zx30p(1, c.kind)});
      log_ = &line.packets();
      control->setCommPort(1);
      device_ = &line.device(1);
    } else {
      const std::string address = "127.0.23." + std::to_string(host);
      auto& endpoint = home.add_zx30p_endpoint(address, fp::make_zx30p(1, c.kind));
      log_ = &endpoint.packets();
      EXPECT_TRUE(control->SetIPAddress(address, fp::kDefaultPort));
      device_ = &endpoint.device();
    }
    EXPECT_TRUE(control->OpenCommPort(c.kind));
    return *device_;
  }

  fp::PacketLog& packets() { return *log_; }
  fp::Zx30pDevice& terminal() { return *device_; }

  std::int32_t lastError() {
    std::int32_t error = -1;
    control->GetLastError(error);
    return error;
  }

 private:
  TempFolder lockFolder_;
  TempStore store_;

 protected:
  fp::FingerprintTestHome home;
  std::shared_ptr<zx::DZX30P> control;

 private:
  fp::PacketLog* log_ = nullptr;
  fp::Zx30pDevice* device_ = nullptr;
};

class Zx30pLinkE2e : public Zx30pE2e, public testing::WithParamInterface<LinkCase> {
 protected:
  // A network terminal of kind k listens on 127.0.23.<first + k - 1>: each
  // test takes a block of four addresses of its own.
  fp::Zx30pDevice& connect(int first) {
    const LinkCase& c = GetParam();
    return Zx30pE2e::connect(c, first + c.kind - 1);
  }
  int kind() const { return GetParam().kind; }
};

}  // namespace zx30e2e
