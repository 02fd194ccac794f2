// The main of the tests without windows: GoogleTest and GoogleMock as they
// come, no QCoreApplication. Its library also carries the precompiled header
// those tests share (tests/support/CMakeLists.txt).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
