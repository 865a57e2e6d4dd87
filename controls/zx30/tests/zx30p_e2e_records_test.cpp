// Log records and the user list read from simulated terminals over both
// links and every DeviceKind: the kind's record size and time packing,
// marking new records read, and the pause that follows marking.
#include <chrono>
#include <thread>

#include "controls/zx30/tests/zx30p_e2e_fixture.h"

namespace zx30e2e {
namespace {

using fp::zx30p::GeneralRecord;
using fp::zx30p::ManagementRecord;

// Record times have minute resolution; the seconds are not handed out.
struct Time {
  std::int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0;
  friend bool operator==(const Time&, const Time&) = default;
};
Time timeOf(const velsim::DateTime& t) { return {t.year, t.month, t.day, t.hour, t.minute}; }

struct General {
  std::int32_t number = 0, verify = 0, inout = 0;
  Time time;
  friend bool operator==(const General&, const General&) = default;
};
struct Management {
  std::int32_t manager = 0, user = 0, manipulation = 0, backup = 0;
  Time time;
  friend bool operator==(const Management&, const Management&) = default;
};

// DeviceKind 1 hands out bytes 1 and 2 signed, the others unsigned.
std::int32_t modeOf(int kind, std::uint8_t byte) {
  // On kind 1 a byte is sign-extended: 0x85 gives -123 and 0x90 gives -112. On other kinds they
  // give 133 and 144.
  return kind == 1 ? static_cast<std::int8_t>(byte) : static_cast<std::int32_t>(byte);
}

General expected(int kind, const GeneralRecord& r) {
  return {static_cast<std::int32_t>(r.number), modeOf(kind, r.verify_mode), modeOf(kind, r.inout_mode),
          timeOf(r.time)};
}
Management expected(int kind, const ManagementRecord& r) {
  return {static_cast<std::int32_t>(r.manager), static_cast<std::int32_t>(r.user), modeOf(kind, r.manipulation),
          r.backup, timeOf(r.time)};
}

using Getter = bool (zx::DZX30P::*)(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*,
                                    std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*);
using SuperGetter = bool (zx::DZX30P::*)(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*,
                                         std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*,
                                         std::int32_t*);

// Calls the getter until it returns false, reusing one struct and copying it out after each
// success. The getter that ends the loop leaves kErrNoRecords as the last error.
std::vector<General> drain(zx::DZX30P& c, Getter get) {
  std::vector<General> out;
  General g;
  while ((c.*get)(1, &g.number, &g.verify, &g.inout, &g.time.y, &g.time.mo, &g.time.d, &g.time.h, &g.time.mi)) {
    out.push_back(g);
  }
  return out;
}
std::vector<Management> drain(zx::DZX30P& c, SuperGetter get) {
  std::vector<Management> out;
  Management m;
  while ((c.*get)(1, &m.manager, &m.user, &m.manipulation, &m.backup, &m.time.y, &m.time.mo, &m.time.d, &m.time.h,
                  &m.time.mi)) {
    out.push_back(m);
  }
  return out;
}

using RecordsE2e = Zx30pLinkE2e;

TEST_P(RecordsE2e, NewAndAllLogRecordsAreReadMarkedAndHandedOut) {
  auto& t = connect(1);
  // Numbers at the top of the kind's range; times with every field at its
  // largest so that a wrong packing cannot pass.
  const std::uint32_t big = kind() == 1 ? 65535u : 4000000000u;
  const GeneralRecord seen {1, 1, 0, 7, {2024, 1, 1, 8, 0}};
  const std::vector<GeneralRecord> fresh {{1, 4, 3, big, {2031, 12, 31, 23, 59}},
                                          {2, 0x85, 1, 12, {2026, 2, 28, 0, 1}},
                                          {0, 2, 2, 99, {2025, 6, 15, 12, 30}}};
  const ManagementRecord seenM {1, 1, 0, 1, 2, {2024, 1, 1, 8, 0}};
  const std::vector<ManagementRecord> freshM {{1, 3, 11, big, 65534, {2030, 11, 30, 22, 58}},
                                              {0, 0x90, 2, 5, 6, {2025, 3, 4, 5, 6}}};
  t.add_general(seen);
  t.add_management(seenM);
  // Marks the first record of each log as read, so only the records added after it count as new.
  t.modify([](fp::Zx30pState& s) { s.general_read = s.management_read = 1; });
  for (const auto& r : fresh) t.add_general(r);
  for (const auto& r : freshM) t.add_management(r);

  // New records: all of them, whatever their flag, then marked read.
  ASSERT_TRUE(control->ReadGeneralLogData(1));
  std::vector<General> want;
  for (const auto& r : fresh) want.push_back(expected(kind(), r));
  EXPECT_EQ(drain(*control, &zx::DZX30P::GetGeneralLogData), want);
  EXPECT_EQ(lastError(), zx::kErrNoRecords);
  ASSERT_TRUE(control->ReadSuperLogData(1));
  std::vector<Management> wantM;
  for (const auto& r : freshM) wantM.push_back(expected(kind(), r));
  EXPECT_EQ(drain(*control, &zx::DZX30P::GetSuperLogData), wantM);
  const auto state = t.snapshot();
  // One record that was already read plus three fresh ones gives 4. For management records, 1 + 2
  // gives 3.
  EXPECT_EQ(state.general_read, 4u);
  EXPECT_EQ(state.management_read, 3u);
  const auto marks = packetsOf(packets(), wire::kMarkRead);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].param, 2u);
  EXPECT_EQ(marks[1].param, 1u);

