// The modem's status lines, with a link whose lines the test sets: a
// pseudo-terminal has none, so these rules cannot be seen there.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acpanel/acpanel.h"
#include "acpanel/modem.h"

namespace {

using velmora::link::Link;
using velmora::link::LinkKind;
using velmora::link::ModemAccess;
using velmora::link::ModemInputs;
using velmora::link::ModemOutput;

// A link over one end of a socket pair with modem lines of the test's choosing.
class LinedLink final : public Link {
 public:
  // The fixture keeps the other socket end as the modem side; the destructor's close() ends up in
  // closeDescriptor for this one.
  explicit LinedLink(int fd) : Link(fd, LinkKind::Tcp) {}
  ~LinedLink() override { close(); }

  // readModemInputs returns these unchanged; outputs logs each setModemOutput call in order, so
  // tests can see when DTR moved.
  ModemInputs inputs;
  std::vector<std::pair<ModemOutput, bool>> outputs;

  // Does nothing, so an answer the test writes before a call is still there for the library to
  // read.
  void purgeInput() override {}
  ModemAccess setModemOutput(ModemOutput line, bool on) override {
    outputs.emplace_back(line, on);
    return ModemAccess::Done;
  }
  ModemAccess readModemInputs(ModemInputs& in) override {
    in = inputs;
    return ModemAccess::Done;
  }

 protected:
  bool writeOnce(std::span<const std::uint8_t> bytes) override {
    return ::write(fd(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  long readNow(std::uint8_t* buffer, std::size_t capacity) override {
    const ssize_t n = ::read(fd(), buffer, capacity);
    // A failed read, such as nothing waiting on the nonblocking socket, maps to kNothingYet.
    return n >= 0 ? n : kNothingYet;
  }
  void closeDescriptor(int fd) override { ::close(fd); }
};

class ModemLines : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    // Nonblocking, so sent() returns an empty string at once when the library wrote nothing.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);
    link_ = std::make_unique<LinedLink>(fds[0]);
    modem_ = fds[1];
  }
  void TearDown() override { ::close(modem_); }

  std::string sent() {
    char bytes[128];
    const ssize_t n = ::read(modem_, bytes, sizeof bytes);
    return n > 0 ? std::string(bytes, static_cast<std::size_t>(n)) : std::string();
  }
  void answer(const std::string& text) { ASSERT_EQ(::write(modem_, text.data(), text.size()), ssize_t(text.size())); }

  std::unique_ptr<LinedLink> link_;
  int modem_ = -1;
};

// The input fields go CTS, DSR, DCD, ring. Carrier counts as present only when DCD is on and DSR
// is off: DCD with DSR sets both bits but carrierPresent is false, and all four lines give 0xF0.
TEST_F(ModemLines, StatusBitsAndCarrierAlone) {
  namespace modem = acpanel::modem;
  const struct {
    ModemInputs in;
    int bits;
    bool carrier;
  } cases[] = {
      {{}, 0, false},
      {{true, false, false, false}, ACP_MODEM_CTS, false},
      {{false, true, false, false}, ACP_MODEM_DSR, false},
      {{false, false, false, true}, ACP_MODEM_RING, false},
      {{false, false, true, false}, ACP_MODEM_CARRIER, true},
      {{false, true, true, false}, ACP_MODEM_CARRIER | ACP_MODEM_DSR, false},
      {{true, true, true, true}, 0xF0, false},
  };
  for (const auto& c : cases) {
    link_->inputs = c.in;
    EXPECT_EQ(modem::statusBits(*link_), c.bits);
    EXPECT_EQ(modem::carrierPresent(*link_), c.carrier) << c.bits;
  }
}

// With DCD alone hangUp returns a wrong reply and leaves DTR as it is; once DSR is on too, it
// lowers DTR once and succeeds.
TEST_F(ModemLines, HangUpRefusesOnlyACarrierAlone) {
  link_->inputs.dcd = true;
  EXPECT_EQ(acpanel::modem::hangUp(*link_), ACP_WRONG_REPLY);
  EXPECT_TRUE(link_->outputs.empty());

  link_->inputs.dsr = true;  // carrier with data-set-ready is not "carrier present"
  EXPECT_EQ(acpanel::modem::hangUp(*link_), ACP_SUCCESS);
  ASSERT_EQ(link_->outputs.size(), 1u);
  EXPECT_EQ(link_->outputs[0], std::make_pair(ModemOutput::Dtr, false));
}

// Dial checks carrier before writing and returns ACP_CARRIER. Initialise first raises DTR and
// sends ATZ, and only then reports carrier.
TEST_F(ModemLines, DialWithCarrierSendsNothingAndInitReportsCarrierAfterSending) {
  link_->inputs.dcd = true;
  EXPECT_EQ(acpanel::modem::dial(*link_, "123"), ACP_CARRIER);
  EXPECT_EQ(sent(), "");

  EXPECT_EQ(acpanel::modem::initialise(*link_, "Z"), ACP_CARRIER);
  EXPECT_EQ(sent(), "ATZ\r");
  EXPECT_EQ(link_->outputs.front(), std::make_pair(ModemOutput::Dtr, true));
}

TEST_F(ModemLines, DialRaisesDtrBeforeDialling) {
  answer("1\r");
  EXPECT_EQ(acpanel::modem::dial(*link_, "42"), ACP_SUCCESS);
  EXPECT_EQ(sent(), "ATDT42\r");
  ASSERT_FALSE(link_->outputs.empty());
  // Raising DTR is the first change dial makes to the lines.
  EXPECT_EQ(link_->outputs.front(), std::make_pair(ModemOutput::Dtr, true));
}

}  // namespace
