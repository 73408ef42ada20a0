#include "plugin/plugin_folder.h"

namespace tavrin::test {
namespace {

TEST_F(MethodPlugins, AreReleasedInLoadOrderAtUnload) {
    installTracing({"alpha", "delta", "echo"});
    library->describe(7);
    EXPECT_EQ(traceOf([&] { library.reset(); }), "alpha released; delta released; echo released; ");
}

}  // namespace
}  // namespace tavrin::test
