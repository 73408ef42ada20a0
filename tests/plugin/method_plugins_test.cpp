// Real plug-in files in a real folder beside this executable. The tracing plug-ins print what
// happens to them, and the tests read that.

#include <filesystem>
#include <fstream>

#include "plugin/plugin_folder.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;

TEST_F(MethodPlugins, LoadOnFirstDemandAndSkipWhatIsNoPlugin) {
    installTracing({"alpha", "bare", "delta", "echo", "foxtrot", "golf"});
    std::ofstream(folder / ("corrupt" + extension)) << "This is no library.";
    fs::copy_file(home / ("alpha" + extension), folder / "alpha.txt");

    Call early = callOf(7);
    // Processing does not load plug-ins: before the first description is asked for, method 7 is
    // unknown, so the call returns 0 and leaves the fades unwritten.
    EXPECT_EQ(traceOf([&] { EXPECT_EQ(early.run(library->process), 0); }), "");
    EXPECT_EQ(early.fadeIn, Call::unwritten);

    EXPECT_EQ(
        traceOf([&] { library->describe(99); }),
        "alpha loaded; alpha described from zeros; bare loaded; bare released; "
        "delta loaded; delta described from zeros; echo loaded; echo described from zeros; "
        "foxtrot loaded; foxtrot described from zeros; golf loaded; golf described from zeros; ");
    EXPECT_STREQ(library->describe(7).name, "alpha");
    EXPECT_STREQ(library->describe(11).name, "golf");
    EXPECT_EQ(library->describe(12).name, nullptr);
    // Asked for method 8, the record reads 40, so its index field is not replaced by the number
    // the host used.
    EXPECT_EQ(library->describe(8).index, 40);
    EXPECT_EQ(library->describe(8).reserved2, 46);
}

TEST_F(MethodPlugins, GetTheLatestInitValuesAndTheHostsArgumentsUnchecked) {
    installTracing({"alpha", "delta"});
    library->describe(7);
    Call call = callOf(8);
    call.length = -5;
    const auto run = [&] { EXPECT_EQ(call.run(library->process), 13); };

    // Without a call to init by the host, the plug-in is given zeros. The length of -5 arrives as
    // it is, and the status and fades come back unaltered.
    EXPECT_EQ(traceOf(run), "delta init 0 0; delta process 77 0.5 2 1000 1 -5 8 0 0; ");
    EXPECT_EQ(call.fadeIn, 11);
    EXPECT_EQ(call.fadeOut, 12);
    library->init(1, 2);
    library->init(3, 4);
    // Only the latest pair arrives, immediately before process.
    EXPECT_EQ(traceOf(run), "delta init 3 4; delta process 77 0.5 2 1000 1 -5 8 0 0; ");
}

TEST_F(MethodPlugins, WithoutInitOrProcessKeepTheirIndexAndAreRefused) {
    installTracing({"echo", "foxtrot"});
    // This description also triggers the scan, without which both methods would be unknown and
    // return 0 instead of -2.
    EXPECT_STREQ(library->describe(8).name, "foxtrot");
    for (const int method : {7, 8}) {
        Call call = callOf(method);
        EXPECT_EQ(traceOf([&] { EXPECT_EQ(call.run(library->process), -2); }), "");
        EXPECT_EQ(call.fadeIn | call.fadeOut, 0);
    }
}

TEST_F(MethodPlugins, FolderIsScannedOncePerLoadOfTheLibrary) {
    EXPECT_EQ(library->describe(7).name, nullptr);
    install("silence", TAVRIN_EXAMPLE_PLUGIN);
    // The scan that found an empty folder is final for this load, so the new file is not noticed.
    EXPECT_EQ(library->describe(7).name, nullptr);

    // Replacing the library unloads the old one first, which makes the next description scan
    // again.
    library.emplace(TAVRIN_LIBRARY);
    EXPECT_STREQ(library->describe(7).name, "Silence");
    Call call = callOf(7);
    EXPECT_EQ(call.run(library->process), 0);
    EXPECT_EQ(call.audio[0], (Floats{0.5, 0, 0, 1}));
}

TEST_F(MethodPlugins, LibraryInstalledAmongThemIsNotItsOwnPlugin) {
    // The library is loaded from inside the plug-in folder, so its scan comes across its own file
    // and must pass over it.
    library.emplace(install("self", TAVRIN_LIBRARY).make_preferred().string().c_str());
    EXPECT_EQ(library->describe(7).name, nullptr);
    EXPECT_EQ(callOf(7).run(library->process), 0);
}

}  // namespace
}  // namespace tavrin::test
