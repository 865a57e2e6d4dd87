/*
 * Opens and closes the process-wide serial line: link_ owns the link, line_ is the PacketLine
 * built over it with buffer_, and throughModem_ records whether DTR must be lowered. Opening
 * validates first and only then closes the old line; closing resets line_ before link_ because
 * line_ refers to the link.
 */
#include "outside/zxser/serial_state.h"

#include "outside/zxser/dial.h"
#include "platform/com_ports.h"

namespace velmora::zxser {

int SerialState::open(int port, bool useModem, const std::string& telephone) {
  if (port < 1 || port > kHighestPort) return 0;
  if (useModem && !validTelephone(telephone)) return 0;
  close();
  velmora::platform::serial::LineSettings settings;
  settings.baud = kBaud;
  auto opened = velmora::link::openSerialLink(velmora::platform::comDevicePath(port), settings);
  if (!opened.link) return 0;
  // A failed dial returns 0 with nothing stored, so line() stays null.
  if (useModem && !dial(*opened.link, telephone, kDialWaitMs)) return 0;
  // line_ is built from *opened.link before the move; moving the pointer leaves the Link where it
  // is, so the reference stays good.
  line_ = std::make_unique<velmora::zxnet::PacketLine>(*opened.link, buffer_);
  link_ = std::move(opened.link);
  throughModem_ = useModem;
  return 1;
}

void SerialState::close() {
  line_.reset();
  if (link_ && throughModem_) link_->setModemOutput(velmora::link::ModemOutput::Dtr, false);
  link_.reset();
  throughModem_ = false;
}

SerialState& serialState() {
  // A function-local static, built on first use and shared by every export.
  static SerialState state;
  return state;
}

}  // namespace velmora::zxser
