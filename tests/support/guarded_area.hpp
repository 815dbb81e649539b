// SPDX-License-Identifier: MIT
// Memory that ends, and begins, at an inaccessible page: a read or write one
// unit past either edge faults at once.
#pragma once

#include <cstddef>
#include <cstring>
#include <sys/mman.h>
#include <type_traits>
#include <unistd.h>

namespace zq::test {

class guarded_area {
  public:
    explicit guarded_area(size_t pages = 4) {
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        size_ = pages * page_;
        void *m = mmap(nullptr, size_ + 2 * page_, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) return;
        base_ = static_cast<char *>(m);
        if (mprotect(base_, page_, PROT_NONE) != 0 ||
            mprotect(base_ + page_ + size_, page_, PROT_NONE) != 0) {
            munmap(base_, size_ + 2 * page_);
            base_ = nullptr;
        }
    }
    ~guarded_area() {
        if (base_) munmap(base_, size_ + 2 * page_);
    }
    guarded_area(const guarded_area &) = delete;
    guarded_area &operator=(const guarded_area &) = delete;

    bool ok() const { return base_ != nullptr; }
    size_t bytes() const { return size_; }

    // The first unit of the area, right after the leading guard page.
    template <class T = char16_t>
    T *first() const {
        return reinterpret_cast<T *>(base_ + page_);
    }
    // The first of n units that end right at the trailing guard page.
    template <class T = char16_t>
    T *last(size_t n) const {
        return reinterpret_cast<T *>(base_ + page_ + size_) - n;
    }
    // Copies n units to the end of the area and returns where they start.
    template <class T>
    T *place_last(const T *units, size_t n) const {
        T *p = last<T>(n);
        if (n) std::memcpy(p, units, n * sizeof(T));
        return p;
    }
    // n units that end at the trailing guard page, each set to unit.
    template <class T = char16_t>
    T *fill_last(size_t n, std::type_identity_t<T> unit) const {
        T *p = last<T>(n);
        for (size_t i = 0; i < n; i++) p[i] = unit;
        return p;
    }

  private:
    char *base_ = nullptr;
    size_t page_ = 0, size_ = 0;
};

} // namespace zq::test
