#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// Tests that draw make a GL context in their own process; the GL, X and sound drivers keep
// allocations for the life of the process, and none of them is ours. The same list as
// tests/app/gl_driver_leaks.supp, which the executables started by tests are given.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\nleak:libEGL_mesa.so\nleak:libgallium\nleak:swrast_dri.so\nleak:libLLVM\n"
           "leak:libX11.so\nleak:libxcb.so\nleak:libglapi.so\nleak:libdrm.so\nleak:libGLdispatch.so\n"
           "leak:libEGL.so\nleak:libGLX.so\nleak:libdbus\nleak:libasound.so\n";
}
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
