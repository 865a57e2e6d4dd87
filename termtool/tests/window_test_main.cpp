// Window tests run inside one application object, made only when tests
// run (listing them needs no display).
#include <gtest/gtest.h>

#include <memory>

#include "termtool/ui/tool_application.h"

namespace {

class ApplicationEnvironment : public ::testing::Environment {
 public:
  ApplicationEnvironment(int& argc, char** argv) : argc_(argc), argv_(argv) {}
  void SetUp() override { app_ = std::make_unique<termtool::ui::ToolApplication>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

 private:
  int& argc_;
  char** argv_;
  std::unique_ptr<termtool::ui::ToolApplication> app_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment(argc, argv));
  return RUN_ALL_TESTS();
}