  // All records: those flagged 1 or 2 only.
  ASSERT_TRUE(control->ReadAllGLogData(1));
  // ReadAll hands back only records whose first field is 1 or 2, so the third fresh record, with
  // 0, is left out.
  EXPECT_EQ(drain(*control, &zx::DZX30P::GetAllGLogData),
            (std::vector<General>{expected(kind(), seen), want[0], want[1]}));
  ASSERT_TRUE(control->ReadAllSLogData(1));
  EXPECT_EQ(drain(*control, &zx::DZX30P::GetAllSLogData),
            (std::vector<Management>{expected(kind(), seenM), wantM[0]}));

  // Nothing new left: no read goes out.
  packets().clear();
  // With nothing new the call returns false at once and sends no read packet.
  EXPECT_FALSE(control->ReadGeneralLogData(1));
  EXPECT_EQ(lastError(), zx::kErrNoRecords);
  EXPECT_TRUE(packetsOf(packets(), wire::kReadNewGeneral).empty());
}

TEST_P(RecordsE2e, UserListHasEveryEnrolmentWithItsStateAndPrivilege) {
  auto& t = connect(5);
  t.fill(0, 6);  // templates, passwords and (kinds 2-4) cards
  const std::int32_t big = kind() == 1 ? 65000 : 3000000;
  const fp::zx30p::EnrolmentKey bigKey {static_cast<std::uint32_t>(big), 2};
  const std::vector<std::uint8_t> host(fp::zx30p::template_size(kind()), 0x11);
  // Stored enabled with privilege 0, so the two calls below have something to change.
  t.put_enrolment(bigKey, {fp::zx30p::template_block(kind(), host, bigKey, 0), 0, true});

  // Disabling and promoting go by the user key (the backup in the option
  // byte on kinds 2-4).
  ASSERT_TRUE(control->EnableUser(1, big, 2, false));
  ASSERT_TRUE(control->ModifyPrivilege(1, big, 2, 1));
  const auto state = t.snapshot();
  ASSERT_EQ(state.enrolments.count(bigKey), 1u);
  EXPECT_FALSE(state.enrolments.at(bigKey).enabled);
  EXPECT_EQ(state.enrolments.at(bigKey).privilege, 1);

  ASSERT_TRUE(control->ReadAllUserID(1));
  struct User {
    std::int32_t number, backup, privilege, enable;
    bool operator==(const User&) const = default;
  };
  std::vector<User> got;
  User u {};
  while (control->GetAllUserID(1, u.number, u.backup, u.privilege, u.enable)) got.push_back(u);
  EXPECT_EQ(lastError(), zx::kErrNoRecords);
  std::vector<User> want;
  // The expected list follows the snapshot's own iteration order of its enrolments.
  for (const auto& [key, e] : state.enrolments) {
    want.push_back({static_cast<std::int32_t>(key.number), key.backup, e.privilege, e.enabled ? 1 : 0});
  }
  EXPECT_EQ(got, want);
  std::size_t asked = 0;
  for (const auto length : blockLengths(packets(), wire::kReadUserList)) asked += length;
  // Each user entry takes 6 bytes on kind 1 and 8 on the other kinds.
  EXPECT_EQ(asked, want.size() * (kind() == 1 ? 6 : 8));
}

INSTANTIATE_TEST_SUITE_P(EveryLinkAndKind, RecordsE2e, testing::ValuesIn(kEveryLinkAndKind), linkCaseName);

// The pause after marking: count / 10 + 1,000 ms, here 1,005 ms for 50
// records. Measured from the mark's arrival at the terminal to the return.
TEST_F(Zx30pE2e, MarkingFiftyNewRecordsIsFollowedBy1005Ms) {
  auto& t = connect({Link::serial, 3}, 0);
  t.fill(50, 0);
  std::chrono::steady_clock::time_point marked {};
  // Waits up to 10 s for the first mark packet and notes when it arrived, while the read runs on
  // this thread.
  std::thread watch([&] {
    packets().wait_until(
        [](const std::vector<fp::Packet>& all) {
          for (const auto& p : all) {
            if (p.command == wire::kMarkRead) return true;
          }
          return false;
        },
        std::chrono::seconds(10));
    marked = std::chrono::steady_clock::now();
  });
  const auto started = std::chrono::steady_clock::now();
  const bool read = control->ReadGeneralLogData(1);
  const auto returned = std::chrono::steady_clock::now();
  watch.join();
  ASSERT_TRUE(read);
  EXPECT_EQ(t.snapshot().general_read, 50u);
  using std::chrono::milliseconds;
  // 50 / 10 + 1000 = 1005 ms at least from the call to its return.
  EXPECT_GE(returned - started, milliseconds(1005));
  // After the mark arrives, the return comes within the pause plus 45 ms of slack.
  EXPECT_LT(returned - marked, milliseconds(1005 + 45));
}

}  // namespace
}  // namespace zx30e2e
