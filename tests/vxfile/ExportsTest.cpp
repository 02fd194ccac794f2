// The shared library as the programs load it: by path, with every listed
// export and no other symbol.
#include "vxfile/fixture/Fixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

// One name per line, blank lines skipped. An unreadable list gives an empty set, which then fails
// the comparison with Named.
std::set<std::string> listedExports()
{
    std::ifstream in(VX300_SYMBOLS_PATH);
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.insert(line);
    return names;
}

// A new or removed export has to be changed both here and in the symbols file, or the tests
// disagree.
const std::set<std::string> Named = {
    "InitVexalDll",           "vexal_OpenLogFile",        "vexal_CloseLogFile",
    "vexal_ProcessDownloads", "vexal_ReadVexalCreateTmp", "vexal_ReadVexalFlat",
    "vexal_CopyFlat",         "vexal_ClearStructures",    "vexal_UpdateDetails"};

} // namespace

TEST(Exports, EveryListedNameResolves)
{
    EXPECT_EQ(listedExports(), Named);
    // RTLD_NOW binds undefined functions at load time, so an unresolved one fails here and not at
    // a later call.
    void *library = dlopen(VX300_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const std::string &name : Named)
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;

    using Process = unsigned char (*)(const char *, const char *);
    auto process = reinterpret_cast<Process>(dlsym(library, "vexal_ProcessDownloads"));
    ASSERT_NE(process, nullptr);
    // An input that cannot be opened gives 7, which shows that the function can be called through
    // the plain C signature.
    EXPECT_EQ(process("/nonexistent/in", "/nonexistent/out"), 7);
    dlclose(library);
}

TEST(Exports, NoOtherSymbolIsExported)
{
    const std::string command =
        std::string("nm -D --defined-only ") + VX300_LIBRARY_PATH + " 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> defined;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        char address[64], type[8], name[400];
        // A line such as "0000000000001a20 T InitVexalDll" splits into three fields. Only type T,
        // global code, is collected; data and weak symbols are not compared.
        if (std::sscanf(line, "%63s %7s %399s", address, type, name) == 3 && type[0] == 'T')
            defined.insert(name);
    }
    const int status = pclose(pipe);
    // The skip needs both a failed command and no names, so a partial listing is still compared.
    if (status != 0 && defined.empty())
        GTEST_SKIP() << "nm is not available";
    EXPECT_EQ(defined, Named);
}

extern "C" int vexal_header_check_clear(void);
TEST(Exports, HeaderCompilesAsC)
{
    void *library = dlopen(VX300_LIBRARY_PATH, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(vexal_header_check_clear(), 1);
}
