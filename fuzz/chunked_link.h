// A link whose replies are the fuzzer's bytes: the input is cut into chunks
// (a length byte, then that many bytes), and each chunk is the whole answer
// to one write, served at most `mostPerRead` bytes a read. Its descriptor
// always polls readable (an eventfd never read), so no wait of the library
// ever runs; once a chunk is used up the line reads as closed. Every write
// is kept for the target's checks.
#pragma once

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/link/link.h"

namespace fuzzing {

class ChunkedLink final : public velmora::link::Link {
 public:
  // When the next chunk is taken: at every write, or at the first read after
  // one or more writes (writes that no read follows, such as an
  // acknowledgement before the next request, then take none).
  enum class ChunkPer { Write, Answer };

  ChunkedLink(std::span<const std::uint8_t> input, std::size_t mostPerRead, ChunkPer per)
      : Link(::eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK), velmora::link::LinkKind::Tcp),
        mostPerRead_(mostPerRead),
        per_(per) {
    while (!input.empty()) {
      const std::size_t n = std::min<std::size_t>(input[0], input.size() - 1);
      chunks_.push_back(input.subspan(1, n));
      input = input.subspan(1 + n);
    }
  }
  ~ChunkedLink() override { close(); }

  void purgeInput() override {}
  const std::vector<std::vector<std::uint8_t>>& written() const { return written_; }

 protected:
  bool writeOnce(std::span<const std::uint8_t> bytes) override {
    written_.emplace_back(bytes.begin(), bytes.end());
    if (per_ == ChunkPer::Write) {
      takeChunk();
    } else {
      answerDue_ = true;
    }
    return true;
  }
  long readNow(std::uint8_t* buffer, std::size_t capacity) override {
    if (answerDue_) {
      answerDue_ = false;
      takeChunk();
    }
    const std::size_t n = std::min({capacity, mostPerRead_, current_.size()});
    if (n == 0) return 0;
    std::memcpy(buffer, current_.data(), n);
    current_ = current_.subspan(n);
    return static_cast<long>(n);
  }
  void closeDescriptor(int fd) override { ::close(fd); }

 private:
  void takeChunk() { current_ = next_ < chunks_.size() ? chunks_[next_++] : std::span<const std::uint8_t>{}; }

  std::vector<std::span<const std::uint8_t>> chunks_;
  std::size_t next_ = 0;
  std::span<const std::uint8_t> current_;
  bool answerDue_ = false;
  std::size_t mostPerRead_;
  ChunkPer per_;
  std::vector<std::vector<std::uint8_t>> written_;
};

}  // namespace fuzzing
