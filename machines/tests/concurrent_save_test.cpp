// Saves from two sessions at once: two processes saving new terminals
// into one table (every saved terminal gets the ID of its own row, and a
// machine number both want is saved once and refused once as taken), and
// a number another session takes while a save waits for it.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "machine_table_fixture.h"
#include "machines/macs_error.h"
#include "platform/tests/temp_folder.h"

using namespace velmora::machines;

namespace {

constexpr int kPerProcess = 200;

// A saver process with its output on a pipe.
struct Saver {
  pid_t pid = -1;
  FILE* output = nullptr;
};

Saver startSaver(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  ::posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  Saver saver;
  if (::posix_spawn(&saver.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) saver.pid = -1;
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  saver.output = ::fdopen(pipeEnds[0], "r");
  return saver;
}

// Waits for the saver; its exit status, or -1.
int finish(Saver& saver) {
  if (saver.output != nullptr) std::fclose(saver.output);
  int status = 0;
  if (saver.pid < 0 || ::waitpid(saver.pid, &status, 0) != saver.pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct SaverOutcome {
  std::map<int, int> ids;       // machine number -> ID, as the saver saw it
  std::map<int, int> refusals;  // machine number -> code
};

class ConcurrentSaveTest : public MachineTableTest {
 protected:
  // Runs two savers that start together; what each reported.
  std::vector<SaverOutcome> runSavers(int firstA, int firstB) {
    TempFolder folder;
    const std::string start = folder.path() + "start";
    std::vector<Saver> savers;
    for (int first : {firstA, firstB}) {
      savers.push_back(startSaver({MACHINE_SAVER_PATH, database_->connectionString(), start,
                                   std::to_string(first), std::to_string(kPerProcess)}));
    }
    std::ofstream(start).put('\n');
    std::vector<SaverOutcome> outcomes;
    for (Saver& saver : savers) {
      SaverOutcome outcome;
      char line[128];
      while (saver.output != nullptr && std::fgets(line, sizeof line, saver.output) != nullptr) {
        std::istringstream fields(line);
        int macNo = 0, code = 0;
        std::string word;
        fields >> macNo >> word;
        if (word == "refused") {
          fields >> code;
          outcome.refusals[macNo] = code;
        } else {
          outcome.ids[macNo] = std::stoi(word);
        }
      }
      EXPECT_EQ(finish(saver), 0) << "saver status";
      outcomes.push_back(std::move(outcome));
    }
    return outcomes;
  }
};

TEST_F(ConcurrentSaveTest, EachSavedTerminalGetsTheIdOfItsOwnRow) {
  const auto outcomes = runSavers(1, 1001);
  std::set<int> ids;
  for (const SaverOutcome& outcome : outcomes) {
    EXPECT_EQ(outcome.ids.size(), static_cast<std::size_t>(kPerProcess));
    EXPECT_TRUE(outcome.refusals.empty());
    for (const auto& [macNo, id] : outcome.ids) {
      EXPECT_TRUE(ids.insert(id).second) << "ID " << id << " handed out twice";
      const auto back = loaded(id);
      ASSERT_NE(back, nullptr) << id;
      EXPECT_EQ(back->MachineNo(), macNo) << "ID " << id;
    }
  }
  EXPECT_EQ(rowCount(), 2 * kPerProcess);
}

TEST_F(ConcurrentSaveTest, ANumberBothWantIsSavedOnceAndRefusedOnce) {
  const auto outcomes = runSavers(1, 1);
  for (int macNo = 1; macNo <= kPerProcess; ++macNo) {
    const int saved = static_cast<int>(outcomes[0].ids.count(macNo) + outcomes[1].ids.count(macNo));
    EXPECT_EQ(saved, 1) << macNo;
    for (const SaverOutcome& outcome : outcomes) {
      if (auto refused = outcome.refusals.find(macNo); refused != outcome.refusals.end()) {
        EXPECT_EQ(refused->second, msetMACNOEXIST) << macNo;
      }
    }
  }
  EXPECT_EQ(rowCount(), kPerProcess);
}

TEST_F(ConcurrentSaveTest, ANumberAnotherSessionTakesWhileASaveWaitsIsReportedAsTaken) {
  const auto existing = saved(6);
  struct Case {
    std::shared_ptr<IMacItem> item;
    std::int32_t wanted;
    const char* text;
  } cases[] = {
      {newItem(5), 5, "此机号已经存在了"},
      {existing, 7, "考勤机号已被其他机器使用"},
  };
  for (Case& c : cases) {
    const auto other = velmora::db::newDBConnection();
    other->Open(database_->connectionString());
    const auto otherDB = createInstance<IMachineDB>();
    otherDB->setDBConn(other);
    other->BeginTrans();
    ASSERT_TRUE(otherDB->Save(newItem(c.wanted))) << otherDB->LastErrorStr();
    // The other session commits while this one's save waits for its row.
    std::thread committer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      other->CommitTrans();
    });
    c.item->setMachineNo(c.wanted);
    const bool result = machineDB_->Save(c.item);
    committer.join();
    EXPECT_FALSE(result) << c.wanted;
    EXPECT_EQ(machineDB_->LastError(), msetMACNOEXIST) << c.wanted;
    EXPECT_EQ(machineDB_->LastErrorStr(), c.text) << machineDB_->LastErrorStr();
  }
  EXPECT_EQ(rowCount(), 3);
}

}  // namespace
