// Template converter benchmark: every conversion over TEMPLATES generated
// valid templates of its input format (scrambled, as they cross the
// interface), RUNS timed runs each; prints the median run as conversions
// per second.
//
// Then the cost of a control: the converter's lookup tables are built once
// per process, when the first control is created, so a further control
// should cost a small part of the first. The controls are created through
// the object runtime by ProgID from libzxconv.so, registered in a registry
// store of the benchmark's own; the first creation also loads the plug-in.
// Further controls are timed by the same road (the store read and checked
// each time) and by the factory of the class once loaded, which is what a
// control itself costs. Goal: a further control below 1 % of the first.
//
//   zxconv_bench [TEMPLATES [RUNS]]   (2000 templates, 5 runs)
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "automation/tests/temp_store.h"
#include "bench/common/bench_host.h"
#include "bench/common/timed_runs.h"
#include "bench/zxconv/generated_templates.h"
#include "zxconv/conversions.h"
#include "zxconv/zxconv.h"

namespace {

namespace bench = velmora::bench;
namespace zx = velmora::zxconv;
using velmora::automation::ClassId;
using velmora::automation::createObjectAs;
using velmora::automation::resolveClassText;
using Clock = std::chrono::steady_clock;

constexpr double kGoalShare = 0.01;
constexpr int kFurtherControls = 201;

double secondsSince(Clock::time_point begun) {
  return std::chrono::duration<double>(Clock::now() - begun).count();
}

struct Operation {
  const char* name;
  const std::vector<bench::Template>* inputs;
  std::size_t outSize;
  std::function<bool(const bench::Template& in, std::span<std::uint8_t> out)> convert;
};

// The median of `runs` timed passes over every input; a refused input ends
// the program.
double medianRun(const Operation& op, int runs) {
  std::vector<std::uint8_t> out(op.outSize);
  std::vector<double> seconds;
  for (int run = 0; run < runs; ++run) {
    std::size_t refused = 0;
    const auto begun = Clock::now();
    for (const auto& in : *op.inputs) refused += op.convert(in, out) ? 0 : 1;
    seconds.push_back(secondsSince(begun));
    if (refused != 0) bench::fail(std::string(op.name) + " refused " + std::to_string(refused) + " templates");
  }
  return bench::median(seconds);
}

velmora::automation::ObjectRef createControl(const TempStore& store, const ClassId& classId) {
  try {
    return createObjectAs<zx::DZXCONV>(store.store(), classId);
  } catch (const std::exception& e) {
    bench::fail(std::string("cannot create the control: ") + e.what());
  }
}

struct CreationCost {
  double first = 0;
  double further = 0;         // median, the whole road
  double furtherFactory = 0;  // median, the class already loaded
};

// The median time of `make`, run kFurtherControls times, keeping what it made.
template <typename Make>
double medianCreation(std::vector<velmora::automation::ObjectRef>& kept, Make make) {
  std::vector<double> seconds;
  for (int i = 0; i < kFurtherControls; ++i) {
    const auto begun = Clock::now();
    kept.push_back(make());
    seconds.push_back(secondsSince(begun));
  }
  return bench::median(seconds);
}

// The first control (plug-in loaded, tables built) and further ones: by the
// whole road a client takes (store read, trust check, factory), and by the
// factory of the class once loaded.
CreationCost creationCost(const TempStore& store) {
  const auto classId = resolveClassText(store.store().read(), zx::kZxconvProgId);
  if (!classId) bench::fail(std::string(zx::kZxconvProgId) + " is not registered");
  CreationCost cost;
  std::vector<velmora::automation::ObjectRef> kept;
  const auto begun = Clock::now();
  kept.push_back(createControl(store, *classId));
  cost.first = secondsSince(begun);
  cost.further = medianCreation(kept, [&] { return createControl(store, *classId); });
  try {
    const auto loaded = velmora::automation::loadClass(store.store(), store.store().read(), *classId);
    cost.furtherFactory = medianCreation(kept, [&] {
      return velmora::automation::interfaceOf<zx::DZXCONV>(loaded.create(), *classId);
    });
  } catch (const std::exception& e) {
    bench::fail(std::string("cannot create the control: ") + e.what());
  }
  return cost;
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = bench::parseArguments(argc, argv, 2000);
  const std::size_t count = arguments.count;
  const int runs = argc > 2 ? arguments.runs : 5;
  const bench::ScratchHome home("zxconv_bench");
  if (count == 0) bench::fail("TEMPLATES must be at least 1");

  // The controls first, while nothing of the plug-in is loaded.
  TempStore store;
  if (runVelreg(store, ZXCONV_PATH) != 0) bench::fail("cannot register libzxconv.so");
  const CreationCost cost = creationCost(store);

  const auto set = bench::generateTemplates(count, 20261214);
  std::vector<bench::Template> sh3Padded;
  for (const auto& t : set.sh3) {
    sh3Padded.push_back(t);
    sh3Padded.back().resize(zx::kShSize);
  }
  const std::vector<Operation> operations {
      {"Sh -> Arm", &set.sh, zx::kArmSize, [](const auto& in, auto out) { return zx::shToArm(in, out); }},
      {"Arm -> Sh", &set.arm, zx::kShSize, [](const auto& in, auto out) { return zx::armToSh(in, out); }},
      {"Ar -> Arm", &set.ar, zx::kArmSize, [](const auto& in, auto out) { return zx::arToArm(in, out); }},
      {"Arm -> KRN7", &set.arm, zx::kKrn7Size,
       [](const auto& in, auto out) { return zx::armToKrn7("4711", in, out); }},
      {"KRN7 -> Arm", &set.krn7, zx::kArmSize, [](const auto& in, auto out) { return zx::krn7ToArm(in, out); }},
      {"Sh3 -> Sh", &set.sh3, zx::kShSize, [](const auto& in, auto out) { return zx::sh3ToSh(in, out); }},
      {"general 2: Sh3 -> Sh -> Arm", &sh3Padded, zx::kShSize,
       [](const auto& in, auto out) {
         const auto r = zx::convertGeneral(std::span<const std::uint8_t, zx::kShSize>(in.data(), zx::kShSize), 2,
                                           std::span<std::uint8_t, zx::kShSize>(out.data(), zx::kShSize));
         return r.code == zx::kGeneralConverted && r.converted;
       }},
  };

  std::printf("template conversions over %zu generated templates each, median of %d runs\n", count, runs);
  std::printf("%-28s %11s %13s %12s\n", "operation", "run s", "conversions/s", "us each");
  for (const auto& op : operations) {
    const double seconds = medianRun(op, runs);
    std::printf("%-28s %11.4f %13.0f %12.2f\n", op.name, seconds, count / seconds, seconds / count * 1e6);
  }

  const double share = cost.further / cost.first;
  const double factoryShare = cost.furtherFactory / cost.first;
  std::printf("\ncontrol creation by ProgID %s, further ones the median of %d\n", zx::kZxconvProgId,
              kFurtherControls);
  std::printf("%-52s %9s %9s\n", "control", "us", "of first");
  std::printf("%-52s %9.1f %8.3f%%\n", "first (store read, plug-in loaded, tables built)", cost.first * 1e6, 100.0);
  std::printf("%-52s %9.1f %8.3f%%\n", "further (store read, trust check, factory)", cost.further * 1e6,
              share * 100);
  std::printf("%-52s %9.1f %8.3f%%\n", "further, class loaded (factory only)", cost.furtherFactory * 1e6,
              factoryShare * 100);
  std::printf("goal: a further control below %.0f %% of the first: %s by the factory, %s by the whole road\n",
              kGoalShare * 100, factoryShare < kGoalShare ? "met" : "NOT met", share < kGoalShare ? "met" : "NOT met");
  return 0;
}
