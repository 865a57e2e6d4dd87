// machines_bench: LoadFromDB and Save of many terminals on SQLite and
// PostgreSQL, each as a ratio against the same rows read or written with
// plain SQL through the client library itself (the floor). Goal: within
// 1.5 times the floor.
//
//   machines_bench [--rows N] [--repeat R]
//   scripts/with-postgres build/bin/machines_bench     (PostgreSQL too)
//
// Saves run inside one transaction of the caller, as an application saves
// many terminals; the floor inserts in one transaction too. LoadFromDB is
// measured twice: rows of a model without an installed driver (the
// database and the items alone) and rows of the installed test driver
// (one driver object created per row as well).
//
// The heap keeps the memory it gets between runs: otherwise the C library
// may hand freed memory back to the kernel after one run and take it again
// page by page in the next, and the figures would measure that (for the
// floor and the library alike) more than the code.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "automation/tests/temp_store.h"
#include "bench_database.h"
#include "machines/class_factory.h"
#include "outside/db/command.h"

using namespace velmora::machines;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kGoal = 1.5;
constexpr std::int32_t kDriverModel = 9901;  // the test driver's model id
constexpr std::int32_t kNoDriverModel = 4242;

struct Options {
  int rows = 10000;
  int repeat = 3;
};

// One measured run: `prepare` runs untimed before `body`.
struct Run {
  std::function<void()> prepare;
  std::function<void()> body;
};

struct Best {
  double floor = 1e300;
  double ours = 1e300;
};

double timed(const Run& run) {
  run.prepare();
  const auto start = Clock::now();
  run.body();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The best of `repeat` runs of each, in milliseconds. The floor and the
// library take turns, so that the machine's slower moments fall on both
// alike.
Best bestOfEach(int repeat, const Run& floor, const Run& ours) {
  Best best;
  for (int i = 0; i < repeat; ++i) {
    best.floor = std::min(best.floor, timed(floor));
    best.ours = std::min(best.ours, timed(ours));
  }
  return best;
}

void report(const std::string& database, const std::string& operation, const Best& best) {
  const double ratio = best.ours / best.floor;
  std::printf("%-11s %-32s %10.1f ms %10.1f ms %7.2fx  %s\n", database.c_str(), operation.c_str(), best.floor,
              best.ours, ratio, ratio <= kGoal ? "within goal" : "OVER GOAL");
}

std::shared_ptr<IMacItem> itemFor(const TerminalRow& row) {
  auto item = createInstance<IMacItem>();
  item->setMacType(static_cast<std::int16_t>(row.macType));
  item->setMachineNo(row.macNo);
  item->setMacName(row.macName);
  item->setComNo(static_cast<std::uint8_t>(row.comNo));
  item->setComSpeed(row.comSpeed);
  item->setIOType(static_cast<std::uint8_t>(row.ioType));
  item->setAddress(row.address);
  item->setPC_Path(row.pcPath);
  item->setIP(row.ip);
  item->setPC_Name(row.pcName);
  item->setDescription(row.description);
  return item;
}

class Bench {
 public:
  Bench(const BenchDatabase& database, const Options& options)
      : database_(database), options_(options), plain_(database.plainSql()) {
    connection_->Open(database.connectionString());
    machineDB_->setDBConn(connection_);
  }

  void run() {
    const auto rows = terminalRows(options_.rows, kNoDriverModel);
    std::vector<std::shared_ptr<IMacItem>> items;
    const Run plainInsert{[&] { emptyTable(); }, [&] { plain_->insertRows(rows); }};
    const Run save{[&] {
                     emptyTable();
                     items.clear();
                     for (const TerminalRow& row : rows) items.push_back(itemFor(row));
                   },
                   [&] {
                     connection_->BeginTrans();
                     for (const auto& item : items) {
                       if (!machineDB_->Save(item)) fail("Save: " + machineDB_->LastErrorStr());
                     }
                     connection_->CommitTrans();
                   }};
    report(database_.name(), "Save, new terminals", bestOfEach(options_.repeat, plainInsert, save));

    report(database_.name(), "LoadFromDB, no driver installed", readAndLoad(rows.size()));
    setModel(kDriverModel);
    report(database_.name(), "LoadFromDB, one driver per row", readAndLoad(rows.size()));
  }

 private:
  [[noreturn]] static void fail(const std::string& why) {
    std::fprintf(stderr, "machines_bench: %s\n", why.c_str());
    std::exit(1);
  }

  Best readAndLoad(std::size_t expected) {
    const Run plainRead{[] {}, [&] {
                          if (plain_->readRows() != expected) fail("plain read: rows missing");
                        }};
    std::shared_ptr<IOvkMachines> machines;
    const Run load{[&] { machines = createInstance<IOvkMachines>(); },
                   [&] {
                     if (!machines->LoadFromDB(connection_) ||
                         static_cast<std::size_t>(machines->Count()) != expected) {
                       fail("LoadFromDB: " + machines->LastErrorStr());
                     }
                   }};
    return bestOfEach(options_.repeat, plainRead, load);
  }

  // A new table, so that IDs start again (they are small integers that
  // are never used twice).
  void emptyTable() {
    command("Drop Table If Exists MACHINE", {});
    machineDB_->setDBConn(connection_);
    if (!machineDB_->Delete(0)) fail("cannot create the table: " + machineDB_->LastErrorStr());
  }

  void setModel(std::int32_t model) {
    command("Update MACHINE Set MacType = ?", {{"model", velmora::db::ParamType::smallInt, 2, model}});
  }

  void command(const std::string& sql, std::vector<velmora::db::Parameter> parameters) {
    velmora::db::Command command(sql, std::move(parameters));
    command.setActiveConnection(connection_->Connection());
    command.execute();
  }

  const BenchDatabase& database_;
  const Options& options_;
  std::unique_ptr<PlainSql> plain_;
  std::shared_ptr<velmora::db::IDBConnection> connection_ = velmora::db::newDBConnection();
  std::shared_ptr<IMachineDB> machineDB_ = createInstance<IMachineDB>();
};

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rows") == 0) options.rows = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--repeat") == 0) options.repeat = std::atoi(argv[i + 1]);
  }
  if (options.rows < 1 || options.rows > 32767 || options.repeat < 1) {
    std::fprintf(stderr, "usage: %s [--rows 1..32767] [--repeat R]\n", argv[0]);
    std::exit(2);
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest it may be
  TempStore store;  // the test driver installed in a registry of our own
  if (runVelreg(store, TEST_DRIVER_PATH) != 0) {
    std::fprintf(stderr, "machines_bench: cannot install the test driver\n");
    return 1;
  }
  std::printf("machines_bench: %d terminals, best of %d; floor = the same rows by plain SQL; goal <= %.1fx\n",
              options.rows, options.repeat, kGoal);
  std::printf("%-11s %-32s %13s %13s %8s\n", "database", "operation", "plain SQL", "machines", "ratio");
  try {
    Bench(*sqliteBenchDatabase(), options).run();
    if (auto postgres = postgresBenchDatabase()) {
      Bench(*postgres, options).run();
    } else {
      std::printf("PostgreSQL  skipped: no server configured (run through scripts/with-postgres)\n");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "machines_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
