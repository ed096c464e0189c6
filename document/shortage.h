// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <new>
#include <system_error>

namespace redadar {

// What any operation that ran short of memory or of threads says: reading, laying out,
// painting and saving in the window, every subcommand of fln.
inline constexpr char kShortageReason[] = "メモリが足りません";

// Whether the standard library's error is a shortage: a thread that cannot be started
// says EAGAIN, a mapping refused ENOMEM.
inline bool isShortage(const std::system_error& e)
{
    return e.code() == std::errc::resource_unavailable_try_again
        || e.code() == std::errc::not_enough_memory;
}

// The result of work, or of refuse where work ran short of memory or threads.
template <typename Work, typename Refuse>
auto refusingShortage(Work&& work, Refuse&& refuse) -> decltype(work())
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return refuse();
    } catch (const std::system_error& e) {
        if (!isShortage(e))
            throw;
        return refuse();
    }
}

}  // namespace redadar
