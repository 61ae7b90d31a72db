#pragma once
// For tests that make a GL context of their own with SDL: the driver keeps allocations until the
// process ends, and the leak report can name (and the suppressions skip) its module only while it is
// still loaded. Call once the context is made.
#include <dlfcn.h>
#include <link.h>

namespace testing_support {

inline void KeepGlDriversLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace testing_support
