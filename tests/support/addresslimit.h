// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <fstream>
#include <string>

#include <sys/resource.h>

namespace redadar::test {

// Whether this build runs under AddressSanitizer, whose shadow memory and allocator cannot
// work under an address-space limit.
constexpr bool sanitizedBuild()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// The address space the process has mapped now, in bytes.
inline rlim_t mappedNow()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return rlim_t(std::stoull(line.substr(7))) << 10;
    return 0;
}

// An address-space limit (RLIMIT_AS) of margin bytes above what the process has mapped
// now, lifted however the test ends: as a system would refuse memory to a program that
// asked for more than it may have.
class AddressLimit {
public:
    explicit AddressLimit(rlim_t margin)
    {
        ::getrlimit(RLIMIT_AS, &old_);
        rlimit limited = old_;
        limited.rlim_cur = mappedNow() + margin;
        ::setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressLimit() { ::setrlimit(RLIMIT_AS, &old_); }
    AddressLimit(const AddressLimit&) = delete;
    AddressLimit& operator=(const AddressLimit&) = delete;

private:
    rlimit old_{};
};

}  // namespace redadar::test
