// SPDX-License-Identifier: MIT
// Gigabytes of memory that cost megabytes: one 2 MiB chunk mapped again and
// again, then a few pages of their own. Linux only: memfd_create.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

#if defined(__linux__)
namespace zq::test {

class huge_area {
  public:
    static constexpr std::size_t chunk = std::size_t{1} << 21;

    // `repeated` bytes (a multiple of chunk) that are all one chunk holding
    // `unit` over and over, readable, and writable when `writable` (a store
    // shows in every chunk); then `tail` bytes of memory of their own,
    // readable and writable, all zero up to the end of their last page.
    template <class T>
    huge_area(std::size_t repeated, T unit, std::size_t tail, bool writable = false)
        : repeated_(repeated) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        size_ = repeated + (tail + page - 1) / page * page;
        const int fd = memfd_create("huge-area", 0);
        if (fd < 0) return;
        if (ftruncate(fd, static_cast<off_t>(chunk)) == 0 && fill_chunk(fd, unit))
            map(fd, writable ? PROT_READ | PROT_WRITE : PROT_READ);
        close(fd);
    }
    ~huge_area() {
        if (base_) munmap(base_, size_);
    }
    huge_area(const huge_area &) = delete;
    huge_area &operator=(const huge_area &) = delete;

    bool ok() const { return base_ != nullptr; }
    template <class T = char>
    T *begin() const {
        return reinterpret_cast<T *>(base_);
    }
    // The first byte after the repeated chunks.
    template <class T = char>
    T *tail() const {
        return reinterpret_cast<T *>(base_ + repeated_);
    }

  private:
    template <class T>
    static bool fill_chunk(int fd, T unit) {
        void *first = mmap(nullptr, chunk, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (first == MAP_FAILED) return false;
        std::fill_n(static_cast<T *>(first), chunk / sizeof(T), unit);
        munmap(first, chunk);
        return true;
    }

    void map(int fd, int protection) {
        void *area = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                          -1, 0);
        if (area == MAP_FAILED) return;
        auto *at = static_cast<char *>(area);
        bool mapped = true;
        for (std::size_t done = 0; mapped && done < repeated_; done += chunk)
            mapped = mmap(at + done, chunk, protection, MAP_SHARED | MAP_FIXED, fd, 0) != MAP_FAILED;
        if (mapped && size_ > repeated_)
            mapped = mmap(at + repeated_, size_ - repeated_, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED;
        if (mapped)
            base_ = at;
        else
            munmap(area, size_);
    }

    char *base_ = nullptr;
    std::size_t repeated_, size_;
};

} // namespace zq::test
#endif
